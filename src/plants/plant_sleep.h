// Mushrooms sleep by day: planted on a day lawn, PlantSleep switches off the components listed
// in `stopBehaviour` (its shooter, sun producer, …) and shows "isSleeping" on the animator of
// the child "plant". At night it leaves the mushroom awake. A coffee bean wakes it for a while
// through WakeUp. Answers "AfterGrow".
#pragma once

#include <vector>

#include "core/game_model.h"
#include "platform/core/engine.h"
#include "platform/drawing/animator.h"

namespace game {
using namespace lg;

class PlantSleep : public Component {
  LG_COMPONENT(PlantSleep)
 public:
  static void Describe(TypeBuilder& t);

  std::vector<Ref<Component>> stopBehaviour;  // the mushroom's work, off while it sleeps

  void Awake() override;
  void AfterGrow();
  // Awake for `time` seconds, then asleep again whatever the time of day. A later waking
  // replaces the sleep an earlier one scheduled.
  void WakeUp(float time);
  bool IsSleeping() const { return sleeping; }
  // Asleep with no coffee bean on its way: a second bean would only be wasted.
  bool TakesBean() const { return sleeping && !bean; }
  void SetBean(GameObject* b) { bean = b; }

 private:
  void Sleep();
  void EnableBehaviour(bool enabled);

  GameModel* model = nullptr;
  Ref<Animator> animator;  // on the child "plant"; may be missing
  bool sleeping = false;
  Ref<GameObject> bean;  // the bean that will wake it; empty once the bean is gone
};

}  // namespace game
