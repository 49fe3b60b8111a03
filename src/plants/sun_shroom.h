// The sun mushroom: throws one small sun a quarter period after planting and then every
// `produceCd`; after `growTime` seconds awake it grows up ("growUp" on the animator of the child
// "plant"), throws ordinary suns from then on and drops its PlantSleep, so it never sleeps
// again. Disabled until "AfterGrow"; while asleep (disabled) it neither throws nor grows.
#pragma once

#include "platform/core/engine.h"
#include "platform/drawing/animator.h"
#include "platform/loading/prefab.h"

namespace game {
using namespace lg;

class SunShroom : public Component {
  LG_COMPONENT(SunShroom)
 public:
  static void Describe(TypeBuilder& t);

  const Prefab* littleSun = nullptr;
  const Prefab* normalSun = nullptr;
  float produceCd = 0;  // seconds per sun
  float growTime = 0;   // seconds awake until it grows up

  void Awake() override;
  void Update() override;
  void AfterGrow() { SetEnabled(true); }
  bool HasGrown() const { return hasGrown; }

 private:
  void ProduceSun();

  Ref<Animator> animator;  // on the child "plant"; may be missing
  const Prefab* sun = nullptr;
  float cdTime = 0;       // time left until the next sun
  float curGrowTime = 0;  // seconds awake so far
  bool hasGrown = false;
};

}  // namespace game
