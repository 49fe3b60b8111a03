// Confirms the card choice by itself `delay` seconds after the stage starts, for stages that
// have no card dialog (demo and test stages). Sits beside the GameController.
#pragma once

#include "platform/core/engine.h"

namespace game {
using namespace lg;

class StageAutoStart : public Component {
  LG_COMPONENT(StageAutoStart)
 public:
  static void Describe(TypeBuilder& t);
  float delay = 0.5f;  // seconds after the first frame

  void Start() override { Invoke("Go", delay); }
  void Go();
};

}  // namespace game
