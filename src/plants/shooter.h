// What the shooting plants share: the cooldown rule and firing one row bullet.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"
#include "projectiles/bullet.h"

namespace game {
using namespace lg;

// The cooldown rule: above 0 it counts down this frame and nothing else happens; at 0 or below
// the shooter may fire (and then sets the cooldown to its full cd, overshoot dropped).
inline bool CooledDown(float& cdTime) {
  if (cdTime > 0) {
    cdTime -= Time::deltaTime();
    return false;
  }
  return true;
}

// A bullet made at `at`, entered in `row` and drawn one above that row's plants. Returns the
// bullet's object (nullptr without a template).
GameObject* FireRowBullet(const Prefab* bullet, Vec3 at, int row);

}  // namespace game
