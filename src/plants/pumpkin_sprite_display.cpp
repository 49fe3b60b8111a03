/*
 * Keeps the renderers of both halves and gives them separate sorting orders. Once planted, the
 * shell is ordered by row, leaving a slot between the halves for the plant inside. A missing half
 * is skipped and the other still updates.
 */
#include "plants/pumpkin_sprite_display.h"

namespace game {

LG_REGISTER_COMPONENT(PumpkinSpriteDisplay);

void PumpkinSpriteDisplay::Describe(TypeBuilder& t) {
  t.field("frontOrderOffset", &PumpkinSpriteDisplay::frontOrderOffset);
  t.field("backOrderOffset", &PumpkinSpriteDisplay::backOrderOffset);
  t.method("SetAlpha", &PumpkinSpriteDisplay::SetAlpha);
  t.method("SetOrder", &PumpkinSpriteDisplay::SetOrder);
  t.method("SetOrderByRow", &PumpkinSpriteDisplay::SetOrderByRow);
}

void PumpkinSpriteDisplay::Awake() {
  if (GameObject* f = transform().Find("front")) front = f->GetComponent<SpriteRenderer>();
  if (GameObject* b = transform().Find("back")) back = b->GetComponent<SpriteRenderer>();
}

void PumpkinSpriteDisplay::SetAlpha(float a) {
  if (SpriteRenderer* f = front.get()) f->color = {1, 1, 1, a};
  if (SpriteRenderer* b = back.get()) b->color = {1, 1, 1, a};
}

// The halves get adjacent orders, so 10000 puts the front at 10000 and the back at 9999.
void PumpkinSpriteDisplay::SetOrder(int order) {
  if (SpriteRenderer* f = front.get()) f->sortingOrder = order;
  if (SpriteRenderer* b = back.get()) b->sortingOrder = order - 1;
}

// With the default offsets row 1 gives 2001 in front and 1999 behind, around an inner plant at
// 2000.
void PumpkinSpriteDisplay::SetOrderByRow(int row) {
  if (SpriteRenderer* f = front.get()) f->sortingOrder = RowBand(row) + frontOrderOffset;
  if (SpriteRenderer* b = back.get()) b->sortingOrder = RowBand(row) + backOrderOffset;
}

}  // namespace game
