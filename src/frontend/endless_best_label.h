// Shows the endless stage's best wave ("最佳：第 12 波", or "尚未挑战" before the first run) on
// a Text: `text`, or the Text on this object when unset. Read from "EndlessBest" when the label
// starts and each time it is shown again, never per frame.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace game {
using namespace lg;

class EndlessBestLabel : public Component {
  LG_COMPONENT(EndlessBestLabel)
 public:
  static void Describe(TypeBuilder& t);
  Ref<Text> text;

  void OnEnable() override { Refresh(); }
  void Start() override { Refresh(); }
  void Refresh();  // reads the store again
};

}  // namespace game
