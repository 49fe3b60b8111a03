// Pictures rasterised at build time (tools/raster): lg_raster writes every SVG at each density
// at the size the game draws it, and the game draws the build's picture instead of
// rasterising, unless the SVG comes from a folder laid over the picture's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/raster_size.h"
#include "platform/drawing/render.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/sdl/sdl_backend.h"
#include "sdl/sdl_test_support.h"

namespace lg {
namespace {

namespace fs = std::filesystem;
using testing::SolidSvg;
using testing::WriteFile;

const std::string kTool = std::string(LAWNGUARD_BUILD_DIR) + "/tools/raster/lg_raster";

class BuiltRaster : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    dir_ = fs::temp_directory_path() / ("lg_built_raster_" + std::to_string(::getpid()));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // lg_raster over dir_/NAME into dir_/NAME_built; its exit status, its output in `out`.
  int Raster(const std::string& name, std::string& out) {
    const fs::path log = dir_ / "raster.txt";
    const std::string cmd = kTool + " " + (dir_ / name).string() + " " +
                            (dir_ / (name + "_built")).string() + " > " + log.string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ostringstream s;
    s << std::ifstream(log).rdbuf();
    out = s.str();
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  fs::path dir_;
};

TEST_F(BuiltRaster, EverySvgIsMadeAtEachDensityAtTheSizeTheGameDrawsIt) {
  WriteFile(dir_ / "blue/sprites/tile.svg", SolidSvg("#0000ff"));
  WriteFile(dir_ / "blue/sprites/tile.sprite.json", R"({"pixelsPerUnit": 50})");
  std::string out;
  ASSERT_EQ(Raster("blue", out), 0) << out;
  for (int density : kRasterDensities) {
    SCOPED_TRACE(density);
    sdl::Image img;
    ASSERT_TRUE(sdl::LoadImage(
        (dir_ / "blue_built/raster" / std::to_string(density) / "tile.qoi").string(), img));
    const RasterPixels want = RasterSize(100, 100, 50, static_cast<float>(density));
    EXPECT_NEAR(img.width, want.width, 1);
    EXPECT_NEAR(img.height, want.height, 1);
    EXPECT_EQ(img.At(img.width / 2, img.height / 2), (std::array<int, 4>{0, 0, 255, 255}));
  }
  // Nothing changed: nothing is made again.
  ASSERT_EQ(Raster("blue", out), 0) << out;
  EXPECT_NE(out.find("0 pictures made"), std::string::npos) << out;
}

TEST_F(BuiltRaster, ABrokenSidecarIsAOneLineErrorNamingIt) {
  WriteFile(dir_ / "bad/sprites/tile.svg", SolidSvg("#0000ff"));
  WriteFile(dir_ / "bad/sprites/tile.sprite.json", R"({"pixelsPerUnit": "many"})");
  std::string out;
  EXPECT_EQ(Raster("bad", out), 1);
  EXPECT_NE(out.find("tile.sprite.json"), std::string::npos) << out;
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
}

// The same sprite in three folders: red as the game's SVG, blue as the build's picture of it,
// green as an SVG laid over both. Only an SVG drawn counts as rasterised.
TEST_F(BuiltRaster, TheGameDrawsTheBuildsPictureUnlessAnSvgIsLaidOverIt) {
  WriteFile(dir_ / "red/sprites/tile.svg", SolidSvg("#ff0000"));
  WriteFile(dir_ / "blue/sprites/tile.svg", SolidSvg("#0000ff"));
  WriteFile(dir_ / "green/sprites/tile.svg", SolidSvg("#00ff00"));
  std::string out;
  ASSERT_EQ(Raster("blue", out), 0) << out;
  struct Case {
    std::vector<fs::path> folders;
    std::array<int, 4> centre;
    int rasterised;
  };
  const Case cases[] = {
      {{dir_ / "red"}, {255, 0, 0, 255}, 1},
      {{dir_ / "red", dir_ / "blue_built"}, {0, 0, 255, 255}, 0},
      {{dir_ / "red", dir_ / "blue_built", dir_ / "green"}, {0, 255, 0, 255}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folders.back().string());
    AssetDatabase::Instance().SetFolders(c.folders);
    Engine engine;
    // 1280×720 with a camera 3 units half-high: 120 pixels per unit, a density the build makes.
    Screen::SetSize(1280, 720);
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->orthographicSize = 3;
    engine.CreateObject("tile")->AddComponent<SpriteRenderer>()->sprite = Sprite::Load("tile");
    engine.Step();
    const std::string file = (dir_ / "shot.png").string();
    const int before = sdl::SvgsRasterised();
    ASSERT_EQ(sdl::SaveScreenshotPng(file), "");
    EXPECT_EQ(sdl::SvgsRasterised() - before, c.rasterised);
    sdl::Image img;
    ASSERT_TRUE(sdl::LoadImage(file, img));
    EXPECT_EQ(img.At(640, 360), c.centre);
  }
}

}  // namespace
}  // namespace lg
