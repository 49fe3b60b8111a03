// The game runs from wherever it is: `cmake --install` gives a prefix that runs, moved or not,
// and a program with no assets beside it says where it looked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/read_all.h"

namespace {

namespace fs = std::filesystem;

using lg::testing::ReadAll;

int Status(const std::string& cmd) {
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lg-install-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(Install, TheInstalledGameRunsFromItsPrefixWhereverThePrefixGoes) {
  const fs::path prefix = dir_ / "prefix";
  ASSERT_EQ(
      Status(std::string(LAWNGUARD_CMAKE) + " --install " + LAWNGUARD_BUILD_DIR + " --prefix " +
             prefix.string() + " >" + (dir_ / "install.txt").string() + " 2>&1"),
      0)
      << ReadAll(dir_ / "install.txt");
  const fs::path assets = prefix / "share/lawnguard/assets";
  EXPECT_TRUE(fs::is_regular_file(assets / "scenes/build.json"));
  EXPECT_FALSE(fs::is_empty(assets / "audio"));  // the generated sounds join the sources

  // Moved after installing: nothing points back at the build or the first prefix.
  const fs::path moved = dir_ / "elsewhere";
  fs::rename(prefix, moved);
  const std::string first =
      nlohmann::json::parse(ReadAll(moved / "share/lawnguard/assets/scenes/build.json"))[0];
  const fs::path dump = dir_ / "dump.json";
  ASSERT_EQ(Status((moved / "bin/lawnguard").string() + " --headless --frames 3 --dump " +
                   dump.string() + " 2>" + (dir_ / "err.txt").string()),
            0)
      << ReadAll(dir_ / "err.txt");
  EXPECT_EQ(nlohmann::json::parse(ReadAll(dump))["scene"], first);

  // The program alone finds no assets, and says where it looked.
  fs::create_directories(dir_ / "alone");
  fs::copy_file(moved / "bin/lawnguard", dir_ / "alone/lawnguard");
  EXPECT_EQ(Status((dir_ / "alone/lawnguard").string() + " --headless --frames 1 2>" +
                   (dir_ / "err.txt").string()),
            1);
  EXPECT_EQ(ReadAll(dir_ / "err.txt"), "lawnguard: no game assets beside the program: looked in " +
                                           (dir_ / "alone/assets").string() + " and " +
                                           (dir_ / "share/lawnguard/assets").string() + "\n");
}

}  // namespace
