// The mushrooms' fumes: each hurts once, in its first frame, every zombie it covers, then
// lingers as a picture for `destroyTime` seconds; zombies that walk in later are unharmed.
// FumeShroomBullet covers a stretch of its row centred on it (its `row` is written by the
// fume-shroom right after creation); GloomShroomBullet a circle over all rows. Each needs a
// SearchZombie on its object.
#pragma once

#include "platform/core/engine.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

class FumeShroomBullet : public Component {
  LG_COMPONENT(FumeShroomBullet)
 public:
  static void Describe(TypeBuilder& t);

  int atk = 0;
  float attackLength = 0;  // length of the damaged stretch, centred on the fume
  float destroyTime = 0;   // seconds it stays visible
  int row = 0;

  void Awake() override;
  void Start() override;

 private:
  Ref<SearchZombie> search;
};

class GloomShroomBullet : public Component {
  LG_COMPONENT(GloomShroomBullet)
 public:
  static void Describe(TypeBuilder& t);

  int atk = 0;
  float attackRadius = 0;
  float destroyTime = 0;

  void Awake() override;
  void Start() override;

 private:
  Ref<SearchZombie> search;
};

}  // namespace game
