// The SpriteDisplay of an ordinary plant: the picture on the child "plant" and, if the
// template has one, a shadow on the child "shadow". Only the picture is ever re-ordered.
#pragma once

#include "plants/sprite_display.h"
#include "platform/core/engine.h"
#include "platform/drawing/render.h"

namespace game {
using namespace lg;

class PlantSpriteDisplay : public Component, public SpriteDisplay {
  LG_COMPONENT(PlantSpriteDisplay)
 public:
  static void Describe(TypeBuilder& t);

  int orderOffset = 0;  // added to the row's drawing band

  void Awake() override;
  void SetAlpha(float a) override;  // white with alpha a: any tint is replaced
  void SetOrder(int order) override;
  void SetOrderByRow(int row) override;

 private:
  Ref<SpriteRenderer> shadow;  // empty when the template has no "shadow" child
  Ref<SpriteRenderer> plant;
};

}  // namespace game
