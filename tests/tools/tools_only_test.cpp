// The host half of a cross build: the tools-only configure needs neither GoogleTest nor Google
// Benchmark, and offers the asset tools and generated assets but none of the game.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/read_all.h"

namespace {

namespace fs = std::filesystem;

// Runs a real configure in a scratch directory, then reads the target list from the build's help
// output.
TEST(ToolsOnly, ConfiguresWithoutTheTestLibrariesAndOffersOnlyTheTools) {
  char pattern[] = "/tmp/lg-tools-only-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  const std::string source = fs::path(LAWNGUARD_SOURCE_ASSETS).parent_path().string();
  const std::string cmake = LAWNGUARD_CMAKE;
  const std::string log = (dir / "log.txt").string();
  // Disabling both packages makes CMake treat them as not found even where they are installed. The
  // help step runs only if configuring succeeded, and appends to the log so that a failure shows
  // everything.
  const int rc = std::system((cmake + " -S " + source + " -B " + (dir / "b").string() +
                              " -DLAWNGUARD_TOOLS_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"
                              " -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >" +
                              log + " 2>&1 && " + cmake + " --build " + (dir / "b").string() +
                              " --target help >>" + log + " 2>&1")
                                 .c_str());
  // The log lies inside the scratch directory, so it is read before the removal; the removal comes
  // before the ASSERT, which would otherwise leave the directory behind.
  const std::string out = lg::testing::ReadAll(log);
  fs::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << out;
  for (const char* target : {"lg_sfx", "lg_textsprite", "lg_sounds", "lg_labels", "lg_font"}) {
    EXPECT_NE(out.find(std::string("... ") + target + "\n"), std::string::npos) << target;
  }
  // No newline ends these patterns, unlike above, so they match prefixes: `test_` rules out every
  // target starting with it.
  for (const char* target : {"lawnguard", "test_", "tween_bench", "lg_game"}) {
    EXPECT_EQ(out.find(std::string("... ") + target), std::string::npos) << target;
  }
}

}  // namespace
