// Fires three peas at once, into its own row and the two beside it, when a zombie is in range
// ahead in any of the three. The outer peas glide one row up or down in 0.2 s as they fly; a
// pea for a row off the lawn hits nothing and ends when it leaves the view. Disabled until
// "AfterGrow". Needs a PlantGrow and a SearchZombie on its object.
#pragma once

#include "cards/plant_grow.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

class Threepeater : public Component {
  LG_COMPONENT(Threepeater)
 public:
  static void Describe(TypeBuilder& t);

  const Prefab* bullet = nullptr;
  Vec3 bulletOffset;
  float cd = 0;
  float range = 0;
  const AudioClip* shootSound = nullptr;  // played at each salvo; may be empty

  void Awake() override;
  void Update() override;
  void AfterGrow() { SetEnabled(true); }

 private:
  void Shoot();

  Ref<PlantGrow> grow;
  Ref<SearchZombie> search;
  float cdTime = 0;
};

}  // namespace game
