// The slow and freeze conditions of a zombie: two independent timed flags whose result is
// `ratio`, the factor on its walking speed (read by ZombieMove) and its animation speed, and a
// blue tint while either holds. Frozen wins over slowed and lays an ice block over the zombie.
// A new condition of the same kind replaces the old one's timer (and, for a slow, its factor).
// Needs a ZombieSpriteDisplay on the object and an Animator on the child "zombie".
#pragma once

#include "platform/core/engine.h"
#include "platform/drawing/animator.h"
#include "platform/loading/prefab.h"
#include "zombies/zombie_sprite_display.h"

namespace game {
using namespace lg;

class AbnormalState : public Component {
  LG_COMPONENT(AbnormalState)
 public:
  static void Describe(TypeBuilder& t);

  const Prefab* icetrap = nullptr;  // the ice block laid over a frozen zombie
  float ratio = 1;                  // 1 normal, the slow factor while slowed, 0 while frozen

  void Awake() override;
  // Slows to factor val for `time` seconds from now.
  void SpeedDown(float time, float val);
  // Freezes for `time` seconds from now, with an ice block of its own that lasts as long.
  void FreezeUp(float time);

  int stateBits() const { return state; }

 private:
  static constexpr int SPEED_DOWN = 1;
  static constexpr int FREEZE_UP = 4;  // 2 is not used

  void RemoveSpeedDown();
  void RemoveFreezeUp();
  void UpdateAction();

  Ref<ZombieSpriteDisplay> display;
  Ref<Animator> animator;
  int state = 0;
  float speedDownRatio = 0;
};

}  // namespace game
