// The newspaper zombie. Each hit may tear its paper away (PaperZombieHealthy, "lostPaper" on
// the animator); the state that trigger leads to carries a LostPaperAction, which holds the
// zombie still while the tearing plays and on leaving makes it angry: it walks at angrySpeed
// and bites every angryCd. The change is one-way.
// The template carries PaperZombieHealthy, PaperZombieMove and PaperZombieAttack in place of
// the ordinary three.
#pragma once

#include "platform/audio/audio.h"
#include "platform/drawing/animator.h"
#include "zombies/zombie_attack.h"
#include "zombies/zombie_healthy.h"
#include "zombies/zombie_move.h"

namespace game {
using namespace lg;

class PaperZombieHealthy : public ZombieHealthy {
  LG_COMPONENT(PaperZombieHealthy)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* paperRip = nullptr;  // played as the paper goes
  int lostPaperRate = 20;               // chance in percent, per hit, of losing the paper

  // The hit, then (while the paper is held) one draw, even when the hit itself was ignored.
  void Damage(int val) override;
  bool HasLostPaper() const { return hasLostPaper; }

 private:
  bool hasLostPaper = false;
};

class PaperZombieMove : public ZombieMove {
  LG_COMPONENT(PaperZombieMove)
 public:
  static void Describe(TypeBuilder& t);

  float angrySpeed = 0.3f;  // world units per second once the paper is gone
};

class PaperZombieAttack : public ZombieAttack {
  LG_COMPONENT(PaperZombieAttack)
 public:
  static void Describe(TypeBuilder& t);

  float angryCd = 1;  // seconds between bites once the paper is gone
};

// On the tearing state of the zombie's animator (child "zombie" of the root).
class LostPaperAction : public StateHook {
  LG_COMPONENT(LostPaperAction)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* angrySound = nullptr;  // the roar as it sets off again

  // Stands the zombie still (a zombie that eats keeps eating).
  void OnStateEnter(Animator& animator) override;
  // Angry speed and bite cadence (from the next scheduled bite on), and the roar; nothing for
  // a zombie that leaves the state dead.
  void OnStateExit(Animator& animator) override;
};

}  // namespace game
