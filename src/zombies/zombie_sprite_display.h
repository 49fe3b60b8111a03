// The SpriteDisplay of a zombie: its picture on the child "zombie" and its shadow on the child
// "shadow". Only the picture is re-ordered and tinted; alpha reaches both.
#pragma once

#include "plants/sprite_display.h"
#include "platform/core/engine.h"
#include "platform/drawing/render.h"

namespace game {
using namespace lg;

class ZombieSpriteDisplay : public Component, public SpriteDisplay {
  LG_COMPONENT(ZombieSpriteDisplay)
 public:
  static void Describe(TypeBuilder& t);

  int orderOffset = 2;  // added to the row's drawing band: zombies draw over the row's plants

  void Awake() override;
  // Both sprites get the picture's current tint with alpha a.
  void SetAlpha(float a) override;
  void SetOrder(int order) override;
  void SetOrderByRow(int row) override;
  // Tints the picture and keeps its alpha; the shadow is left alone.
  void SetColor(float r, float g, float b);

  SpriteRenderer* zombieSprite() const { return zombie.get(); }

 private:
  Ref<SpriteRenderer> shadow;
  Ref<SpriteRenderer> zombie;
};

}  // namespace game
