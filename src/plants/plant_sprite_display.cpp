/*
 * Looks up the two child renderers once in Awake and keeps them for later alpha and order calls.
 * Each setter tests its reference first, so a missing child is simply skipped.
 */
#include "plants/plant_sprite_display.h"

namespace game {

LG_REGISTER_COMPONENT(PlantSpriteDisplay);

void PlantSpriteDisplay::Describe(TypeBuilder& t) {
  t.field("orderOffset", &PlantSpriteDisplay::orderOffset);
  t.method("SetAlpha", &PlantSpriteDisplay::SetAlpha);
  t.method("SetOrder", &PlantSpriteDisplay::SetOrder);
  t.method("SetOrderByRow", &PlantSpriteDisplay::SetOrderByRow);
}

void PlantSpriteDisplay::Awake() {
  if (GameObject* s = transform().Find("shadow")) shadow = s->GetComponent<SpriteRenderer>();
  if (GameObject* p = transform().Find("plant")) plant = p->GetComponent<SpriteRenderer>();
}

void PlantSpriteDisplay::SetAlpha(float a) {
  if (SpriteRenderer* s = shadow.get()) s->color = {1, 1, 1, a};
  if (SpriteRenderer* p = plant.get()) p->color = {1, 1, 1, a};
}

void PlantSpriteDisplay::SetOrder(int order) {
  if (SpriteRenderer* p = plant.get()) p->sortingOrder = order;
}

// For row 2 and an orderOffset of 5 the picture gets (2 + 1) * 1000 + 5 = 3005.
void PlantSpriteDisplay::SetOrderByRow(int row) { SetOrder(RowBand(row) + orderOffset); }

}  // namespace game
