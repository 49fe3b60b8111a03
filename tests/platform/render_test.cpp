/*
 * Exercises sprites, materials, quad geometry, the draw list and the field codecs against real
 * files. The fixture writes a small asset tree into a temporary folder and points the
 * AssetDatabase singleton at it, and tests that add files call SetFolders again before loading
 * them. Loaded sprites and materials then go either straight into MakeSpriteQuad or onto renderers
 * owned by the fixture's engine. Log lines are shared state too, so they are cleared before each
 * test and compared where a load should report a problem.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/render.h"
#include "platform/loading/asset_database.h"

namespace lg {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, because ofstream does not create them. The stream is a
// temporary, so the text is flushed and closed before the function returns.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A PNG header is all the size reader looks at.
std::string PngHeader(uint32_t w, uint32_t h) {
  std::string s = "\x89PNG\r\n\x1a\n";
  // The explicit length is needed: the literal starts with zero bytes, and the plain constructor
  // would stop at the first one and add nothing.
  s += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {w, h}) {
    // PNG stores sizes with the high byte first, so a width of 64 becomes the bytes 0, 0, 0, 64.
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  }
  // Five more bytes complete the 13-byte header body announced above: 4 for width, 4 for height
  // and 5 for the format settings.
  return s + std::string(5, '\0');
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    Log::SetEcho(false);
    // The test name is part of the path, so different tests never share a folder. Removing it
    // first discards what an interrupted run may have left.
    dir = fs::temp_directory_path() /
          ("lg_render_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    // The width of 999 is a decoy: the expected size is 200 by 100, so the viewBox has to win over
    // the attributes.
    WriteFile(
        dir / "sprites/box.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="999" viewBox="0 0 200 100"></svg>)");
    // Without a viewBox the size has to come from the attributes, with the px suffix accepted.
    WriteFile(dir / "sprites/plain.svg", R"(<svg width="50px" height="40px"></svg>)");
    WriteFile(dir / "sprites/photo.png", PngHeader(64, 32));
    // Commas separate the viewBox numbers here, and the sidecar replaces the defaults of 100
    // pixels per unit and a centred pivot.
    WriteFile(dir / "sprites/feet.svg", R"(<svg viewBox="0,0,100,200"/>)");
    WriteFile(dir / "sprites/feet.sprite.json", R"({"pixelsPerUnit": 50, "pivot": [0.5, 0]})");
    WriteFile(dir / "materials/bar.material.json",
              R"({"shader": "fill", "direction": "rightToLeft", "floats": {"_Progress": 0.25}})");
    AssetDatabase::Instance().SetFolders({dir});
  }
  void TearDown() override { fs::remove_all(dir); }

  // Creates one object per call, so the order of calls is the creation order that breaks ties
  // between equal sorting orders.
  SpriteRenderer* MakeRenderer(const char* sprite, int order) {
    GameObject* go = engine.CreateObject(sprite);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(sprite);
    r->sortingOrder = order;
    return r;
  }

  fs::path dir;
  Engine engine;
};

TEST_F(RenderTest, SpriteSizeComesFromViewBoxSizeAttributesOrPngHeader) {
  struct Case {
    const char* name;
    int w, h;
    float ppu, pivotY;
  } cases[] = {{"box", 200, 100, 100, 0.5f},
               {"plain", 50, 40, 100, 0.5f},
               {"photo", 64, 32, 100, 0.5f},
               {"feet", 100, 200, 50, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Sprite* s = Sprite::Load(c.name);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->missing);
    EXPECT_EQ(s->width, c.w);
    EXPECT_EQ(s->height, c.h);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, c.ppu);
    EXPECT_FLOAT_EQ(s->pivot.y, c.pivotY);
  }
  // 200 pixels at 50 pixels per unit make 4 world units.
  EXPECT_FLOAT_EQ(Sprite::Load("feet")->worldHeight(), 4.0f);
  // Comparing pointers shows that a second load returns the same sprite rather than a new one.
  EXPECT_EQ(Sprite::Load("box"), Sprite::Load("box"));
}

TEST_F(RenderTest, MissingSpriteIsAPlaceholderLoggedOncePerName) {
  const Sprite* a = Sprite::Load("nothing");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->missing);
  EXPECT_FLOAT_EQ(a->worldWidth(), 1.0f);
  EXPECT_FLOAT_EQ(a->worldHeight(), 1.0f);
  EXPECT_EQ(Sprite::Load("nothing"), a);
  Sprite::Load("other");
  // Three loads but two lines: the repeated load of the first name adds nothing.
  EXPECT_EQ(Log::Lines().size(), 2u);
  EXPECT_TRUE(Log::Contains("nothing"));
}

// A picture the game cannot afford to rasterise draws as the placeholder, with one line that
// names it: one too large to read, one whose gradients hold more stops than the rasteriser
// sorts in reasonable time. A picture at the bound is drawn.
TEST_F(RenderTest, AHugeOrOverGradedSvgIsAPlaceholderNamingTheFile) {
  // Builds a picture with exactly n gradient stops, so the limit can be tested from both sides.
  auto stops = [](int n) {
    std::string svg = R"(<svg width="10" height="10"><linearGradient id="g">)";
    for (int i = 0; i < n; ++i) svg += R"(<stop offset="0.5"/>)";
    return svg + "</linearGradient></svg>";
  };
  WriteFile(dir / "sprites/graded.svg", stops(1024));
  WriteFile(dir / "sprites/overgraded.svg", stops(1025));
  WriteFile(dir / "sprites/huge.svg", R"(<svg width="10" height="10">)");
  // Extends the file to 2^30 bytes without writing them, which is the 1 GB that the expected
  // message reports.
  fs::resize_file(dir / "sprites/huge.svg", std::uintmax_t{1} << 30);  // sparse
  AssetDatabase::Instance().SetFolders({dir});
  const struct {
    const char* name;
    const char* line;  // nullptr: drawn
  } cases[] = {
      {"graded", nullptr},
      {"overgraded",
       "assets/sprites/overgraded.svg: more than 1024 gradient stops; drawing a placeholder for "
       "sprite `overgraded`"},
      {"huge",
       "assets/sprites/huge.svg: is 1 GB, over the 4 MB limit for a sprite; drawing a "
       "placeholder for sprite `huge`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case so the comparison below sees only the lines of this one load.
    Log::Clear();
    EXPECT_EQ(Sprite::Load(c.name)->missing, c.line != nullptr);
    EXPECT_EQ(Log::Lines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
}

TEST_F(RenderTest, ChangingFoldersReloadsButKeepsOldSpritesAlive) {
  const Sprite* before = Sprite::Load("box");
  fs::path over = dir / "over";
  WriteFile(over / "sprites/box.svg", R"(<svg viewBox="0 0 10 20"/>)");
  // Both folders hold a box sprite. The expected width of 10 shows that the later folder wins over
  // the earlier one.
  AssetDatabase::Instance().SetFolders({dir, over});
  const Sprite* after = Sprite::Load("box");
  // The old pointer is read again below, so a folder change may drop a sprite from lookup but must
  // not free it.
  EXPECT_NE(after, before);
  EXPECT_EQ(after->width, 10);
  EXPECT_EQ(before->width, 200);  // still readable by renderers that hold it
}

TEST_F(RenderTest, MalformedSidecarAndMaterialNameTheFile) {
  WriteFile(dir / "sprites/bad.svg", R"(<svg viewBox="0 0 1 1"/>)");
  WriteFile(dir / "sprites/bad.sprite.json", R"({"pixelsPerUnit": "many"})");
  WriteFile(dir / "materials/odd.material.json", R"({"shader": "glow"})");
  AssetDatabase::Instance().SetFolders({dir});
  // Turns a thrown AssetError into its text. The fallback text contains none of the searched
  // fragments, so a load that wrongly succeeds fails the check.
  auto message = [](auto fn) {
    try {
      fn();
    } catch (const AssetError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // A sprite that exists but has a bad sidecar throws, unlike a missing sprite, which yields a
  // placeholder.
  EXPECT_NE(message([] { Sprite::Load("bad"); }).find("bad.sprite.json: field `pixelsPerUnit`"),
            std::string::npos);
  std::string odd = message([] { Material::Load("odd"); });
  EXPECT_NE(odd.find("odd.material.json: field `shader`"), std::string::npos) << odd;
  EXPECT_NE(odd.find("\"glow\""), std::string::npos) << odd;
  // Materials have no placeholder: an unknown name throws and the message gives the path that was
  // looked for.
  EXPECT_NE(message([] { Material::Load("none"); }).find("materials/none.material.json"),
            std::string::npos);
}

TEST_F(RenderTest, MaterialLoadsKindDirectionAndFloats) {
  const Material& m = Material::Load("bar");
  EXPECT_EQ(m.kind, Material::Kind::Fill);
  EXPECT_EQ(m.direction, Material::Direction::RightToLeft);
  EXPECT_FLOAT_EQ(m.GetFloat("_Progress"), 0.25f);
  EXPECT_EQ(Material::PropertyToID("_Progress"), Material::PropertyToID("_Progress"));
  EXPECT_NE(Material::PropertyToID("_Progress"), Material::PropertyToID("_Other"));
}

// Compares x and y only; z is ignored. The tolerance absorbs rounding from the rotations.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(RenderTest, QuadFollowsPivotScaleAndMirrorsUnderAYTurn) {
  const Sprite& feet = *Sprite::Load("feet");  // 2×4 world units, pivot at bottom centre
  Affine at = Affine::TRS({1, 1, 0}, {}, {1, 1, 1});
  SpriteQuad q = MakeSpriteQuad(feet, at, Material{});
  // Corner 0 is bottom left, 1 bottom right and 2 top right. The sprite spans x -1 to 1 and y 0 to
  // 4 around its pivot, so moving it by (1, 1) gives (0, 1) and (2, 5).
  ExpectNear(q.corners[0], {0, 1});
  ExpectNear(q.corners[2], {2, 5});
  // Without a fill material nothing is clipped, so the visible part equals the whole quad.
  EXPECT_EQ(q.visible, q.corners);
  EXPECT_FLOAT_EQ(q.fill, 1);

  // Scale applies before the turn: the left edge at -1 becomes -2, flips to 2 and moves by 1 to 3.
  SpriteQuad turned =
      MakeSpriteQuad(feet, Affine::TRS({1, 1, 0}, Quat::Euler({0, 180, 0}), {2, 1, 1}), Material{});
  ExpectNear(turned.corners[0], {3, 1});  // the sprite's left edge now lies on the right
  ExpectNear(turned.corners[1], {-1, 1});
  ExpectNear(turned.corners[2], {-1, 5});

  // A quarter turn maps (x, y) to (-y, x), so the top right corner (1, 4) lands at (-4, 1).
  SpriteQuad spun =
      MakeSpriteQuad(feet, Affine::TRS({}, Quat::Euler({0, 0, 90}), {1, 1, 1}), Material{});
  ExpectNear(spun.corners[0], {0, -1});
  ExpectNear(spun.corners[2], {-4, 1});
}

TEST_F(RenderTest, FillMaterialClipsFromItsStartEdge) {
  const Sprite& box = *Sprite::Load("box");  // 2×1, centred
  // Texture v runs downwards, so the bottom left corner has v = 1. For LeftToRight at 0.25, a
  // quarter of the width of 2 is 0.5, which puts the right edge at -1 + 0.5 = -0.5 and its u at
  // 0.25.
  struct Case {
    Material::Direction dir;
    Vec3 bl, tr;
    Vec2 uvBl, uvTr;
  } cases[] = {
      {Material::Direction::LeftToRight, {-1, -0.5f}, {-0.5f, 0.5f}, {0, 1}, {0.25f, 0}},
      {Material::Direction::RightToLeft, {0.5f, -0.5f}, {1, 0.5f}, {0.75f, 1}, {1, 0}},
      {Material::Direction::BottomToTop, {-1, -0.5f}, {1, -0.25f}, {0, 1}, {1, 0.75f}},
      {Material::Direction::TopToBottom, {-1, 0.25f}, {1, 0.5f}, {0, 0.25f}, {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.dir));
    Material m;
    m.kind = Material::Kind::Fill;
    m.direction = c.dir;
    m.SetFloat("_Progress", 0.25f);
    SpriteQuad q = MakeSpriteQuad(box, Affine{}, m);
    EXPECT_FLOAT_EQ(q.fill, 0.25f);
    ExpectNear(q.visible[0], c.bl);
    ExpectNear(q.visible[2], c.tr);
    EXPECT_NEAR(q.uv[0].x, c.uvBl.x, 1e-5f);
    EXPECT_NEAR(q.uv[0].y, c.uvBl.y, 1e-5f);
    EXPECT_NEAR(q.uv[2].x, c.uvTr.x, 1e-5f);
    EXPECT_NEAR(q.uv[2].y, c.uvTr.y, 1e-5f);
  }
  Material over;
  over.kind = Material::Kind::Fill;
  // Progress above 1 is clamped, so 3 fills the whole sprite.
  over.SetFloat("_Progress", 3);
  EXPECT_FLOAT_EQ(MakeSpriteQuad(box, Affine{}, over).fill, 1);
}

// Sprites and texts share one list. The text has order 1 like two of the sprites and was created
// after them, so it comes third.
TEST_F(RenderTest, DrawListSortsByOrderThenCreationAndSkipsHidden) {
  SpriteRenderer* high = MakeRenderer("box", 5);
  SpriteRenderer* lowFirst = MakeRenderer("box", 1);
  SpriteRenderer* lowSecond = MakeRenderer("plain", 1);
  SpriteRenderer* disabled = MakeRenderer("box", 0);
  disabled->SetEnabled(false);
  SpriteRenderer* hidden = MakeRenderer("box", 0);
  hidden->gameObject().SetActive(false);
  SpriteRenderer* empty = MakeRenderer("box", 0);
  empty->sprite = nullptr;
  GameObject* label = engine.CreateObject("label");
  auto* text = label->AddComponent<TextRenderer>();
  text->text = "3";
  text->sortingOrder = 1;
  SpriteRenderer* dying = MakeRenderer("box", 2);
  Destroy(&dying->gameObject());
  // By the end of this step the destroyed object must be gone from both the draw list and the
  // registered sprites.
  engine.Step();

  const auto& list = RenderWorld::Get()->DrawList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].sprite, lowFirst);
  EXPECT_EQ(list[1].sprite, lowSecond);
  EXPECT_EQ(list[2].text, text);
  EXPECT_EQ(list[3].sprite, high);
  // Seven sprite renderers were made and one destroyed. The disabled, hidden and empty ones stay
  // registered and are only left out of drawing.
  EXPECT_EQ(RenderWorld::Get()->sprites.size(), 6u);
}

TEST_F(RenderTest, CodecsReadNamesAndCopyTheMaterial) {
  GameObject* go = engine.CreateObject("r");
  // The fields are read between adding the raw component and Awaken, so the component wakes with
  // its asset values already set.
  auto* r = static_cast<SpriteRenderer*>(engine.AddComponentRaw(*go, SpriteRenderer::StaticType()));
  ReadContext ctx;
  ctx.file = "test";
  Json j = Json::parse(R"({"sprite": "box", "sortingOrder": 3, "material": "bar"})");
  ReadFields(static_cast<Component&>(*r), SpriteRenderer::StaticType().fields, j, ctx);
  engine.Awaken(*go);
  EXPECT_EQ(r->sprite, Sprite::Load("box"));
  r->material.SetFloat("_Progress", 0.5f);
  EXPECT_FLOAT_EQ(Material::Load("bar").GetFloat("_Progress"), 0.25f);  // the asset is untouched
  // References are written as names, while the material also carries its current floats, so the
  // changed progress of 0.5 appears and not the asset's 0.25.
  Json out = WriteFields(static_cast<const Component&>(*r), SpriteRenderer::StaticType().fields);
  EXPECT_EQ(out["sprite"], "box");
  EXPECT_EQ(out["material"]["name"], "bar");
  EXPECT_FLOAT_EQ(out["material"]["floats"]["_Progress"].get<float>(), 0.5f);

  // An explicit null resets a field: the sprite becomes nullptr and the material returns to the
  // plain sprite kind, replacing the fill read before.
  Json none = Json::parse(R"({"sprite": null, "material": null})");
  ReadFields(static_cast<Component&>(*r), SpriteRenderer::StaticType().fields, none, ctx);
  EXPECT_EQ(r->sprite, nullptr);
  EXPECT_EQ(r->material.kind, Material::Kind::Sprite);

  auto* t = go->AddComponent<TextRenderer>();
  Json align = Json::parse(R"({"alignment": "right"})");
  ReadFields(static_cast<Component&>(*t), TextRenderer::StaticType().fields, align, ctx);
  EXPECT_EQ(t->alignment, TextAlignment::Right);
  // An unknown enum name is an error and does not fall back to a default.
  Json wrong = Json::parse(R"({"alignment": "middle"})");
  EXPECT_THROW(
      ReadFields(static_cast<Component&>(*t), TextRenderer::StaticType().fields, wrong, ctx),
      AssetError);
}

}  // namespace
}  // namespace lg
