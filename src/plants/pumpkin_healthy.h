// The pumpkin shell's hit points: zombies bite the shell before the plant inside, both halves
// show the damage through their animators' "hp", and when the shell dies (or is dug up) the
// cell goes back to the plant inside, or is emptied when there is none. Needs a PumpkinGrow;
// Animators on the children "front" and "back".
#pragma once

#include "plants/plant_healthy.h"

namespace game {
using namespace lg;

class PumpkinGrow;

class PumpkinHealthy : public PlantHealthy {
  LG_COMPONENT(PumpkinHealthy)
 public:
  static void Describe(TypeBuilder& t);

  void Damage(int val) override;
  void Die() override;

  void Awake() override;

 private:
  Ref<Animator> frontAnimator;
  Ref<Animator> backAnimator;
  Ref<PumpkinGrow> pumpkinGrow;
};

}  // namespace game
