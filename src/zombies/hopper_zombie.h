// The hopper: after every few seconds of walking it fires "hop" on its animator, plays its
// hop sound and springs to a neighbouring row (ChangeRow), up or down at random, down from the
// top row and up from the bottom one. The hop clock runs only while it walks and at its speed
// factor: an eating hopper stays at its plant, a slowed one hops less often, a frozen one not
// at all.
// Needs an Animator with the trigger "hop" on the child "zombie".
#pragma once

#include "platform/audio/audio.h"
#include "platform/drawing/animator.h"
#include "zombies/zombie_move.h"

namespace game {
using namespace lg;

class HopperZombieMove : public ZombieMove {
  LG_COMPONENT(HopperZombieMove)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* hopSound = nullptr;  // the spring as it jumps
  float hopMin = 4;                     // seconds of walking before a hop, drawn anew after
  float hopMax = 6;                     // each one from hopMin to hopMax

  void Start() override;
  void Update() override;
  float untilHop() const { return _untilHop; }

 protected:
  void Awake() override;

 private:
  void Hop();

  Ref<Animator> animator;
  float _untilHop = 0;  // seconds of walking left before the next hop
};

}  // namespace game
