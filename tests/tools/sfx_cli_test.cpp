/*
 * Runs the sound tool's command line inside the test process and checks its exit code, its two
 * output streams and the files it leaves. Each test writes small recipes into a temporary folder
 * of its own, calls run() and then looks at the results. The exit codes expected are 0 for
 * success, 1 for a recipe or file that fails and 2 for wrong arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/sfx/cli.h"
#include "../../tools/sfx/recipe.h"
#include "../../tools/sfx/synth.h"
#include "../../tools/sfx/wav.h"

namespace lg::sfx {
namespace {

namespace fs = std::filesystem;

class SfxCli : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("lg_sfx_test_" + std::string(info->name()));
    // Clears what an interrupted run may have left; the tests rely on starting with an empty
    // folder, and InfoAndUsage counts its entries.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // A missing file reads as an empty string, so compare with text that is not empty.
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int run(std::vector<std::string> args) {
    // Emptied on each call, so out_ and err_ hold the last run only. `args` leaves out the
    // program's name.
    out_.str("");
    err_.str("");
    return runCli(args, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

const char* kGood = "[voice v]\nwave = triangle\nvolume = 0.5\n[track v]\nc4:8 e g\n";

TEST_F(SfxCli, WritesTheRenderedRecipe) {
  fs::path recipe = write("good.sfx", kGood);
  // "sub" does not exist yet; the tool has to create it.
  fs::path wav = dir_ / "sub" / "good.wav";
  ASSERT_EQ(run({recipe.string(), wav.string()}), 0) << err_.str();
  EXPECT_EQ(err_.str(), "");
  // Built with the same render and encode functions, so this checks what the tool writes, not how
  // it sounds.
  std::vector<std::uint8_t> expected = encodeWav(render(loadRecipe(recipe)));
  EXPECT_EQ(read(wav), std::string(expected.begin(), expected.end()));
  EXPECT_FALSE(fs::exists(wav.string() + ".tmp"));
}

TEST_F(SfxCli, BadRecipeReportsOneLineAndKeepsTheOldOutput) {
  fs::path recipe = write("bad.sfx", "[voice v]\nwave = kazoo\n[track v]\nc4\n");
  fs::path wav = write("bad.wav", "old sound");
  EXPECT_EQ(run({recipe.string(), wav.string()}), 1);
  // The 2 is the recipe line that holds the bad wave.
  EXPECT_EQ(err_.str(), recipe.string() + ":2: unknown wave 'kazoo' (sine, triangle, saw, " +
                            "square, noise, crunch)\n");
  EXPECT_EQ(read(wav), "old sound");
  EXPECT_FALSE(fs::exists(wav.string() + ".tmp"));
}

TEST_F(SfxCli, FileProblemsFailWithoutWriting) {
  fs::path missing = dir_ / "missing.sfx";
  EXPECT_EQ(run({missing.string(), (dir_ / "x.wav").string()}), 1);
  EXPECT_EQ(err_.str(), missing.string() + ": cannot read recipe\n");
  EXPECT_FALSE(fs::exists(dir_ / "x.wav"));

  // The output's folder is really a file.
  fs::path recipe = write("good.sfx", kGood);
  write("blocker", "");
  fs::path wav = dir_ / "blocker" / "good.wav";
  EXPECT_EQ(run({recipe.string(), wav.string()}), 1);
  // Only the start is compared; whatever follows it is left open.
  EXPECT_EQ(err_.str().rfind(wav.string() + ": cannot write", 0), 0u) << err_.str();

  // A recipe far too large is refused before it is read (sparse: it takes no disk).
  fs::path huge = write("huge.sfx", "[song]\n");
  fs::resize_file(huge, std::uintmax_t{2} << 30);
  EXPECT_EQ(run({"--info", huge.string()}), 1);
  // 2 << 30 is the 2147483648 bytes named in the message.
  EXPECT_EQ(err_.str(), huge.string() + ": 2147483648 bytes, over the 1 MB a recipe may hold\n");
}

TEST_F(SfxCli, ClippingWarnsButStillWrites) {
  fs::path recipe = write("hot.sfx", "[song]\ngain = 4\n[voice v]\n[track v]\nc4\n");
  fs::path wav = dir_ / "hot.wav";
  // Clipping is a warning: the exit code stays 0 and the file is written.
  EXPECT_EQ(run({recipe.string(), wav.string()}), 0);
  EXPECT_NE(err_.str().find("clips"), std::string::npos) << err_.str();
  EXPECT_TRUE(fs::exists(wav));
}

TEST_F(SfxCli, InfoAndUsage) {
  fs::path recipe = write("loop.sfx",
                          "[song]\ntempo = 120\nlength = 2 bars\nloop = yes\n[voice v]\n"
                          "[track v]\nc4\n");
  EXPECT_EQ(run({"--info", recipe.string()}), 0);
  // Two bars of four beats at tempo 120 are 8 beats of 0.5 s, hence 4.000 s.
  EXPECT_NE(out_.str().find(": 4.000 s, 22050 Hz, loop, peak "), std::string::npos) << out_.str();
  // The recipe is still the only entry, so --info wrote no file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);

  EXPECT_EQ(run({}), 2);
  EXPECT_NE(err_.str().find("usage: lg_sfx"), std::string::npos);
  // A recipe without an output path is a usage error, as is an unknown option.
  EXPECT_EQ(run({recipe.string()}), 2);
  EXPECT_EQ(run({"--frobnicate", recipe.string()}), 2);
}

}  // namespace
}  // namespace lg::sfx
