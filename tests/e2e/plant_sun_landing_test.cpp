// Suns thrown by plants land where a finger can tap them, at every screen shape: thrown from
// every cell of a night stage with its HUD up (the sun counter, the shovel slot, a full card
// bar, the stage buttons), each one is pressed where it landed and must be collected, with
// nothing else lifted by that press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/handler_for_plant.h"
#include "cards/shovel.h"
#include "core/game_controller.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "core/sun.h"
#include "effects/tweens.h"
#include "plants/plant_sun.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/scene_loader.h"
#include "platform/storage/store.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace e2e {
namespace {

using namespace lg;

// Opens Stage4 in a fresh engine for each of four screen sizes, fills the card bar with real
// presses and starts the stage. It then throws eight suns from each lawn cell, one at a time. Each
// sun is moved straight to the end of its jump, pressed there and checked after a single frame.
// The HUD rectangles are measured once per size, after the start, because only then does the bar
// hold its cards. Misses are gathered as text, so one failure reports how many there were and
// where the first one lay.
struct Shape {
  int w, h;
};

// The preferences store, asset folders, screen size and game model are reached through statics and
// outlive a test, so TearDown puts each of them back. It also unhooks store_ before the fixture
// destroys it, which would otherwise leave PlayerPrefs with a dangling pointer.
class PlantSunLanding : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    PlayerPrefs::SetCurrent(&store_);
    AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS, LAWNGUARD_GENERATED_ASSETS});
  }
  void TearDown() override {
    AssetDatabase::Instance().SetFolders({});
    PlayerPrefs::SetCurrent(nullptr);
    Screen::SetSize(1280, 720);
    game::GameModel::GetInstance().Clear();
  }
  lg::KeyValueStore store_;
};

// The screen rectangles (pixels, y up) the HUD covers: its sprites and the stage's buttons.
std::vector<Rect> HudRects(const Engine& engine) {
  std::vector<Rect> out;
  const Camera* cam = Camera::main();
  std::vector<SpriteRenderer*> sprites;
  for (const char* name : {"SunLabel", "ShovelBg", "Cards"}) {
    GameObject::Find(name)->GetComponentsInChildren(sprites);
  }
  for (const SpriteRenderer* r : sprites) {
    if (!r->sprite) continue;
    // Corners 0 and 2 are diagonal opposites, so these two points span the whole sprite; min and
    // abs give a valid rectangle whichever of them projects lower or further left.
    const auto q = r->Quad().corners;
    const Vec3 a = cam->WorldToScreenPoint(q[0]), b = cam->WorldToScreenPoint(q[2]);
    out.push_back(
        {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
  }
  for (GameObject* go : engine.objects()) {
    const auto* rt = go->GetComponent<RectTransform>();
    // Buttons on inactive objects, such as those in closed panels, cover nothing and are left out.
    if (rt && go->GetComponent<Button>() && go->activeInHierarchy())
      out.push_back(rt->screenRect());
  }
  return out;
}

// The middle of a sun (a quarter of a unit either side) overlaps that rectangle.
bool Under(Vec3 sun, const Rect& r) {
  // A sun at x 1.0 is tested as the span 0.75 to 1.25, projected to pixels. The comparisons are
  // strict, so a sun that only touches an edge is not under it.
  const Camera* cam = Camera::main();
  const Vec3 a = cam->WorldToScreenPoint(sun - Vec3{0.25f, 0.25f, 0});
  const Vec3 b = cam->WorldToScreenPoint(sun + Vec3{0.25f, 0.25f, 0});
  return a.x < r.x + r.width && b.x > r.x && a.y < r.y + r.height && b.y > r.y;
}

// Queues a full tap, down and up at one point; callers step the engine afterwards so that the play
// reacts to it.
void PressScreen(Engine& engine, Vec3 s) {
  engine.GetModule<Input>()->Inject({InputEvent::Type::PointerDown, s.x, s.y, 0, KeyCode::None});
  engine.GetModule<Input>()->Inject({InputEvent::Type::PointerUp, s.x, s.y, 0, KeyCode::None});
}

TEST_F(PlantSunLanding, EverySunThrownFromTheLawnCanBeTappedWhereItLands) {
  constexpr int kPerCell = 8;
  for (const Shape& s :
       {Shape{1280, 720}, Shape{1024, 768}, Shape{2400, 1080}, Shape{1080, 2400}}) {
    const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
    SCOPED_TRACE(shape);
    // Set before the stage loads, so that the camera and HUD are laid out for this shape from the
    // start.
    Screen::SetSize(s.w, s.h);
    Engine engine(EngineConfig{1.0 / 60.0, 7});
    SceneLoader loader;
    engine.SetSceneSource(&loader);
    engine.LoadSceneNow("Stage4");
    engine.RunUntil(0.5);
    // A full bar: every card the dialog lets the player take.
    std::vector<GameObject*> offer;
    // The cards are collected first because each press below runs a frame, which may change the
    // object list being walked here.
    for (GameObject* go : engine.objects()) {
      if (go->CompareTag("SelectingCard")) offer.push_back(go);
    }
    ASSERT_FALSE(offer.empty());
    for (GameObject* card : offer) {
      PressScreen(engine, Camera::main()->WorldToScreenPoint(card->transform().position()));
      engine.Step();
    }
    FindByScenePath(engine, "Canvas/CardDialog/btn_start")->GetComponent<Button>()->Click();
    for (int i = 0; i < 5; ++i) engine.Step();
    // Without the shovel slot and a filled bar, the checks below would pass against a HUD that is
    // not really up.
    ASSERT_TRUE(GameObject::Find("ShovelBg")->activeInHierarchy());
    ASSERT_FALSE(GameObject::Find("Cards")->transform().children().empty());

    auto* planter = GameObject::Find("GameController")->GetComponent<game::HandlerForPlant>();
    auto* digger = GameObject::Find("GameController")->GetComponent<game::HandlerForShovel>();
    const Prefab* sunPrefab = Prefab::Load("plant_sun");
    const std::vector<Rect> hud = HudRects(engine);
    ASSERT_GE(hud.size(), 8u);
    int thrown = 0;
    std::vector<std::string> missed;
    for (int row = 0; row < game::StageMap::ROW_MAX; ++row) {
      for (int col = 0; col < game::StageMap::COL_MAX; ++col) {
        for (int k = 0; k < kPerCell; ++k, ++thrown) {
          const Vec3 at = game::StageMap::GetPlantPos(row, col);
          GameObject* go = game::ThrowSun(sunPrefab, at);
          // Where the jump ends, at once.
          auto* jump = go->GetComponent<game::JumpBy>();
          // The offset is relative to the throwing cell, so the sum is the landing point in world
          // units.
          const Vec3 land = at + jump->offset;
          // Left enabled, the jump would go on moving the sun away from the spot about to be
          // pressed.
          jump->SetEnabled(false);
          go->transform().SetPosition(land);
          const Vec3 screen = Camera::main()->WorldToScreenPoint(land);
          PressScreen(engine, screen);
          engine.Step();
          const bool onScreen = screen.x >= 0 && screen.x <= static_cast<float>(s.w) &&
                                screen.y >= 0 && screen.y <= static_cast<float>(s.h);
          bool hidden = false;
          for (const Rect& r : hud) hidden = hidden || Under(land, r);
          // A sun counts as missed if its centre is off screen, if the HUD overlaps its middle, if
          // the press did not collect it, or if the press lifted a card or the shovel.
          if (!onScreen || hidden || !go->GetComponent<game::Sun>()->collected() ||
              planter->selectedCard || digger->shovel) {
            missed.push_back("cell " + std::to_string(row) + "," + std::to_string(col) + " at (" +
                             std::to_string(land.x) + ", " + std::to_string(land.y) + ")");
            // Puts back whatever the press lifted, so that one miss does not make the following
            // throws fail too.
            planter->CancelSelectdCard();
            digger->CancelSelectedShovel();
          }
          // Removed even when missed, so that it cannot take the press meant for a later sun
          // landing nearby.
          Destroy(go);
        }
      }
    }
    EXPECT_EQ(thrown, game::StageMap::ROW_MAX * game::StageMap::COL_MAX * kPerCell);
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(missed.empty()) << missed.size() << " of " << thrown << " out of reach, first "
                                << missed.front();
  }
}

}  // namespace
}  // namespace e2e
