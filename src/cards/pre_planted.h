// A plant that a stage scene puts on the lawn from the start: it takes its cell once the
// stage controller has reset the lawn (one frame in), as if it had been planted there.
#pragma once

#include "platform/engine.h"

namespace game {
using namespace lg;

class PrePlanted : public Component {
  LG_COMPONENT(PrePlanted)
 public:
  static void Describe(TypeBuilder& t);
  int row = 0;
  int col = 0;

  void Start() override { StartSequence(PlantWhenReady()); }

 private:
  Sequence PlantWhenReady();
};

}  // namespace game
