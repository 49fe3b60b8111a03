// Hands a plant's hit points to its animator's int "hp" whenever they change, so that the
// template's machine can show damage for a health that does not do so itself (the garlic's).
// Needs a PlantHealthy (or a variant) on the same object and an Animator on it or a child.
#pragma once

#include "platform/core/engine.h"
#include "platform/drawing/animator.h"

namespace game {
using namespace lg;

class PlantHealthy;

class PlantHpDisplay : public Component {
  LG_COMPONENT(PlantHpDisplay)
 public:
  static void Describe(TypeBuilder& t);

  void Awake() override;
  void Update() override;

 private:
  Ref<PlantHealthy> health;
  Ref<Animator> animator;
  int shown = 0;
  bool hasShown = false;
};

}  // namespace game
