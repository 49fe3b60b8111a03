/*
 * Finds the two child renderers once in Awake and passes alpha, tint and drawing order on to them,
 * skipping one that is missing.
 */
#include "zombies/zombie_sprite_display.h"

namespace game {

LG_REGISTER_COMPONENT(ZombieSpriteDisplay);

void ZombieSpriteDisplay::Describe(TypeBuilder& t) {
  t.field("orderOffset", &ZombieSpriteDisplay::orderOffset);
  t.method("SetAlpha", &ZombieSpriteDisplay::SetAlpha);
  t.method("SetOrder", &ZombieSpriteDisplay::SetOrder);
  t.method("SetOrderByRow", &ZombieSpriteDisplay::SetOrderByRow);
}

void ZombieSpriteDisplay::Awake() {
  if (GameObject* s = transform().Find("shadow")) shadow = s->GetComponent<SpriteRenderer>();
  if (GameObject* z = transform().Find("zombie")) zombie = z->GetComponent<SpriteRenderer>();
}

void ZombieSpriteDisplay::SetAlpha(float a) {
  SpriteRenderer* z = zombie.get();
  // The tint is copied along with the alpha, so a colour set through SetColor reaches the shadow
  // at the next SetAlpha. Without a picture the shadow turns white.
  Color c = z ? z->color : Color::White();
  c.a = a;
  if (SpriteRenderer* s = shadow.get()) s->color = c;
  if (z) z->color = c;
}

void ZombieSpriteDisplay::SetOrder(int order) {
  if (SpriteRenderer* z = zombie.get()) z->sortingOrder = order;
}

// Goes through SetOrder, so the shadow keeps its own order here too.
void ZombieSpriteDisplay::SetOrderByRow(int row) { SetOrder(RowBand(row) + orderOffset); }

void ZombieSpriteDisplay::SetColor(float r, float g, float b) {
  if (SpriteRenderer* z = zombie.get()) z->color = {r, g, b, z->color.a};
}

}  // namespace game
