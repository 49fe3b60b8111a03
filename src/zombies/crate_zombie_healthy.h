// The crate carrier's hit points. A wooden crate held before it takes every straight shot that
// meets it face on (FrontShot) until the crate's own hit points are gone: then it breaks with
// its sound, the animator drops it ("crate" at 0) and the zombie walks on at plainSpeed as an
// ordinary zombie. Whatever comes from elsewhere reaches the body through Damage as on any
// zombie: fumes, spikes, stars, a pea from behind, blasts, the ice, the mower.
// Needs a ZombieMove on the object and an Animator with the int "crate" on the child "zombie".
#pragma once

#include "platform/audio/audio.h"
#include "zombies/zombie_healthy.h"

namespace game {
using namespace lg;

class CrateZombieHealthy : public ZombieHealthy {
  LG_COMPONENT(CrateZombieHealthy)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* crateSound = nullptr;  // a shot thudding into the wood
  const AudioClip* breakSound = nullptr;  // the crate splintering
  int crateHp = 1100;                     // the crate is gone once 0 or less
  float plainSpeed = 0;                   // walking speed once the crate is gone; 0 keeps it

  // Into the crate while it holds, the whole shot (what is left of the breaking shot is lost
  // in the splinters); into the body once it is gone. Nothing on a dead zombie.
  void FrontShot(int val) override;
  bool HasCrate() const { return crateHp > 0; }
};

}  // namespace game
