// A one-row test stage on the game's real templates: the scene is written into a temporary
// asset folder laid over the game's own assets and the generated sounds and labels, then
// loaded into an engine stepped at 1/60 s (or the step a test asks for). The controller sends one
// zombie_basic down row 2; whether a lawn_mower guards that row is up to the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/game_controller.h"
#include "core/game_model.h"
#include "e2e_support.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/scene_loader.h"
#include "platform/storage/store.h"
#include "platform/ui/input.h"

namespace game::e2e_test {

using ::e2e::json;

// Counts presses of the test stage's "btn_menu".
class MenuProbe : public Component {
  LG_COMPONENT(MenuProbe)
 public:
  static void Describe(TypeBuilder& t) { t.method("Clicked", &MenuProbe::Clicked); }
  void Clicked() { ++clicks; }
  int clicks = 0;
};

class Yard : public ::testing::Test {
 protected:
  static constexpr int kRow = 2;
  static constexpr float kRowY = -0.4f;  // plant height of row 2

  explicit Yard(double dt = 1.0 / 60.0) : engine(EngineConfig{dt, 5}) {}

  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Screen::SetSize(1280, 720);
    PlayerPrefs::SetCurrent(&store);
    GameController::releasedLevelStatic = 1;
    GameModel::GetInstance().Clear();
  }
  void TearDown() override {
    PlayerPrefs::SetCurrent(nullptr);
    AssetDatabase::Instance().SetFolders({});
    GameModel::GetInstance().Clear();
  }

  void Load(bool withMower) {
    json scene = json::parse(R"({"name": "Yard", "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [1.1, 0, -1],
       "components": [{"type": "Camera", "orthographicSize": 3}]},
      {"prefab": "game_label", "name": "GameLabel", "position": [1.1, 0.2, 0]},
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
       "children": [{"name": "btn_menu", "components": [{"type": "RectTransform"},
         {"type": "Button", "onClick": [{"object": "Probe", "component": "MenuProbe",
                                          "method": "Clicked"}]}]}]},
      {"name": "Probe", "components": [{"type": "MenuProbe"}]},
      {"name": "GameController", "components": [
        {"type": "GameController", "bgmMusic": "bgm_day", "loseMusic": "music_lose",
         "winMusic": "music_win", "readySound": "ready", "zombieComing": "zombie_coming",
         "Zombie1": "zombie_basic", "gameLabel": "GameLabel", "sunPrefab": "sky_sun",
         "sunInterval": 4, "WayFrom": 2, "WayTo": 3, "initSun": 50, "inDay": true,
         "nextStage": "Map", "readyTime": 0.5, "playTime": 5, "releasedLevel": 2,
         "waves": [{"isLargeWave": false, "percentage": 0,
                    "zombieData": [{"zombieType": 0, "count": 1}]}]},
        {"type": "StageAutoStart", "delay": 0.5}]}]})");
    if (withMower) {
      scene["objects"].push_back(json::parse(R"({"prefab": "lawn_mower", "name": "LawnMower2",
        "position": [-2.5, -0.4, 0], "overrides": {"LawnMower": {"row": 2},
                                                   "SpriteRenderer": {"sortingOrder": 3001}}})"));
    }
    dir.Put("scenes/Yard.scene.json", scene.dump(1));
    AssetDatabase::Instance().SetFolders(
        {LAWNGUARD_SOURCE_ASSETS, LAWNGUARD_GENERATED_ASSETS, dir.path()});
    engine.SetSceneSource(&loader);
    engine.LoadSceneNow("Yard");
  }

  double Now() const { return engine.time().time; }
  GameController& Controller() {
    return *GameObject::Find("GameController")->GetComponent<GameController>();
  }
  GameModel& Model() { return GameModel::GetInstance(); }
  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& e : AudioSystem::Get()->events()) {
      n += e.kind == AudioEvent::Kind::Play && e.clip == clip;
    }
    return n;
  }
  // Steps until the row holds its zombie (the wave comes about 1 s in).
  GameObject* WaitForZombie() {
    for (int i = 0; i < 180 && Model().zombieList[kRow].empty(); ++i) engine.Step();
    return Model().zombieList[kRow].empty() ? nullptr : Model().zombieList[kRow].front().get();
  }
  void PressWorld(Vec3 world) {
    Vec3 s = Camera::main()->WorldToScreenPoint(world);
    auto& in = *engine.GetModule<Input>();
    in.Inject({InputEvent::Type::PointerDown, s.x, s.y, 0, KeyCode::None});
    in.Inject({InputEvent::Type::PointerUp, s.x, s.y, 0, KeyCode::None});
  }
  int MenuClicks() { return GameObject::Find("Probe")->GetComponent<MenuProbe>()->clicks; }

  ::e2e::TempDir dir;
  KeyValueStore store;
  Engine engine;
  SceneLoader loader;
};

}  // namespace game::e2e_test
