// Every stage on every screen shape: the camera shows the whole lawn (nine columns, the mowers,
// the strip where zombies walk in), the HUD is on screen, and a resized screen places the
// camera and the HUD again as if the stage had opened at the new size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/game_model.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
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

// Every renderer under the object at `path` lies in the view.
void ExpectInView(const Engine& engine, const View& view, const char* path) {
  GameObject* go = FindByScenePath(engine, path);
  ASSERT_NE(go, nullptr) << path;
  std::vector<SpriteRenderer*> renderers;
  go->GetComponentsInChildren(renderers, false);
  for (const SpriteRenderer* r : renderers) {
    if (r->sprite) {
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
  EXPECT_EQ(at.y, 0);
  for (const char* path : {"SunLabel", "ShovelBg", "Hud", "Cards"}) ExpectInView(engine, v, path);
  for (const char* path : {"LawnMower0", "LawnMower4"}) {  // the stages that have mowers
    if (FindByScenePath(engine, path)) ExpectInView(engine, v, path);
  }
  EXPECT_NEAR(FindByScenePath(engine, "Hud")->transform().position().x, at.x, 1e-4f);
  // The stage's buttons (menu, pause, speed) sit on screen, inside the band the lawn is drawn
  // in.
  GameObject* canvas = FindByScenePath(engine, "Canvas");
  ASSERT_NE(canvas, nullptr);
  const Vec3 lawnTop = cam->WorldToScreenPoint({0, 3.2f, 0});
  int buttons = 0;
  for (GameObject* child : canvas->transform().children()) {
    GameObject& go = *child;
    const auto* rt = go.GetComponent<RectTransform>();
    if (!go.activeSelf() || !rt || !go.GetComponent<Button>()) continue;
    ++buttons;
    const Rect r = rt->screenRect();
    EXPECT_GE(r.x, 0) << go.name;
    EXPECT_LE(r.x + r.width, static_cast<float>(s.w)) << go.name;
    EXPECT_GE(r.y, 0) << go.name;
    EXPECT_LE(r.y + r.height, lawnTop.y + 1) << go.name;
  }
  EXPECT_GE(buttons, 1);  // at least "btn_menu"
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
  // Wide, back to narrow (the camera must come home from where the wide screen put it), wider
  // still, portrait.
  for (const Shape& s :
       {Shape{2400, 1080}, Shape{1024, 768}, Shape{2520, 1080}, Shape{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Screen::SetSize(s.w, s.h);
    engine.Step();
    engine.Step();
    ExpectWholeLawnAndHud(engine, s);
  }
}

}  // namespace
}  // namespace e2e
