// The star fruit's star: flies along `direction` in world space, across rows, and hits the
// nearest zombie closer than `range`, then is gone; no splash. Also gone once it leaves the
// main camera's view. Needs a SearchZombie on its object.
#pragma once

#include "platform/core/engine.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

class StartBullet : public Component {
  LG_COMPONENT(StartBullet)
 public:
  static void Describe(TypeBuilder& t);

  int atk = 0;
  float speed = 0;  // world units per second
  float range = 0;  // hit distance
  Vec3 direction;   // unit flight direction, written by the star fruit after creation

  void Awake() override;
  void Update() override;

 private:
  Ref<SearchZombie> search;
  bool ended_ = false;
};

}  // namespace game
