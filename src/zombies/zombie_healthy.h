// A zombie's hit points and its three ways off the lawn: killed (Damage to 0 or less), blown
// up (BoomDie) and eaten whole (Eat). Each takes it out of its row list at once; the first two
// leave the body 2 s for the death animation. A dead zombie ignores Damage and BoomDie.
// Needs a ZombieMove and a ZombieAttack on the object (or below it), and an Animator ("hp",
// "boomDie") and a Blink on the child "zombie".
#pragma once

#include "core/game_model.h"
#include "effects/tweens.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/drawing/animator.h"

namespace game {
using namespace lg;

class ZombieHealthy : public Component {
  LG_COMPONENT(ZombieHealthy)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* damageSound = nullptr;  // played on every hit that counts
  int hp = 100;                            // dead once 0 or less

  // Subclasses override it and then call this one.
  virtual void Damage(int val);
  // A straight shot that meets the zombie face on (a pea flying right along its row). A zombie
  // with a shield before it takes it there; any other takes it as Damage.
  virtual void FrontShot(int val) { Damage(val); }
  // Death by explosion while still alive; hp keeps its value.
  void BoomDie();
  // Swallowed whole: out of its row and destroyed at once, whatever its hp.
  void Eat();
  // Killed, blown up or eaten: its animation hooks must not bring it back to life.
  bool IsDead() const { return dead; }

 protected:
  // Subclasses that add their own set-up run this first.
  void Awake() override;
  // Out of its row list, stops walking and eating, destroyed after 2 s.
  void Die();

  Ref<Animator> animator;
  Ref<Blink> blink;

 private:
  // The common first steps of Die and Eat.
  void Leave();

  bool dead = false;
};

}  // namespace game
