// An engine on the game's real assets with small scenes written by the test into a folder
// laid over them; a fresh in-memory store, a quiet log, and the run-long statics reset.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../e2e/e2e_support.h"
#include "audio/audio_manager.h"
#include "frontend/button_settings.h"
#include "frontend/card_info_canvas.h"
#include "frontend/menu_listener.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/scene_loader.h"
#include "platform/storage/store.h"

namespace game::testing {

class MenuFixture : public ::testing::Test {
 protected:
  MenuFixture() : engine(EngineConfig{1.0 / 60.0, 5}) {}

  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Screen::SetSize(1280, 720);
    PlayerPrefs::SetCurrent(&store);
    ButtonSettings::releasedLevelStatic = 1;
    MainView::isClose = false;
    CardInfoCanvas::ResetForTests();
    AssetDatabase::Instance().SetFolders(
        {LAWNGUARD_SOURCE_ASSETS, LAWNGUARD_GENERATED_ASSETS, dir.path()});
    engine.SetSceneSource(&loader);
  }
  void TearDown() override {
    CardInfoCanvas::ResetForTests();
    PlayerPrefs::SetCurrent(nullptr);
    AssetDatabase::Instance().SetFolders({});
  }

  // Writes scene NAME with these objects (a JSON array) and loads it now.
  void Load(const std::string& name, const std::string& objects) {
    dir.Put("scenes/" + name + ".scene.json",
            "{\"name\": \"" + name + "\", \"objects\": " + objects + "}");
    engine.LoadSceneNow(name);
  }
  GameObject* At(const std::string& path) const { return FindByScenePath(engine, path); }
  template <class T>
  T* Get(const std::string& path) const {
    GameObject* go = At(path);
    EXPECT_TRUE(go) << "no object " << path;
    return go ? go->GetComponent<T>() : nullptr;
  }
  int Plays(std::string_view clip) const {
    int n = 0;
    for (const auto& e : AudioSystem::Get()->events()) {
      n += e.kind == AudioEvent::Kind::Play && e.clip == clip;
    }
    return n;
  }

  e2e::TempDir dir;
  KeyValueStore store;
  Engine engine;
  SceneLoader loader;
};

}  // namespace game::testing
