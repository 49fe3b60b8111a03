// Shoots forward and backward along its row, each side with its own cooldown of `cd`: the
// back shot is a reversed bullet that flies left. Both sides can fire in one frame. Disabled
// until "AfterGrow". Needs a PlantGrow and a SearchZombie on its object.
#pragma once

#include "cards/plant_grow.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

class SplitPea : public Component {
  LG_COMPONENT(SplitPea)
 public:
  static void Describe(TypeBuilder& t);

  const Prefab* bullet = nullptr;
  Vec3 rightOffset;  // firing point of the forward shot
  Vec3 leftOffset;   // firing point of the backward shot
  float cd = 0;      // seconds, each side
  float range = 0;
  const AudioClip* shootSound = nullptr;  // played at each salvo; may be empty

  void Awake() override;
  void Update() override;
  void AfterGrow() { SetEnabled(true); }

 private:
  void RightShoot();
  void LeftShoot();

  Ref<PlantGrow> grow;
  Ref<SearchZombie> search;
  float rightCdTime = 0;
  float leftCdTime = 0;
};

}  // namespace game
