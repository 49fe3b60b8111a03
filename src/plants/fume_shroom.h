// The fume mushrooms. Both puff a fume (template `bullet`) at `bulletOffset` from the plant
// once a zombie is in reach, then cool down for `cd`; the fume does the hurting, in its first
// frame. FumeShroom wants a zombie ahead in its own row within `range` and hands the fume its
// row (a FumeShroomBullet); GloomShroom wants one within a straight-line `range` in any row and
// its fume (a GloomShroomBullet, picture on the child "bullet") covers a circle. "isAttacking"
// on the animator of the child "plant" shows the puff for `attackTime`. Disabled until
// "AfterGrow". Need a PlantGrow and a SearchZombie on their object.
#pragma once

#include "cards/plant_grow.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/drawing/animator.h"
#include "platform/loading/prefab.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

class FumeShroom : public Component {
  LG_COMPONENT(FumeShroom)
 public:
  static void Describe(TypeBuilder& t);

  const Prefab* bullet = nullptr;
  Vec3 bulletOffset;
  float cd = 0;                           // seconds between puffs
  float range = 0;                        // how far away a zombie triggers a puff
  float attackTime = 0;                   // seconds the puffing look lasts
  const AudioClip* shootSound = nullptr;  // played at each puff; may be empty

  void Awake() override;
  void Update() override;
  void AfterGrow() { SetEnabled(true); }

  float cooldownLeft() const { return cdTime; }

 protected:
  virtual bool ZombieNear(SearchZombie& s, int row) const;
  // Makes the fume at `at` and sets it up for `row`.
  virtual void Puff(Vec3 at, int row);

  Ref<PlantGrow> grow;
  Ref<SearchZombie> search;

 private:
  Sequence Shoot();

  Ref<Animator> animator;  // on the child "plant"; may be missing
  float cdTime = 0;
};

class GloomShroom : public FumeShroom {
  LG_COMPONENT(GloomShroom)
 public:
  static void Describe(TypeBuilder& t);

 protected:
  bool ZombieNear(SearchZombie& s, int row) const override;
  void Puff(Vec3 at, int row) override;
};

}  // namespace game
