/*
 * Awake records the starting x and scale, and Apply rebuilds both from those bases each time, so
 * nothing accumulates from frame to frame. The object joins the draw pass in Awake and leaves it
 * in OnDestroy; between the two, the pass may run Apply.
 */
#include "zombies/zombie_shadow.h"

#include <algorithm>

#include "effects/draw_pass.h"

namespace game {

LG_REGISTER_COMPONENT(ZombieShadow);

namespace {
// Placed after every animator has moved its sprites, before anything draws.
const ModuleRegistrar kRegistrar(84, &DrawPass<ZombieShadow>::Make);
}  // namespace

void ZombieShadow::Describe(TypeBuilder& t) {
  t.field("shrink", &ZombieShadow::shrink);
  t.field("minScale", &ZombieShadow::minScale);
}

void ZombieShadow::Awake() {
  if (GameObject* root = transform().parent()) body = root->transform().Find("zombie");
  baseX = transform().localPosition.x;
  baseScale = transform().localScale;
  DrawPass<ZombieShadow>::Join(this);
}

void ZombieShadow::OnDestroy() { DrawPass<ZombieShadow>::Leave(this); }

void ZombieShadow::Apply() {
  GameObject* b = body.get();
  if (!b) return;
  const Vec3 at = b->transform().localPosition;
  Transform& own = transform();
  own.localPosition.x = baseX + at.x;
  // With shrink 0.5 and minScale 0.4, a lift of 0.6 gives 0.7 and a lift of 2 stops at 0.4. A body
  // below zero counts as not lifted.
  const float k = std::clamp(1 - shrink * std::max(0.0f, at.y), minScale, 1.0f);
  own.localScale = {baseScale.x * k, baseScale.y * k, baseScale.z};
}

}  // namespace game
