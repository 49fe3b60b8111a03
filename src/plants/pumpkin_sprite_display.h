// The pumpkin shell's SpriteDisplay: a back half (child "back") drawn behind the plant inside
// and a front half (child "front") drawn over it, both in the row's band.
#pragma once

#include "plants/sprite_display.h"
#include "platform/core/engine.h"
#include "platform/drawing/render.h"

namespace game {
using namespace lg;

class PumpkinSpriteDisplay : public Component, public SpriteDisplay {
  LG_COMPONENT(PumpkinSpriteDisplay)
 public:
  static void Describe(TypeBuilder& t);

  int frontOrderOffset = 1;  // added to the row's band: over the inner plant (band + 0)
  int backOrderOffset = -1;  // behind it

  void Awake() override;
  void SetAlpha(float a) override;    // both halves white with alpha a
  void SetOrder(int order) override;  // front at order, back just below it
  void SetOrderByRow(int row) override;

 private:
  Ref<SpriteRenderer> front;
  Ref<SpriteRenderer> back;
};

}  // namespace game
