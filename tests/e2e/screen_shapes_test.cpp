// Every stage on every screen shape: the camera shows the whole lawn (nine columns, the mowers,
// the strip where zombies walk in) and above it the HUD band, whose shelf spans the view and
// holds the sun counter, the shovel and the stage's buttons; a resized screen places the camera
// and the HUD again as if the stage had opened at the new size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/prefab.h"
#include "platform/loading/scene_loader.h"
#include "platform/storage/store.h"
#include "platform/ui/ui.h"

namespace e2e {
namespace {

using namespace lg;
namespace fs = std::filesystem;

struct Shape {
  int w, h;
};
const Shape kShapes[] = {{1024, 768}, {1280, 720}, {2400, 1080}, {1080, 2400}, {900, 900}};
// Every stage of the game: the scenes whose camera places itself.
std::vector<std::string> Stages() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(fs::path(LAWNGUARD_SOURCE_ASSETS) / "scenes")) {
    const std::string file = e.path().filename().string();
    if (!file.ends_with(".scene.json")) continue;
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("\"CameraPos\"") != std::string::npos) {
      out.push_back(file.substr(0, file.size() - std::string(".scene.json").size()));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// What must be in view: the mowers' left end, the lawn's rows, and a zombie one unit right of
// the lawn (the nearest place one walks in from).
constexpr float kLeftMost = -3.0f, kRightMost = 6.2f, kTop = 2.9f, kBottom = -3.0f;

struct View {
  float left, right, bottom, top;
  bool Holds(const SpriteQuad& q) const {
    for (const Vec3& c : q.corners) {
      if (c.x < left - 1e-3f || c.x > right + 1e-3f || c.y < bottom - 1e-3f || c.y > top + 1e-3f) {
        return false;
      }
    }
    return true;
  }
};

View ViewOf(const Camera& cam) {
  const Vec3 a = cam.ViewportToWorldPoint({0, 0, 0}), b = cam.ViewportToWorldPoint({1, 1, 0});
  return {a.x, b.x, a.y, b.y};
}

class ScreenShapes : public ::testing::Test {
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
  }
  lg::KeyValueStore store_;
};

// Every renderer under the object at `path` (but the object named `except`) lies in the view.
void ExpectInView(const Engine& engine, const View& view, const char* path,
                  const char* except = "") {
  GameObject* go = FindByScenePath(engine, path);
  ASSERT_NE(go, nullptr) << path;
  std::vector<SpriteRenderer*> renderers;
  go->GetComponentsInChildren(renderers, false);
  for (const SpriteRenderer* r : renderers) {
    if (r->sprite && r->gameObject().name != except) {
      EXPECT_TRUE(view.Holds(r->Quad())) << path << "/" << r->gameObject().name;
    }
  }
}

// The view holds the lawn, the camera keeps its placement rule, and the HUD is in view.
void ExpectWholeLawnAndHud(const Engine& engine, const Shape& s) {
  const Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  const View v = ViewOf(*cam);
  EXPECT_LE(v.left, kLeftMost);
  EXPECT_GE(v.right, kRightMost);
  EXPECT_LE(v.bottom, kBottom);
  EXPECT_GE(v.top, kTop);
  // The camera's own rule: screens that would show past -4.45 from x = 1.1 stop there, others
  // stay at 1.1.
  const Vec3 at = cam->transform().position();
  if (1.1f - (v.right - v.left) / 2 < -4.45f) {
    EXPECT_NEAR(v.left, -4.45f, 1e-3f);
  } else {
    EXPECT_FLOAT_EQ(at.x, 1.1f);
  }
  EXPECT_GE(v.top, game::StageMap::HUD_TOP - 1e-3f);
  for (const char* path : {"SunLabel", "ShovelBg", "Cards"}) ExpectInView(engine, v, path);
  ExpectInView(engine, v, "Hud", "HudBand");
  for (const char* path : {"LawnMower0", "LawnMower4"}) {  // the stages that have mowers
    if (FindByScenePath(engine, path)) ExpectInView(engine, v, path);
  }
  EXPECT_NEAR(FindByScenePath(engine, "Hud")->transform().position().x, at.x, 1e-4f);

  // The shelf spans the view from the band's foot up, over every lawn row and the suns, under
  // the HUD on it.
  const auto* shelf = FindByScenePath(engine, "Hud/HudBand")->GetComponent<SpriteRenderer>();
  const SpriteQuad q = shelf->Quad();
  EXPECT_LE(q.corners[0].x, v.left);
  EXPECT_GE(q.corners[2].x, v.right);
  EXPECT_NEAR(q.corners[0].y, game::StageMap::HUD_BOTTOM, 1e-3f);
  EXPECT_GE(q.corners[2].y, game::StageMap::HUD_TOP - 1e-3f);
  EXPECT_GT(shelf->sortingOrder, 10000);
  // The sun counter and the shovel sit on the shelf, inside the band.
  const View band{v.left, v.right, game::StageMap::HUD_BOTTOM, game::StageMap::HUD_TOP};
  for (const char* path : {"SunLabel", "ShovelBg"}) {
    ExpectInView(engine, band, path);
    const auto* r = FindByScenePath(engine, path)->GetComponent<SpriteRenderer>();
    EXPECT_GT(r->sortingOrder, shelf->sortingOrder) << path;
  }

  // The stage's buttons (menu, pause, speed) and the video offer's button sit on screen, in the
  // band.
  const float bandLow = cam->WorldToScreenPoint({0, game::StageMap::HUD_BOTTOM, 0}).y;
  const float bandHigh = cam->WorldToScreenPoint({0, game::StageMap::HUD_TOP, 0}).y;
  int buttons = 0;
  std::vector<GameObject*> holders = {FindByScenePath(engine, "Canvas"),
                                      FindByScenePath(engine, "Canvas/StageControls"),
                                      FindByScenePath(engine, "CardInfoCanvas")};
  for (GameObject* holder : holders) {
    ASSERT_NE(holder, nullptr);
    for (GameObject* child : holder->transform().children()) {
      GameObject& go = *child;
      const auto* rt = go.GetComponent<RectTransform>();
      if (!go.activeSelf() || !rt || !go.GetComponent<Button>()) continue;
      ++buttons;
      const Rect r = rt->screenRect();
      EXPECT_GE(r.x, 0) << go.name;
      EXPECT_LE(r.x + r.width, static_cast<float>(s.w)) << go.name;
      EXPECT_GE(r.y, bandLow - 1) << go.name;
      EXPECT_LE(r.y + r.height, bandHigh + 1) << go.name;
    }
  }
  EXPECT_GE(buttons, 4);  // menu, pause, speed and the video offer
}

// The video offer's overlay as a stage opened from the map shows it: its button up.
void ShowVideoOffer() {
  GameObject* overlay = GameObject::Find("CardInfoCanvas");
  if (!overlay) overlay = Instantiate(Prefab::Load("card_info_canvas"), {});
  overlay->transform().Find("viewVideoBtn")->SetActive(true);
}

TEST_F(ScreenShapes, EveryStageShowsTheWholeLawnAndItsHud) {
  const std::vector<std::string> stages = Stages();
  EXPECT_GE(stages.size(), 3u);
  for (const std::string& stage : stages) {
    for (const Shape& s : kShapes) {
      SCOPED_TRACE(stage + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
      Screen::SetSize(s.w, s.h);
      Engine engine(EngineConfig{1.0 / 60.0, 1});
      SceneLoader loader;
      engine.SetSceneSource(&loader);
      engine.LoadSceneNow(stage);
      engine.RunUntil(0.5);
      ShowVideoOffer();
      ExpectWholeLawnAndHud(engine, s);
    }
  }
}

TEST_F(ScreenShapes, AResizedScreenPlacesTheCameraAndHudAgain) {
  Screen::SetSize(1280, 720);
  Engine engine(EngineConfig{1.0 / 60.0, 1});
  SceneLoader loader;
  engine.SetSceneSource(&loader);
  engine.LoadSceneNow("DayStage");
  engine.RunUntil(0.5);
  ShowVideoOffer();
  // Wide, back to narrow (the camera must come home from where the wide screen put it), wider
  // still, portrait.
  for (const Shape& s :
       {Shape{2400, 1080}, Shape{1024, 768}, Shape{2520, 1080}, Shape{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Screen::SetSize(s.w, s.h);
    engine.Step();
    engine.Step();
    ShowVideoOffer();  // without a host that shows videos it hides again
    ExpectWholeLawnAndHud(engine, s);
  }
}

}  // namespace
}  // namespace e2e
