// Draws scenes built in code with the software renderer and reads the pixels back.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/ui/ui.h"
#include "sdl/sdl_test_support.h"

namespace lg {
namespace {

namespace fs = std::filesystem;
using testing::SolidSvg;
using testing::WriteFile;

class SdlDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    dir_ = fs::temp_directory_path() / ("lg_sdl_draw_" + std::to_string(::getpid()));
    WriteFile(dir_ / "sprites/red.svg", SolidSvg("#ff0000"));
    WriteFile(dir_ / "sprites/green.svg", SolidSvg("#00ff00"));
    // Left half red, right half blue: shows a mirror.
    WriteFile(dir_ / "sprites/halves.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
              R"(<rect width="50" height="100" fill="#ff0000"/>)"
              R"(<rect x="50" width="50" height="100" fill="#0000ff"/></svg>)");
    // The built font comes from the generated assets.
    AssetDatabase::Instance().SetFolders({LAWNGUARD_GENERATED_ASSETS, dir_});
    // 60 pixels per world unit: the view is 6 units high.
    Screen::SetSize(640, 360);
    GameObject* cam = engine_.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    auto* c = cam->AddComponent<Camera>();
    c->orthographicSize = 3;
    c->backgroundColor = {0, 0, 0, 1};
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  SpriteRenderer* AddSprite(const char* sprite, Vec3 at) {
    GameObject* go = engine_.CreateObject(sprite);
    go->transform().localPosition = at;
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(sprite);
    return r;
  }

  sdl::Image Shoot() {
    engine_.Step();
    const std::string file = (dir_ / "shot.png").string();
    EXPECT_EQ(sdl::SaveScreenshotPng(file), "");
    sdl::Image img;
    EXPECT_TRUE(sdl::LoadImage(file, img));
    return img;
  }
  // The pixel at a world point (y up) in the image (y down).
  static std::array<int, 4> AtWorld(const sdl::Image& img, float x, float y) {
    return img.At(static_cast<int>(320 + x * 60), static_cast<int>(180 - y * 60));
  }

  fs::path dir_;
  Engine engine_;
};

using Rgba = std::array<int, 4>;
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kBlack{0, 0, 0, 255};

TEST_F(SdlDraw, SpritesLandWhereTheCameraPutsThemAndClearWithTheBackground) {
  AddSprite("red", {0, 0, 0});
  AddSprite("green", {-3, 2, 0});
  sdl::Image img = Shoot();
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 360);
  EXPECT_EQ(AtWorld(img, 0, 0), kRed);
  EXPECT_EQ(AtWorld(img, 0.4f, -0.4f), kRed);
  EXPECT_EQ(AtWorld(img, 0.6f, 0), kBlack);  // a unit sprite ends half a unit from its pivot
  EXPECT_EQ(AtWorld(img, -3, 2), kGreen);
}

TEST_F(SdlDraw, HalfTurnAboutYMirrorsAndColourTints) {
  SpriteRenderer* plain = AddSprite("halves", {-2, 0, 0});
  SpriteRenderer* turned = AddSprite("halves", {2, 0, 0});
  turned->transform().localRotation = Quat::Euler({0, 180, 0});
  SpriteRenderer* tinted = AddSprite("red", {0, 2, 0});
  tinted->color = {1, 1, 1, 0.5f};
  (void)plain;
  sdl::Image img = Shoot();
  EXPECT_EQ(AtWorld(img, -2.25f, 0), kRed);
  EXPECT_EQ(AtWorld(img, -1.75f, 0), kBlue);
  EXPECT_EQ(AtWorld(img, 1.75f, 0), kBlue);
  EXPECT_EQ(AtWorld(img, 2.25f, 0), kRed);
  Rgba half = AtWorld(img, 0, 2);  // half-transparent red over black
  EXPECT_NEAR(half[0], 128, 3);
  EXPECT_EQ(half[1], 0);
}

TEST_F(SdlDraw, FillMaterialShowsOnlyItsFraction) {
  struct Case {
    Material::Direction dir;
    Vec2 shown, hidden;  // offsets from the sprite's centre
  };
  const Case cases[] = {
      {Material::Direction::LeftToRight, {-0.25f, 0}, {0.25f, 0}},
      {Material::Direction::RightToLeft, {0.25f, 0}, {-0.25f, 0}},
      {Material::Direction::BottomToTop, {0, -0.25f}, {0, 0.25f}},
      {Material::Direction::TopToBottom, {0, 0.25f}, {0, -0.25f}},
  };
  float x = -4.5f;
  for (const Case& c : cases) {
    SpriteRenderer* r = AddSprite("green", {x += 1.5f, 0, 0});
    r->material.kind = Material::Kind::Fill;
    r->material.direction = c.dir;
    r->material.SetFloat("_Progress", 0.5f);
  }
  sdl::Image img = Shoot();
  x = -4.5f;
  for (const Case& c : cases) {
    x += 1.5f;
    SCOPED_TRACE(static_cast<int>(c.dir));
    EXPECT_EQ(AtWorld(img, x + c.shown.x, c.shown.y), kGreen);
    EXPECT_EQ(AtWorld(img, x + c.hidden.x, c.hidden.y), kBlack);
  }
}

TEST_F(SdlDraw, MissingSpriteDrawsACheckerAndHigherOrderDrawsOnTop) {
  AddSprite("no_such_sprite", {-2, 0, 0});
  SpriteRenderer* top = AddSprite("green", {0, 0, 0});
  top->sortingOrder = 5;
  AddSprite("red", {0.2f, 0, 0});  // created later but below
  sdl::Image img = Shoot();
  int magenta = 0, black = 0;
  for (float dx = -0.45f; dx < 0.45f; dx += 0.05f) {
    Rgba p = AtWorld(img, -2 + dx, 0.1f);
    magenta += p == Rgba{255, 0, 255, 255};
    black += p == kBlack;
  }
  EXPECT_GT(magenta, 3);
  EXPECT_GT(black, 3);
  EXPECT_EQ(AtWorld(img, 0.1f, 0), kGreen);
  EXPECT_EQ(AtWorld(img, 0.6f, 0), kRed);
}

TEST_F(SdlDraw, TextMeshDrawsChineseInItsColour) {
  GameObject* go = engine_.CreateObject("label");
  auto* t = go->AddComponent<TextRenderer>();
  t->text = "阳光 150";
  t->fontSize = 100;  // one world unit high
  t->color = {1, 1, 0, 1};
  sdl::Image img = Shoot();
  int yellow = 0;
  for (int y = 150; y < 210; ++y) {
    for (int x = 200; x < 440; ++x) {
      Rgba p = img.At(x, y);
      yellow += p[0] > 200 && p[1] > 200 && p[2] < 60;
    }
  }
  EXPECT_GT(yellow, 200);
}
TEST_F(SdlDraw, CanvasDrawsOverEveryWorldSprite) {
  SpriteRenderer* top = AddSprite("red", {0, 0, 0});
  top->sortingOrder = 30000;  // above the carried plant and thrown suns
  top->transform().localScale = {4, 4, 1};
  GameObject* canvas = engine_.CreateObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {640, 360};
  GameObject* button = engine_.CreateObject("btn");
  button->transform().SetParent(canvas, false);
  auto* rt = button->AddComponent<RectTransform>();
  rt->size = {60, 60};
  button->AddComponent<Image>()->sprite = Sprite::Load("green");
  GameObject* label = engine_.CreateObject("Text");
  label->transform().SetParent(button, false);
  label->AddComponent<RectTransform>()->size = {60, 60};
  auto* text = label->AddComponent<Text>();
  text->text = "菜单";
  text->fontSize = 40;
  text->color = {0, 0, 1, 1};
  sdl::Image img = Shoot();
  EXPECT_EQ(AtWorld(img, 1.5f, 1.5f), kRed);
  int green = 0, blue = 0;
  for (int y = 150; y < 210; ++y) {
    for (int x = 290; x < 350; ++x) {
      Rgba p = img.At(x, y);
      green += p == kGreen;
      blue += p[2] > 200 && p[0] < 60;
    }
  }
  EXPECT_GT(green, 1000);
  EXPECT_GT(blue, 50);
}

// Quads far bigger than the screen are clipped before they are drawn: the picture is the
// part on screen, and memory stays bounded by the screen (unclipped, each of these asks the
// software blitter for gigabytes). Each sprite's left edge runs through the screen's centre.
TEST_F(SdlDraw, GiantQuadsDrawOnlyWhatIsOnScreen) {
  struct Case {
    const char* what;
    Vec3 euler;
    Vec3 parentScale;  // a non-uniform parent scale under a turn shears the quad
    float camera;      // orthographic size
    // Not checked: SDL's software triangles mis-map a sheared texture this enlarged, and a
    // mirrored one shows the texture's last column, which SDL_image leaves clear.
    bool black = true, red = true;
  };
  const Case cases[] = {
      {"scaled 500 times", {0, 0, 0}, {1, 1, 1}, 3},
      {"scaled and turned", {0, 0, 30}, {1, 1, 1}, 3},
      {"scaled and mirrored", {0, 180, 0}, {1, 1, 1}, 3, true, false},
      {"scaled, turned and sheared", {0, 0, 30}, {1, 3, 1}, 3, false, false},
      {"a camera of size 0.01", {0, 0, 0}, {1, 1, 1}, 0.01f},
  };
  auto peakKb = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
  };
  const long before = peakKb();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Camera::main()->orthographicSize = c.camera;
    GameObject* parent = engine_.CreateObject("parent");
    parent->transform().localScale = c.parentScale;
    const float scale = c.camera < 1 ? 1 : 500;
    SpriteRenderer* r = AddSprite("red", {0, 0, 0});
    r->transform().SetParent(parent, false);
    r->transform().localRotation = Quat::Euler(c.euler);
    r->transform().localScale = {scale, scale, 1};
    const float half = scale / 2;  // the centre half a sprite right of the edge, along its turn
    const float turn = c.euler.z * Mathf::PI / 180;
    r->transform().localPosition = {half * std::cos(turn), half * std::sin(turn), 0};
    sdl::Image img = Shoot();
    if (c.black) {
      EXPECT_EQ(img.At(200, 180), kBlack);
      EXPECT_EQ(img.At(5, 5), kBlack);
    }
    if (c.red) {
      EXPECT_EQ(img.At(440, 180), kRed);
      EXPECT_EQ(img.At(635, 355), kRed);
    }
    Destroy(parent);
    engine_.Step();
  }
  EXPECT_LT(peakKb() - before, 512 * 1024);
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// A background bigger than the screen hides what a taller screen would see around it: what
// lies under it is neither drawn nor loaded, unless the cover shows through or leaves a part
// of the screen open.
TEST_F(SdlDraw, WhatAnOpaquePictureCoveringTheScreenHidesIsNeitherDrawnNorLoaded) {
  struct Case {
    const char* what;
    float scale;  // of the 1×1 cover; the view is 10.7×6 units
    float alpha;
    bool hidden;
  };
  const Case cases[] = {
      {"covering the screen", 20, 1, true},
      {"see-through", 20, 0.5f, false},
      {"smaller than the screen", 5, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssetDatabase::Instance().SetFolders({LAWNGUARD_GENERATED_ASSETS, dir_});  // fresh sprites
    SpriteRenderer* under = AddSprite("red", {0, 0, 0});
    SpriteRenderer* cover = AddSprite("green", {0, 0, 0});
    cover->sortingOrder = 1;
    cover->transform().localScale = {c.scale, c.scale, 1};
    cover->color.a = c.alpha;
    engine_.Step();
    auto target = sdl::DrawTarget::Create(sdl::DrawTarget::Kind::Software, 640, 360);
    ASSERT_TRUE(target);
    target->DrawFrame();
    EXPECT_EQ(target->quads(), c.hidden ? 1 : 2);
    EXPECT_EQ(under->sprite->texture == nullptr, c.hidden);
    target.reset();
    engine_.DestroyImmediate(&under->gameObject());
    engine_.DestroyImmediate(&cover->gameObject());
  }
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// A picture too large for the atlas pages keeps only its inked bands (the sky and the yard
// of a lawn's surroundings, not the see-through middle under the lawn), and draws them where
// the whole picture would be, with what lies under its middle showing; a picture released
// while another scene drew comes back when it is drawn again.
TEST_F(SdlDraw, ALargePictureKeepsItsInkedBandsAndComesBackAfterItWasReleased) {
  // 20×20 units: 1200 pixels at the view's 60 per unit, red above, blue below, clear between.
  WriteFile(dir_ / "sprites/tall.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="2000">)"
            R"(<rect width="2000" height="500" fill="#ff0000"/>)"
            R"(<rect y="1500" width="2000" height="500" fill="#0000ff"/></svg>)");
  WriteFile(dir_ / "sprites/wide.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="200">)"
            R"(<rect width="2000" height="200" fill="#00ff00"/></svg>)");
  SpriteRenderer* under = AddSprite("green", {0, 0, 0});
  under->transform().localScale = {4, 4, 1};
  SpriteRenderer* tall = AddSprite("tall", {0, 0, 0});
  tall->sortingOrder = 1;
  tall->transform().localScale = {0.25f, 0.25f, 1};  // 5×5 units on screen
  engine_.Step();
  auto target = sdl::DrawTarget::Create(sdl::DrawTarget::Kind::Software, 640, 360);
  ASSERT_TRUE(target);
  const std::string file = (dir_ / "bands.png").string();
  auto expectPicture = [&] {
    ASSERT_TRUE(target->SavePng(file));
    sdl::Image img;
    ASSERT_TRUE(sdl::LoadImage(file, img));
    EXPECT_EQ(target->quads(), 3);  // the green square and the two bands
    for (float y : {2.4f, 1.35f}) EXPECT_EQ(AtWorld(img, 0, y), kRed) << y;
    for (float y : {1.15f, 0.0f, -1.15f}) EXPECT_EQ(AtWorld(img, 0, y), kGreen) << y;
    for (float y : {-1.35f, -2.4f}) EXPECT_EQ(AtWorld(img, 0, y), kBlue) << y;
    EXPECT_EQ(AtWorld(img, 2.6f, 2.4f), kBlack);
  };
  expectPicture();

  // Another large picture loads in a frame that does not draw this one: it goes.
  tall->color.a = 0;
  SpriteRenderer* wide = AddSprite("wide", {0, -2.8f, 0});
  wide->sortingOrder = 2;
  engine_.Step();
  target->DrawFrame();
  wide->color.a = 0;
  tall->color.a = 1;
  engine_.Step();
  expectPicture();
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// A strip across the screen (a shelf under the HUD) shares the pages with the small sprites,
// in columns when it is wider than a page, so sprites drawn before and after it stay one draw
// call; a wide picture taller than a strip keeps its own texture and splits the run.
TEST_F(SdlDraw, AStripAcrossTheScreenSharesThePagesInColumnsWhenWiderThanAPage) {
  struct Case {
    int width, height;  // SVG units at 100 per world unit; the view draws 60 pixels a unit
    int quads, drawCalls;
  };
  for (const Case& c : {Case{2000, 100, 3, 1}, Case{4000, 100, 4, 1}, Case{2000, 300, 3, 3}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    AssetDatabase::Instance().SetFolders({LAWNGUARD_GENERATED_ASSETS, dir_});  // fresh sprites
    const std::string name = "strip" + std::to_string(c.width) + "x" + std::to_string(c.height);
    // Blue, with a red column at the middle where two columns meet.
    WriteFile(dir_ / ("sprites/" + name + ".svg"),
              R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(c.width) +
                  R"(" height=")" + std::to_string(c.height) + R"("><rect width=")" +
                  std::to_string(c.width) + R"(" height=")" + std::to_string(c.height) +
                  R"(" fill="#0000ff"/><rect x=")" + std::to_string(c.width / 2 - 10) +
                  R"(" width="20" height=")" + std::to_string(c.height) +
                  R"(" fill="#ff0000"/></svg>)");
    SpriteRenderer* below = AddSprite("red", {-2, 0, 0});
    SpriteRenderer* strip = AddSprite(name.c_str(), {0, 1, 0});
    strip->sortingOrder = 1;
    SpriteRenderer* above = AddSprite("green", {2, 0, 0});
    above->sortingOrder = 2;
    engine_.Step();
    auto target = sdl::DrawTarget::Create(sdl::DrawTarget::Kind::Software, 640, 360);
    ASSERT_TRUE(target);
    const std::string file = (dir_ / "strip.png").string();
    ASSERT_TRUE(target->SavePng(file));
    sdl::Image img;
    ASSERT_TRUE(sdl::LoadImage(file, img));
    EXPECT_EQ(target->quads(), c.quads);
    EXPECT_EQ(target->drawCalls(), c.drawCalls);
    // The strip's middle, its sides and its seam show where the whole picture would.
    EXPECT_EQ(AtWorld(img, 0, 1), kRed);
    for (float x : {-0.3f, 0.3f, -5.0f, 5.0f}) EXPECT_EQ(AtWorld(img, x, 1), kBlue) << x;
    target.reset();
    for (SpriteRenderer* r : {below, strip, above}) engine_.DestroyImmediate(&r->gameObject());
  }
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// A large picture that the screen shows only in part is held only as far as the screen shows
// it, and draws there as the whole picture would; moved so that more of it shows, it comes
// back whole.
TEST_F(SdlDraw, ALargePictureShownInPartDrawsAsTheWholeAndComesBackWholeWhenMoreShows) {
  // 20×20 units (1200 pixels at the view's 60 a unit): red, green above; blue, white below.
  WriteFile(dir_ / "sprites/quarters.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="2000">)"
            R"(<rect width="1000" height="1000" fill="#ff0000"/>)"
            R"(<rect x="1000" width="1000" height="1000" fill="#00ff00"/>)"
            R"(<rect y="1000" width="1000" height="1000" fill="#0000ff"/>)"
            R"(<rect x="1000" y="1000" width="1000" height="1000" fill="#ffffff"/></svg>)");
  constexpr Rgba kWhite{255, 255, 255, 255};
  SpriteRenderer* r = AddSprite("quarters", {5, 0, 0});  // x -5 to 15 of the view's ±5.33
  engine_.Step();
  auto target = sdl::DrawTarget::Create(sdl::DrawTarget::Kind::Software, 640, 360);
  ASSERT_TRUE(target);
  const std::string file = (dir_ / "part.png").string();
  struct Look {
    float x, y;
    Rgba colour;
  };
  auto expect = [&](std::initializer_list<Look> looks) {
    ASSERT_TRUE(target->SavePng(file));
    sdl::Image img;
    ASSERT_TRUE(sdl::LoadImage(file, img));
    EXPECT_EQ(target->quads(), 1);
    for (const Look& l : looks) EXPECT_EQ(AtWorld(img, l.x, l.y), l.colour) << l.x << "," << l.y;
  };
  expect({{-5.3f, 1, kBlack},
          {-4.9f, 1, kRed},
          {4.9f, 1, kRed},
          {-4.9f, -1, kBlue},
          {5.2f, 1, kGreen},
          {5.2f, -1, kWhite}});
  r->transform().localPosition = {-5, 0, 0};  // now its right half shows
  engine_.Step();
  expect({{-5.2f, 1, kRed}, {-4.9f, 1, kGreen}, {4.9f, -1, kWhite}, {5.2f, 1, kBlack}});
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// The atlas page fills as more and more pictures are drawn over a run, though each frame draws
// few: when full it is emptied and what is drawn is packed again, so the memory stays one
// page's and pictures drawn together still share it (one draw call), each showing its own
// pixels.
TEST_F(SdlDraw, AFullAtlasPageIsEmptiedAndWhatIsDrawnSharesItAgain) {
  // Ten pictures of 600×600 pixels at the view's 60 a unit: a page holds six.
  const char* colours[] = {"#ff0000", "#00ff00", "#0000ff", "#ffffff", "#ff0000",
                           "#00ff00", "#0000ff", "#ffffff", "#ff0000", "#00ff00"};
  std::vector<SpriteRenderer*> tiles;
  for (int i = 0; i < 10; ++i) {
    const std::string name = "tile" + std::to_string(i);
    WriteFile(dir_ / ("sprites/" + name + ".svg"),
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000"><rect )"
              R"(width="1000" height="1000" fill=")" +
                  std::string(colours[i]) + R"("/></svg>)");
    SpriteRenderer* r = AddSprite(name.c_str(), {-2, 0, 0});
    r->transform().localScale = {0.2f, 0.2f, 1};  // 2×2 units on screen
    r->color.a = 0;
    tiles.push_back(r);
  }
  auto target = sdl::DrawTarget::Create(sdl::DrawTarget::Kind::Software, 640, 360);
  ASSERT_TRUE(target);
  for (SpriteRenderer* r : tiles) {  // one a frame
    r->color.a = 1;
    engine_.Step();
    target->DrawFrame();
    r->color.a = 0;
  }
  // The first and the last two, drawn together.
  tiles[0]->color.a = tiles[8]->color.a = tiles[9]->color.a = 1;
  tiles[8]->transform().localPosition = {0.5f, 0, 0};
  tiles[9]->transform().localPosition = {3, 0, 0};
  engine_.Step();
  const std::string file = (dir_ / "pages.png").string();
  ASSERT_TRUE(target->SavePng(file));
  sdl::Image img;
  ASSERT_TRUE(sdl::LoadImage(file, img));
  EXPECT_EQ(target->drawCalls(), 1);
  EXPECT_EQ(AtWorld(img, -2.5f, 0), kRed);
  EXPECT_EQ(AtWorld(img, 1, 0), kRed);
  EXPECT_EQ(AtWorld(img, 3.5f, 0), kGreen);
}

}  // namespace
}  // namespace lg
