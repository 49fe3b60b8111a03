// A stage scene written in the asset format into a temporary asset folder, loaded into an
// engine stepped at 1/64 s (exact in binary, so times add up without drift). Tests change the
// controller's fields through `controller` before Load().
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/game_controller.h"
#include "core/game_model.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/scene_loader.h"
#include "platform/storage/store.h"
#include "platform/ui/input.h"
#include "zombies/zombie_healthy.h"

namespace game::testing {

// SetUp() writes the assets and fills `controller` with defaults, a test adjusts the Json members,
// Load() turns them into a scene file and loads it, and Run() advances the clock. Edits to the
// Json after Load() change nothing until the next Load(), which a test may call repeatedly; edits
// to the live component go through Controller().
class StageScene : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 64.0;

  StageScene() : engine(EngineConfig{kDt, 11}) {}

  void SetUp() override {
    Log::SetEcho(false);
    // Tests search the log for messages, so entries left by an earlier test must not be found.
    Log::Clear();
    Screen::SetSize(1280, 720);
    char pattern[] = "/tmp/lg-stage-XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` has to be a writable array rather than a
    // pointer to a literal.
    root = mkdtemp(pattern);
    // The folders come first because an ofstream does not create missing directories.
    for (const char* dir : {"scenes", "prefabs", "sprites", "materials"}) {
      std::filesystem::create_directories(root / dir);
    }
    // Each label state gets a sprite of its own name, which is how LabelShown() can tell them
    // apart.
    for (const char* sprite : {"a", "b", "c", "approach", "final", "lost", "dot"}) {
      Write(
          "sprites/" + std::string(sprite) + ".svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)");
    }
    Write("materials/fill.material.json", R"({"shader": "fill", "direction": "rightToLeft"})");
    Write("prefabs/flag.prefab.json",
          R"({"name": "Flag", "components": [{"type": "SpriteRenderer"}]})");
    // Speed 0 keeps a zombie where it was spawned, so it reaches the house line only when a test
    // moves it there. The child named "zombie" is looked up by that name to check its sorting
    // order.
    Write("prefabs/walker.prefab.json", R"({"name": "Zombie",
      "components": [{"type": "ZombieMove", "speed": 0}, {"type": "ZombieAttack"},
                     {"type": "ZombieHealthy", "hp": 100}, {"type": "ZombieSpriteDisplay"},
                     {"type": "AbnormalState"}],
      "children": [{"name": "zombie", "components": [{"type": "SpriteRenderer", "sprite": "dot"},
                                                     {"type": "Blink"}]},
                   {"name": "shadow", "components": [{"type": "SpriteRenderer"}]}]})");
    Write("prefabs/sky_sun.prefab.json", R"({"name": "Sun",
      "components": [{"type": "SpriteRenderer", "sprite": "dot", "sortingOrder": 9000},
                     {"type": "CircleCollider2D", "radius": 0.4},
                     {"type": "FadeOut", "time": 8},
                     {"type": "Sun", "disappearPos": [-3, 2.6, 0], "disappearTime": 8}]})");
    // Prefab and object names here must match the files above and the objects in Load(). WayTo is
    // exclusive: 2 and 3 put every zombie in row 2. With readyTime 2 and playTime 10, a wave at
    // percentage 0.5 is due 2 + 0.5 * 10 = 7 s after the cards are confirmed.
    controller = {{"type", "GameController"},
                  {"bgmMusic", "bgm"},
                  {"loseMusic", "lose"},
                  {"winMusic", "win"},
                  {"readySound", "ready"},
                  {"zombieComing", "coming"},
                  {"hugeWaveSound", "huge"},
                  {"finalWaveSound", "finalsound"},
                  {"Zombie1", "walker"},
                  {"gameLabel", "GameLabel"},
                  {"progressBar", "ProgressBar"},
                  {"cardDialog", "CardDialog"},
                  {"sunLabel", "SunLabel"},
                  {"shovelBg", "ShovelBg"},
                  {"sunPrefab", "sky_sun"},
                  {"sunInterval", 5},
                  {"WayFrom", 0},
                  {"WayTo", 5},
                  {"readyTime", 2},
                  {"playTime", 10},
                  {"releasedLevel", 2},
                  {"nextStage", "Map"},
                  {"waves", Json::array()}};
    PlayerPrefs::SetCurrent(&store);
    // This static outlives a test, so a level released by an earlier win is reset here.
    GameController::releasedLevelStatic = 1;
  }

  void TearDown() override {
    // `store` dies with the fixture, so the global pointer to it is dropped first.
    PlayerPrefs::SetCurrent(nullptr);
    AssetDatabase::Instance().SetFolders({});
    std::filesystem::remove_all(root);
    // The model is shared between tests, so entries for this engine's objects are removed. Clear()
    // leaves the sun count and day flag as they are.
    GameModel::GetInstance().Clear();
  }

  // The temporary stream closes at the end of the statement, so the text is on disk before
  // anything loads it. An existing file is replaced, which lets a second Load() write a new scene.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

  // Writes the stage scene with the current controller fields and loads it.
  void Load() {
    // GameController has to stay the last object, because the lines below reach it with back().
    // The ClickProbe type is registered by stage_workflow_test.cpp, not by this header.
    Json scene = Json::parse(R"({"name": "Stage", "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [1.1, 0, -1],
       "components": [{"type": "Camera", "orthographicSize": 3}]},
      {"name": "GameLabel", "components": [{"type": "SpriteRenderer", "sortingOrder": 12000},
        {"type": "GameTips", "startLabels": ["a", "b", "c"], "approachingLabel": "approach",
         "finalLabel": "final", "lostLabel": "lost"}]},
      {"name": "ProgressBar", "components": [{"type": "ProgressBar", "flagPrefab": "flag"}],
       "children": [{"name": "full", "components": [{"type": "SpriteRenderer", "material": "fill"}]},
                    {"name": "head"}]},
      {"name": "CardDialog"},
      {"name": "SunLabel", "components": [{"type": "SpriteRenderer", "sortingOrder": 30},
                                          {"type": "SunLabel"}],
       "children": [{"name": "Text", "components": [{"type": "TextRenderer"}]}]},
      {"name": "ShovelBg"},
      {"name": "Menu", "components": [{"type": "Canvas"}],
       "children": [{"name": "btn_menu", "components": [{"type": "RectTransform"},
         {"type": "Button", "onClick": [{"object": "Probe", "component": "ClickProbe",
                                          "method": "Clicked"}]}]}]},
      {"name": "Probe", "components": [{"type": "ClickProbe"}]},
      {"name": "GameController", "components": []}]})");
    scene["objects"].back()["components"].push_back(controller);
    for (const Json& c : besideController) scene["objects"].back()["components"].push_back(c);
    // Extra objects are appended only after the controller's components are in place; earlier,
    // back() would pick one of them instead.
    for (const Json& o : moreObjects) scene["objects"].push_back(o);
    Write("scenes/Stage.scene.json", scene.dump());
    AssetDatabase::Instance().SetFolders({root});
    engine.SetSceneSource(&loader);
    // Throws AssetError when the scene's content is refused, for example a day stage whose
    // sunInterval is 0.
    engine.LoadSceneNow("Stage");
  }

  // Rounds to the nearest frame: 1.98 s is 126.72 frames and becomes 127. Each Run() rounds
  // separately, so many short runs can drift from their sum.
  int Frames(double seconds) const { return static_cast<int>(std::lround(seconds / kDt)); }
  // Takes seconds, while engine.Run() takes frames: Run(3) is 192 steps, engine.Run(3) is three.
  void Run(double seconds) { engine.Run(Frames(seconds)); }
  double Now() const { return engine.time().time; }

  // Valid only once Load() has made the object; fetch it again after another Load().
  GameController& Controller() {
    return *GameObject::Find("GameController")->GetComponent<GameController>();
  }
  GameModel& Model() { return GameModel::GetInstance(); }
  int ZombieCount() {
    int n = 0;
    for (const auto& list : Model().zombieList) {
      // An entry whose zombie was destroyed tests empty and is not counted, so the result can be
      // lower than the list sizes.
      for (const auto& z : list) n += z ? 1 : 0;
    }
    return n;
  }
  // Swallows every zombie on the lawn (removes it from its row and destroys it).
  void ClearLawn() {
    for (auto& list : Model().zombieList) {
      // Eat() takes the zombie out of the row list, so the loop walks a copy to keep its iterators
      // valid.
      auto copy = list;
      for (auto& z : copy) {
        if (GameObject* go = z.get()) go->GetComponent<ZombieHealthy>()->Eat();
      }
    }
  }
  // Counts over the whole event list, so a test that loads several stages compares with a count
  // taken beforehand.
  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& e : AudioSystem::Get()->events()) {
      n += e.kind == AudioEvent::Kind::Play && e.clip == clip;
    }
    return n;
  }
  // The label on screen, or "" when none is shown.
  std::string LabelShown() {
    auto* r = GameObject::Find("GameLabel")->GetComponent<SpriteRenderer>();
    return r->enabled() && r->sprite ? r->sprite->name : std::string();
  }
  // Needs the loaded scene's camera. Both events are only queued here; the game reacts in the next
  // engine step.
  void PressWorld(Vec3 world) {
    Vec3 s = Camera::main()->WorldToScreenPoint(world);
    auto& in = *engine.GetModule<Input>();
    in.Inject({InputEvent::Type::PointerDown, s.x, s.y, 0, KeyCode::None});
    in.Inject({InputEvent::Type::PointerUp, s.x, s.y, 0, KeyCode::None});
  }
  void Key(KeyCode k) {
    auto& in = *engine.GetModule<Input>();
    in.Inject({InputEvent::Type::KeyDown, 0, 0, 0, k});
    in.Inject({InputEvent::Type::KeyUp, 0, 0, 0, k});
  }

  std::filesystem::path root;
  Json controller;
  Json besideController = Json::array();  // more components on the controller's object
  Json moreObjects = Json::array();       // more objects of the scene
  // Declared before `engine`, so it is destroyed after it.
  KeyValueStore store;
  Engine engine;
  SceneLoader loader;
};

}  // namespace game::testing
