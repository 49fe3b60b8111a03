// Pictures rasterised at build time (tools/raster): lg_raster writes every SVG at each density
// at the size the game draws it, and the game draws the build's picture instead of
// rasterising, unless the SVG comes from a folder laid over the picture's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/qoi.h"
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

namespace lg {
namespace {

// The game reads the build's pictures itself, and only the rows and columns it asks for: any
// part of a picture decodes to the pixels SDL_image reads there, and a cut-off or foreign file
// is refused rather than read past its end.
TEST_F(BuiltRaster, AnyPartOfABuiltPictureDecodesAsTheWholeReadsThere) {
  // Gradients, a see-through circle's soft edge and flat runs: every kind of QOI chunk.
  WriteFile(dir_ / "mixed/sprites/mixed.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200">)"
            R"(<defs><linearGradient id="g"><stop offset="0" stop-color="#102030"/>)"
            R"(<stop offset="1" stop-color="#f0c080"/></linearGradient></defs>)"
            R"svg(<rect width="300" height="120" fill="url(#g)"/>)svg"
            R"(<circle cx="150" cy="130" r="60" fill="#3a7" fill-opacity="0.6"/></svg>)");
  std::string out;
  ASSERT_EQ(Raster("mixed", out), 0) << out;
  const fs::path file = dir_ / "mixed_built/raster/120/mixed.qoi";
  sdl::Image whole;
  ASSERT_TRUE(sdl::LoadImage(file.string(), whole));
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0, h = 0;
  ASSERT_TRUE(QoiSize(bytes, w, h));
  ASSERT_EQ(w, whole.width);
  ASSERT_EQ(h, whole.height);
  const std::array<int, 4> parts[] = {
      {0, 0, w, h}, {w / 3, h / 4, w / 2, h / 2}, {w - 1, h - 1, 1, 1}};
  for (const auto& [x, y, pw, ph] : parts) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    std::vector<uint8_t> px(static_cast<size_t>(pw) * ph * 4);
    ASSERT_TRUE(DecodeQoi(bytes, x, y, pw, ph, px.data(), static_cast<size_t>(pw) * 4));
    int wrong = 0;
    for (int j = 0; j < ph; ++j) {
      for (int i = 0; i < pw; ++i) {
        const auto want = whole.At(x + i, y + j);
        for (int c = 0; c < 4; ++c)
          wrong += px[(static_cast<size_t>(j) * pw + i) * 4 + c] != want[c];
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  EXPECT_FALSE(DecodeQoi(bytes.substr(0, bytes.size() / 2), 0, 0, w, h, px.data(), w * 4u));
  EXPECT_FALSE(DecodeQoi(bytes, 1, 0, w, h, px.data(), w * 4u));  // past its right edge
  EXPECT_FALSE(QoiSize("\x89PNG\r\n\x1a\n not a qoi", w, h));
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// A large picture the build made is read a row at a time, only as far as the screen shows it
// and only its inked bands: it draws where the whole picture would, with what lies under its
// see-through middle showing, and moved so that more of it shows it comes back whole.
TEST_F(BuiltRaster, ALargeBuiltPictureShownInPartDrawsAsTheWhole) {
  // 20×20 units: red above, blue below, clear between (2400 pixels at 120 a unit).
  WriteFile(dir_ / "big/sprites/tall.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="2000">)"
            R"(<rect width="2000" height="500" fill="#ff0000"/>)"
            R"(<rect y="1500" width="2000" height="500" fill="#0000ff"/></svg>)");
  WriteFile(dir_ / "big/sprites/under.svg", SolidSvg("#00ff00"));
  std::string out;
  ASSERT_EQ(Raster("big", out), 0) << out;
  AssetDatabase::Instance().SetFolders(
      {LAWNGUARD_GENERATED_ASSETS, dir_ / "big", dir_ / "big_built"});
  Engine engine;
  Screen::SetSize(1280, 720);  // 120 pixels a unit, a density the build makes
  GameObject* cam = engine.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().localPosition = {0, 0, -10};
  cam->AddComponent<Camera>()->orthographicSize = 3;
  GameObject* under = engine.CreateObject("under");
  under->transform().localScale = {12, 7, 1};
  under->AddComponent<SpriteRenderer>()->sprite = Sprite::Load("under");
  GameObject* tall = engine.CreateObject("tall");
  tall->transform().localPosition = {0, -8, 0};  // y -18 to 2: its red band from 2 down to -3
  auto* r = tall->AddComponent<SpriteRenderer>();
  r->sprite = Sprite::Load("tall");
  r->sortingOrder = 1;
  auto target = sdl::DrawTarget::Create(sdl::DrawTarget::Kind::Software, 1280, 720);
  ASSERT_TRUE(target);
  const std::string file = (dir_ / "tall.png").string();
  auto at = [&](float y) {
    sdl::Image img;
    EXPECT_TRUE(sdl::LoadImage(file, img));
    return img.At(640, static_cast<int>(360 - y * 120));
  };
  const std::array<int, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  engine.Step();
  ASSERT_TRUE(target->SavePng(file));
  EXPECT_EQ(at(2.5f), green);
  EXPECT_EQ(at(0), red);
  EXPECT_EQ(at(-2.9f), red);
  tall->transform().localPosition = {0, 5, 0};  // y -5 to 15: clear down to 0, blue below
  engine.Step();
  ASSERT_TRUE(target->SavePng(file));
  EXPECT_EQ(at(1.5f), green);
  EXPECT_EQ(at(-0.5f), blue);
  EXPECT_EQ(at(-2.9f), blue);
}

}  // namespace
}  // namespace lg
