// The game binary's headless screenshots: a scene of solid test sprites laid over the game's
// assets, run with --screenshot, and the PNG's pixels read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/sdl/sdl_backend.h"
#include "sdl/sdl_test_support.h"

namespace lg {
namespace {

namespace fs = std::filesystem;
using testing::SolidSvg;
using testing::WriteFile;

// Builds the JSON text of one scene object with a single SpriteRenderer. `position` is pasted in
// as a raw JSON array, and `extra` goes in right after it, so a non-empty `extra` must begin with
// a comma. Only the object named "fill" gets the "half" material, so renaming it in the scene
// would drop the fill.
std::string SpriteObject(const char* name, const char* sprite, const char* position,
                         const char* extra = "") {
  return std::string(R"({"name": ")") + name + R"(", "position": )" + position + extra +
         R"(, "components": [{"type": "SpriteRenderer", "sprite": ")" + sprite +
         R"(", "sortingOrder": 50)" +
         (std::string(name) == "fill" ? R"(, "material": "half")" : "") + "}]}";
}

class ScreenshotCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("lg_sdl_cli_" + std::to_string(::getpid()));
    WriteFile(dir_ / "sprites/t_red.svg", SolidSvg("#ff0000"));
    WriteFile(dir_ / "sprites/t_green.svg", SolidSvg("#00ff00"));
    WriteFile(dir_ / "sprites/t_halves.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
              R"(<rect width="50" height="100" fill="#ff0000"/>)"
              R"(<rect x="50" width="50" height="100" fill="#0000ff"/></svg>)");
    WriteFile(dir_ / "materials/half.material.json",
              R"({"shader": "fill", "direction": "leftToRight", "floats": {"_Progress": 0.5}})");
    // Camera 3 units up from the centre: at 640×360 one world unit is 60 pixels.
    WriteFile(
        dir_ / "scenes/ShotTest.scene.json",
        std::string(R"({"name": "ShotTest", "objects": [)") +
            R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],)"
            R"( "components": [{"type": "Camera", "orthographicSize": 3,)"
            R"( "backgroundColor": [0, 0, 0, 1]}]},)" +
            SpriteObject("red", "t_red", "[-3, 1, 0]") + "," +
            SpriteObject("mirrored", "t_halves", "[0, 1, 0]", R"(, "rotation": [0, 180, 0])") +
            "," + SpriteObject("fill", "t_green", "[3, 1, 0]") + "]}");
  }
  // The error_code overload keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(ScreenshotCli, WritesThePngAtTheRequestedSizeWithSpritesInPlace) {
  const std::string png = (dir_ / "shot.png").string();
  // Both output streams go to out.txt, which the assertion below prints if the run fails.
  const std::string cmd = std::string(LAWNGUARD_BINARY) + " --headless --assets " + dir_.string() +
                          " --scene ShotTest --size 640x360 --screenshot " + png +
                          " --screenshot-at 0.1 > " + (dir_ / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir_ / "out.txt").rdbuf();
  sdl::Image img;
  ASSERT_TRUE(sdl::LoadImage(png, img));
  EXPECT_EQ(img.width, 640);
  EXPECT_EQ(img.height, 360);
  // World point (y up) to pixel (y down). The centre 320, 180 and the factor 60 follow from --size
  // 640x360 and orthographicSize 3, so they must change together: (-3, 1) gives 320 - 180 = 140
  // and 180 - 60 = 120.
  auto at = [&](float x, float y) {
    return img.At(static_cast<int>(320 + x * 60), static_cast<int>(180 - y * 60));
  };
  using Rgba = std::array<int, 4>;
  EXPECT_EQ(at(-3, 1), (Rgba{255, 0, 0, 255}));
  // Turned half round about y: the blue half is now on the left.
  EXPECT_EQ(at(-0.25f, 1), (Rgba{0, 0, 255, 255}));
  // The samples at x = -0.25 and 0.25 are pixels 305 and 335, one on each side of the sprite's
  // middle at 320.
  EXPECT_EQ(at(0.25f, 1), (Rgba{255, 0, 0, 255}));
  // Filled to one half from the left.
  EXPECT_EQ(at(2.75f, 1), (Rgba{0, 255, 0, 255}));
  // The hidden half draws nothing, so the camera's black background shows at pixel 515, right of
  // the sprite's centre at 500.
  EXPECT_EQ(at(3.25f, 1), (Rgba{0, 0, 0, 255}));
}

// The dump's drawing figures of a run: a window and a headless screenshot of the same frame
// report the same ones, and a run that draws nothing reports none.
TEST_F(ScreenshotCli, TheDumpCarriesTheLastFramesFiguresInAWindowAsInAScreenshot) {
  auto run = [&](const std::string& how, const char* name) {
    const fs::path dump = dir_ / (std::string(name) + ".json");
    const std::string cmd = how + " --assets " + dir_.string() +
                            " --scene ShotTest --size 640x360 --frames 3 --dump " + dump.string() +
                            " > " + (dir_ / "out.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir_ / "out.txt").rdbuf();
    return nlohmann::json::parse(std::ifstream(dump), nullptr, false);
  };
  const std::string game = LAWNGUARD_BINARY;
  const auto shot = run(game + " --headless --screenshot " + (dir_ / "s.png").string(), "shot");
  const auto window = run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + game + " --store " +
                              (dir_ / "store.json").string(),
                          "window");
  const auto none = run(game + " --headless", "none");
  // Three sprites, each on the atlas page they share: one batch.
  const nlohmann::json expected = {{"drawCalls", 1}, {"quads", 3}, {"textures", 1}};
  EXPECT_EQ(shot["render"], expected);
  EXPECT_EQ(window["render"], expected);
  EXPECT_FALSE(none.contains("render"));
}

// A full disk: the shell's file-size limit of 0 makes every write to a file fail, as a full
// disk does (the signal it would send is ignored, so the write returns the error). The run
// says so in one line and fails; an older screenshot stays whole, and nothing is left beside.
TEST_F(ScreenshotCli, AWriteThatFailsSaysSoAndKeepsTheOldPicture) {
  const fs::path png = dir_ / "shot.png", fresh = dir_ / "fresh.png";
  auto run = [&](const fs::path& file, bool full) {
    const std::string game = std::string(LAWNGUARD_BINARY) + " --headless --assets " +
                             dir_.string() + " --scene ShotTest --size 640x360 --screenshot " +
                             file.string() + " --screenshot-at 0.1";
    // Its output goes through a pipe, which the limit does not touch.
    const std::string cmd = "(" + std::string(full ? "trap '' XFSZ; ulimit -f 0; " : "") + game +
                            "; echo \"status $?\") 2>&1 | cat > " + (dir_ / "out.txt").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir_ / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_EQ(run(png, false), "status 0\n");
  std::ifstream in(png, std::ios::binary);
  const std::string before(std::istreambuf_iterator<char>(in), {});
  ASSERT_GT(before.size(), 0u);

  for (const fs::path& file : {png, fresh}) {
    EXPECT_EQ(run(file, true), "lawnguard: screenshot " + file.string() +
                                   ": cannot write: File too large; not written\nstatus 1\n");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  }
  std::ifstream again(png, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
  EXPECT_FALSE(fs::exists(fresh));
}

}  // namespace
}  // namespace lg
