// Text drawn from the atlas: glyphs share the pages of the sprites and the fills, so a frame
// of sprites, texts and fills interleaved in draw order is one draw call, and a number that
// changes every frame (a cooldown) allocates nothing once its digits have been drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_text.h"
#include "platform/ui/ui.h"
#include "sdl/sdl_test_support.h"

// Every C++ allocation of this test program is counted while `counting` is set.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace
void* operator new(std::size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too (std::stable_sort's buffer): left to the sanitizer's own, they would
// pair its allocation with our free.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace lg {
namespace {

namespace fs = std::filesystem;
using testing::SolidSvg;
using testing::WriteFile;

class TextAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    dir_ = fs::temp_directory_path() / ("lg_text_atlas_" + std::to_string(::getpid()));
    WriteFile(dir_ / "sprites/red.svg", SolidSvg("#ff0000"));
    WriteFile(dir_ / "sprites/green.svg", SolidSvg("#00ff00"));
    AssetDatabase::Instance().SetFolders({LAWNGUARD_GENERATED_ASSETS, dir_});
    Screen::SetSize(640, 360);
    GameObject* cam = engine_.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->orthographicSize = 3;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void AddSprite(const char* sprite, float x, int order) {
    GameObject* go = engine_.CreateObject(sprite);
    go->transform().localPosition = {x, 0, 0};
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(sprite);
    r->sortingOrder = order;
  }
  TextRenderer* AddText(const char* text, float x, int order) {
    GameObject* go = engine_.CreateObject("label");
    go->transform().localPosition = {x, -1, 0};
    auto* t = go->AddComponent<TextRenderer>();
    t->text = text;
    t->fontSize = 40;
    t->sortingOrder = order;
    return t;
  }

  fs::path dir_;
  Engine engine_;
};

TEST_F(TextAtlas, SpritesTextsAndFillsInterleavedInDrawOrderTakeOneDrawCall) {
  AddSprite("red", -2, 0);
  AddText("阳光 150", -2, 1);
  AddSprite("green", 2, 2);
  AddText("8.8s", 2, 3);
  GameObject* canvas = engine_.CreateObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {640, 360};
  GameObject* panel = engine_.CreateObject("panel");
  panel->transform().SetParent(canvas, false);
  panel->AddComponent<RectTransform>()->size = {100, 40};
  panel->AddComponent<Image>();  // no sprite: a solid fill
  GameObject* label = engine_.CreateObject("label");
  label->transform().SetParent(panel, false);
  label->AddComponent<RectTransform>()->size = {100, 40};
  label->AddComponent<Text>()->text = "菜单";
  engine_.Step();
  ASSERT_EQ(sdl::SaveScreenshotPng((dir_ / "shot.png").string()), "");
  const auto& frame = RenderWorld::Get()->lastFrame;
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->drawCalls, 1);
  EXPECT_EQ(frame->textures, 1);
  // Two sprites, a fill and a quad per glyph that shows (the space has none): 5 + 4 + 2.
  EXPECT_EQ(frame->quads, 2 + 1 + 11);
}

TEST_F(TextAtlas, ACountdownChangingEveryFrameAllocatesNothingOnceItsDigitsAreDrawn) {
  TextRenderer* cooldown = AddText("", 0, 0);
  auto target = sdl::DrawTarget::Create(sdl::DrawTarget::Kind::Software, 640, 360);
  ASSERT_TRUE(target);
  std::vector<std::string> texts;
  for (int tenths = 99; tenths >= 0; --tenths) {
    texts.push_back(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "s");
  }
  engine_.Step();
  for (const std::string& t : texts) {  // every digit once
    cooldown->text = t;
    target->DrawFrame();
  }
  long during = 0;
  for (const std::string& t : texts) {
    cooldown->text = t;
    allocations = 0;
    counting = true;
    target->DrawFrame();
    counting = false;
    during += allocations;
  }
  EXPECT_EQ(during, 0);
  EXPECT_EQ(target->quads(), 4);
}

TEST(NextChar, DecodesUtf8AndReplacesWhatIsMalformed) {
  struct Case {
    const char* text;
    std::u32string chars;
  };
  const Case cases[] = {
      {"a1 ", U"a1 "},
      {"阳光", U"阳光"},
      {"\xF0\x9F\x8C\xBB!", U"\U0001F33B!"},
      {"\xE9\x98", U"\uFFFD\uFFFD"},    // cut short at the end
      {"\xC3(", U"\uFFFD("},            // a lead byte without its follower
      {"\xFF\x80x", U"\uFFFD\uFFFDx"},  // bytes that start nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::u32string out;
    const std::string_view text = c.text;
    for (size_t at = 0; at < text.size();) out += sdl::NextChar(text, at);
    EXPECT_EQ(out, c.chars);
  }
}

}  // namespace
}  // namespace lg
