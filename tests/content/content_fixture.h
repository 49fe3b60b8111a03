// The game's real assets loaded for a test: an engine stepped at 1/64 s, a cleared GameModel,
// templates made by name and their sprites looked up by child path.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/game_model.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/drawing/render.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/prefab.h"

namespace game::testing {
using namespace lg;

class Content : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 64.0;

  Content() : engine(EngineConfig{kDt, 7}) {}

  void SetUp() override {
    Log::SetEcho(false);
    Random::InitState(7);
    AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS, LAWNGUARD_GENERATED_ASSETS});
    GameModel::GetInstance().Clear();
  }
  void TearDown() override { GameModel::GetInstance().Clear(); }

  GameObject* Make(std::string_view name, Vec3 at = {}) {
    const Prefab* p = Prefab::Load(name);
    EXPECT_NE(p, nullptr) << name;
    return p ? Instantiate(p, at) : nullptr;
  }
  void RunFor(double seconds) { engine.Run(static_cast<int>(seconds / kDt + 0.5)); }

  static SpriteRenderer* Renderer(GameObject* root, const char* path) {
    GameObject* go = path[0] ? root->transform().Find(path) : root;
    return go ? go->GetComponent<SpriteRenderer>() : nullptr;
  }
  static std::string SpriteName(GameObject* root, const char* path) {
    SpriteRenderer* r = Renderer(root, path);
    return r && r->sprite ? r->sprite->name : "";
  }

  Engine engine;
};

}  // namespace game::testing
