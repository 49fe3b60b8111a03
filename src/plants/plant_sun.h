// The sun producer: a quarter period after planting, and then every `produceCd`, throws
// `sunCount` suns that jump out of it to random spots around it. Collecting them is the sun's
// own doing. Disabled until "AfterGrow", so the card's preview throws nothing.
#pragma once

#include "platform/core/engine.h"
#include "platform/loading/prefab.h"

namespace game {
using namespace lg;

class PlantSun : public Component {
  LG_COMPONENT(PlantSun)
 public:
  static void Describe(TypeBuilder& t);

  const Prefab* sun = nullptr;
  int sunCount = 1;     // suns per period
  float produceCd = 0;  // seconds per period

  void Awake() override;
  void Update() override;
  void AfterGrow() { SetEnabled(true); }

 private:
  void ProduceSun();

  float cdTime = 0;  // time left until the next drop
};

// Throws one sun from `at`: drawn over the lawn at 10000, jumping to a random spot within 0.8
// on each axis, or to the nearest spot that can be tapped (SunLanding) when that one lies
// under the HUD or off the screen. Shared by the sun-producing plants.
GameObject* ThrowSun(const Prefab* sun, Vec3 at);

}  // namespace game
