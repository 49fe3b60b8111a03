// A plant that a stage scene puts on the lawn from the start: one frame in, once the stage
// controller has reset the lawn, it makes the plant from its template and plants it in its
// cell as if the player had. Several can sit on one object.
#pragma once

#include "platform/core/engine.h"
#include "platform/loading/prefab.h"

namespace game {
using namespace lg;

class PrePlanted : public Component {
  LG_COMPONENT(PrePlanted)
 public:
  static void Describe(TypeBuilder& t);
  const Prefab* plant = nullptr;
  int row = 0;
  int col = 0;

  void Start() override { StartSequence(PlantWhenReady()); }

 private:
  Sequence PlantWhenReady();
};

}  // namespace game
