// Turns the peas of its row that reach it: a "PeaBullet" left of it within `range` becomes a
// `fireBullet`, a "SnowBullet" a plain `peaBullet`, made at the torchwood's own x with the old
// one's row, height, drawing order and direction; the old one ends without a splash. Anything
// else (fire peas, stars) passes. The replacement starts level with it, so one flying right is
// not caught again. Disabled until "AfterGrow". Needs a PlantGrow on its object.
#pragma once

#include <vector>

#include "cards/plant_grow.h"
#include "core/game_model.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"

namespace game {
using namespace lg;

class Torchwood : public Component {
  LG_COMPONENT(Torchwood)
 public:
  static void Describe(TypeBuilder& t);

  const Prefab* peaBullet = nullptr;   // what a slowing pea becomes
  const Prefab* fireBullet = nullptr;  // what a plain pea becomes
  float range = 0;                     // how far left of it a pea is caught

  void Awake() override;
  void Update() override;
  void AfterGrow() { SetEnabled(true); }

 private:
  void Replace(GameObject& old, const Prefab* with, float x);

  GameModel* model = nullptr;
  Ref<PlantGrow> grow;
  std::vector<Ref<GameObject>> walk;  // this frame's copy of the row's bullets, kept for reuse
};

}  // namespace game
