// Keeps a sprite drawn just above (or below) another one: a part of a picture on its own child
// object, such as a zombie's armour, whose owner re-orders and tints only the main sprite. Its
// order is source's + offset and, with followColor, its colour is source's times its own
// template colour (tints, a hit blink and a fade reach the part too). Applied every frame after
// the animation step and before drawing, so a change made anywhere in the frame shows without a
// frame's lag. Needs a SpriteRenderer on the same object.
#pragma once

#include "platform/core/engine.h"
#include "platform/drawing/render.h"

namespace game {
using namespace lg;

class SortingOrderLink : public Component {
  LG_COMPONENT(SortingOrderLink)
 public:
  static void Describe(TypeBuilder& t);

  Ref<SpriteRenderer> source;  // followed sprite; empty in the template: the parent's renderer
  int offset = 1;              // added to source's sorting order
  bool followColor = false;    // also take source's colour and alpha

  // Copies the order now; also what the frame pass runs.
  void Apply();

  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<SpriteRenderer> own;
  Color base = Color::White();  // own colour from the template, kept under source's
};

}  // namespace game
