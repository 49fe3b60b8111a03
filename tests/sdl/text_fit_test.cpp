// Every text of the game fits its box, measured as the renderer draws it: each scene at each
// screen shape with every panel, mark and notice shown, the almanacs at every plant and every
// zombie kind, the sun counter and the card prices on their pictures, and the seed cards'
// hover boxes (which also keep off the HUD band).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/card_description.h"
#include "cards/card_select.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "frontend/card_info_view.h"
#include "frontend/zombie_almanac.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/drawing/screen.h"
#include "platform/drawing/text_metrics.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/prefab.h"
#include "platform/loading/scene_loader.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/storage/store.h"
#include "platform/ui/gui.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace lg {
namespace {

struct Shape {
  int w, h;
};
const Shape kShapes[] = {{1280, 720}, {1024, 768}, {2400, 1080}, {1080, 2400}};
constexpr float kSlack = 0.5f;  // pixels of rounding

class TextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    store_.SetInt("Level", 9);  // every stage released: the map shows all its marks
    PlayerPrefs::SetCurrent(&store_);
    AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS, LAWNGUARD_GENERATED_ASSETS});
    metrics_ = sdl::InstallTextMetrics();
    ASSERT_NE(TextMetrics::Current(), nullptr);
  }
  void TearDown() override {
    metrics_.reset();
    AssetDatabase::Instance().SetFolders({});
    PlayerPrefs::SetCurrent(nullptr);
    Screen::SetSize(1280, 720);
  }

  static std::string Path(const GameObject& go) {
    std::string p = go.name;
    for (const GameObject* o = go.transform().parent(); o; o = o->transform().parent())
      p = o->name + "/" + p;
    return p;
  }
  static const Canvas* CanvasOf(const GameObject& go) {
    for (const GameObject* o = &go; o; o = o->transform().parent()) {
      if (const auto* c = o->GetComponent<Canvas>()) return c;
    }
    return nullptr;
  }

  // Shows every UI object that starts hidden: panels, marks, notices.
  static void ShowEverything(Engine& engine) {
    for (GameObject* go : engine.objects()) {
      if (!go->activeSelf() && CanvasOf(*go)) go->SetActive(true);
    }
  }

  // Each shown UI text within its rectangle.
  static void ExpectUiTextsFit(Engine& engine) {
    for (GameObject* go : engine.objects()) {
      const auto* text = go->GetComponent<Text>();
      const auto* rt = go->GetComponent<RectTransform>();
      const Canvas* canvas = CanvasOf(*go);
      if (!text || !rt || !canvas || !go->activeInHierarchy() || text->text.empty()) continue;
      const TextExtent e = TextMetrics::Current()->Measure(text->text, text->fontSize,
                                                           canvas->scaleFactor(), false, true);
      const Rect r = rt->screenRect();
      EXPECT_LE(e.width, r.width + kSlack) << Path(*go) << " \"" << text->text << "\"";
      // A line's height holds the font's leading too: a quarter of a line may stand out.
      const float leading = 0.25f * static_cast<float>(text->fontSize) * canvas->scaleFactor();
      EXPECT_LE(e.height, r.height + leading) << Path(*go) << " \"" << text->text << "\"";
    }
  }

  // Each shown text mesh drawn on a picture (its parent's sprite) stays within it.
  static void ExpectTextMeshesFit(Engine& engine) {
    const Camera* cam = Camera::main();
    if (!cam) return;
    for (GameObject* go : engine.objects()) {
      const auto* text = go->GetComponent<TextRenderer>();
      GameObject* parent = go->transform().parent();
      const auto* picture = parent ? parent->GetComponent<SpriteRenderer>() : nullptr;
      if (!text || !picture || !picture->sprite || !go->activeInHierarchy() || text->text.empty())
        continue;
      const Affine m = go->transform().localToWorld();
      const float worldSize = static_cast<float>(text->fontSize) / 100.0f;
      const Vec3 a = cam->WorldToScreenPoint(m.Point({0, 0, 0}));
      const Vec3 b = cam->WorldToScreenPoint(m.Point({0, worldSize, 0}));
      const float px = std::hypot(b.x - a.x, b.y - a.y);
      if (px < 1) continue;
      const TextExtent e = TextMetrics::Current()->Measure(
          text->text, text->fontSize, px / static_cast<float>(text->fontSize), false, true);
      const float width = e.width * worldSize / px * go->transform().lossyScale().x;
      const float x = go->transform().position().x;
      const float left = text->alignment == TextAlignment::Left    ? x
                         : text->alignment == TextAlignment::Right ? x - width
                                                                   : x - width / 2;
      const SpriteQuad q = picture->Quad();
      EXPECT_GE(left, q.corners[0].x - 1e-3f) << Path(*go) << " \"" << text->text << "\"";
      EXPECT_LE(left + width, q.corners[2].x + 1e-3f) << Path(*go) << " \"" << text->text << "\"";
    }
  }

  KeyValueStore store_;
  std::shared_ptr<void> metrics_;
};

TEST_F(TextFit, EveryTextFitsItsBoxInEveryPanelAtEveryScreenShape) {
  SceneLoader names;
  std::vector<std::string> scenes = names.ReadBuildList();
  for (const Shape& s : kShapes) {
    for (const std::string& scene : scenes) {
      SCOPED_TRACE(scene + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
      Screen::SetSize(s.w, s.h);
      Engine engine(EngineConfig{1.0 / 60.0, 1});
      SceneLoader loader;
      engine.SetSceneSource(&loader);
      engine.LoadSceneNow(scene);
      engine.RunUntil(0.5);
      game::GameModel::GetInstance().sun = 9990;  // the widest number the counter shows
      ShowEverything(engine);
      engine.Step();
      ExpectUiTextsFit(engine);
      ExpectTextMeshesFit(engine);
      // The almanac page of every plant, where the scene has one.
      if (auto* view = game::CardInfoView::Instance(); view && !view->cardInfos.empty()) {
        for (size_t i = 0; i < view->cardInfos.size(); ++i) {
          SCOPED_TRACE("almanac " + std::to_string(i));
          view->OnShow(static_cast<int>(i));
          engine.Step();
          ExpectUiTextsFit(engine);
        }
      }
      // The zombie almanac at every kind, where the scene has it.
      for (GameObject* go : engine.objects()) {
        auto* board = go->GetComponent<game::ZombieAlmanac>();
        if (!board) continue;
        for (size_t i = 0; i < board->zombieInfos.size(); ++i) {
          SCOPED_TRACE("zombie almanac " + board->zombieInfos[i].ID);
          board->Choose(static_cast<int>(i));
          engine.Step();
          ExpectUiTextsFit(engine);
        }
      }
      game::GameModel::GetInstance().Clear();
    }
  }
}

// The hover box of every seed card of a stage's bar: its text inside the box, the box clear of
// the HUD band (the sun counter).
TEST_F(TextFit, ACardsHoverBoxHoldsItsTextAndKeepsOffTheHud) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Screen::SetSize(s.w, s.h);
    Engine engine(EngineConfig{1.0 / 60.0, 1});
    SceneLoader loader;
    engine.SetSceneSource(&loader);
    engine.LoadSceneNow("DayStage");
    engine.RunUntil(0.5);
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // A card's hover box, with its text inside and the box on the screen; a card of the bar
    // keeps its box off the HUD band.
    // y down from the top, as the boxes are.
    const float bandFoot =
        static_cast<float>(s.h) - cam->WorldToScreenPoint({0, game::StageMap::HUD_BOTTOM, 0}).y;
    auto expectBoxFits = [&](GameObject* go, bool onBar) {
      auto* hover = go->GetComponent<game::CardDescription>();
      if (!hover || hover->description.empty()) return false;
      SCOPED_TRACE(go->name);
      hover->SetEnabled(true);
      engine.Step();
      hover->SetEnabled(false);
      EXPECT_FALSE(GuiLayer::Get()->boxes().empty());
      if (GuiLayer::Get()->boxes().empty()) return false;
      const GuiBox& box = GuiLayer::Get()->boxes().back();
      const bool bold = box.style.fontStyle == FontStyle::Bold;
      const TextExtent e = TextMetrics::Current()->Measure(box.text, box.style.fontSize, 1, bold,
                                                           box.style.richText);
      EXPECT_LE(e.width, box.rect.width - 2 * kGuiBoxPadding + kSlack) << hover->description;
      EXPECT_LE(e.height, box.rect.height - 2 * kGuiBoxPadding + kSlack) << hover->description;
      EXPECT_LE(box.rect.x + box.rect.width, static_cast<float>(s.w)) << hover->description;
      if (onBar) {
        EXPECT_GE(box.rect.y, bandFoot) << hover->description;
      }
      return true;
    };
    std::vector<GameObject*> offered;
    for (GameObject* go : engine.objects()) {
      if (go->CompareTag("SelectingCard")) offered.push_back(go);
    }
    ASSERT_FALSE(offered.empty());
    for (GameObject* card : offered) expectBoxFits(card, false);
    // Every card the dialog offers picked (up to its limit), and the choice confirmed.
    for (GameObject* card : offered) {
      const Vec3 at = cam->WorldToScreenPoint(card->transform().position());
      for (auto type : {InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
        engine.GetModule<Input>()->Inject({type, at.x, at.y, 0, KeyCode::None});
      }
      engine.Step();
    }
    GameObject* dialog = GameObject::Find("CardDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->GetComponent<game::CardSelect>()->SubmitButton();
    engine.Run(30);
    int shown = 0;
    for (GameObject* go : engine.objects()) {
      if (go->CompareTag("Card") && expectBoxFits(go, true)) ++shown;
    }
    EXPECT_GE(shown, 2);
  }
}

// The pause notice and the video offer's button keep clear of every panel a stage opens, and
// those panels draw over the offer's overlay, so their dim covers its button.
TEST_F(TextFit, TheNoticeAndTheOfferKeepClearOfThePanels) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Screen::SetSize(s.w, s.h);
    Engine engine(EngineConfig{1.0 / 60.0, 1});
    SceneLoader loader;
    engine.SetSceneSource(&loader);
    engine.LoadSceneNow("Stage1");
    engine.RunUntil(0.5);
    GameObject* overlay = GameObject::Find("CardInfoCanvas");
    if (!overlay) overlay = Instantiate(Prefab::Load("card_info_canvas"), {});
    ShowEverything(engine);
    engine.Step();
    const Canvas* offerCanvas = overlay->GetComponent<Canvas>();
    ASSERT_NE(offerCanvas, nullptr);
    auto rectOf = [&](const char* path) {
      GameObject* go = FindByScenePath(engine, path);
      EXPECT_NE(go, nullptr) << path;
      return go ? go->GetComponent<RectTransform>()->screenRect() : Rect{};
    };
    auto overlaps = [](const Rect& a, const Rect& b) {
      return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
             b.y < a.y + a.height;
    };
    for (const char* panel :
         {"Canvas/StageMenu/panel", "Canvas/AudioPanel/panel", "Canvas/CardInfoView/bg"}) {
      SCOPED_TRACE(panel);
      const Rect box = rectOf(panel);
      EXPECT_FALSE(overlaps(rectOf("Canvas/StageControls/pausedMark"), box));
      EXPECT_FALSE(overlaps(rectOf("CardInfoCanvas/viewVideoBtn"), box));
      EXPECT_GT(CanvasOf(*FindByScenePath(engine, panel))->sortingOrder, offerCanvas->sortingOrder);
    }
    EXPECT_FALSE(
        overlaps(rectOf("CardInfoCanvas/viewVideoBtn"), rectOf("Canvas/CardInfoView/bg/close")));
  }
}

}  // namespace
}  // namespace lg
