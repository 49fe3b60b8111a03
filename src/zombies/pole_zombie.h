// The pole-vaulting zombie. It runs at `speed` without eating until the first plant of its row
// comes within its attack range; then, once in its life, it decides: over an ordinary plant it
// fires "jump" (the vaulting state carries a JumpAction, which carries it past the plant and
// lets it eat afterwards), in front of a plant tagged "UnableJump" it fires "giveUp" and eats
// that plant. Either way it walks at walkSpeed from then on.
// Needs a ZombieAttack on the same object and an Animator on the child "zombie".
#pragma once

#include "platform/drawing/animator.h"
#include "zombies/zombie_attack.h"
#include "zombies/zombie_move.h"

namespace game {
using namespace lg;

class PoleZombieMove : public ZombieMove {
  LG_COMPONENT(PoleZombieMove)
 public:
  static void Describe(TypeBuilder& t);

  float walkSpeed = 0.1f;  // world units per second after the vault or the giving up

  void Update() override;
  bool HasJumped() const { return hasJumped; }

 protected:
  void Awake() override;

 private:
  Ref<Animator> animator;
  bool hasJumped = false;  // the vault decision has been taken
};

// On the vaulting state of the zombie's animator (child "zombie" of the root).
class JumpAction : public StateHook {
  LG_COMPONENT(JumpAction)
 public:
  static void Describe(TypeBuilder& t);

  // How far the vault carries the zombie to the left, at once, as the state begins.
  static constexpr float VAULT_LENGTH = 1;

  void OnStateEnter(Animator& animator) override;
  // From here on the zombie eats what it meets.
  void OnStateExit(Animator& animator) override;
};

}  // namespace game
