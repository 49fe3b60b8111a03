/*
 * Copies order and colour from the source sprite to the object's own, once in Awake and then in
 * each draw pass until OnDestroy leaves the pass.
 */
#include "effects/sorting_order_link.h"

#include "effects/draw_pass.h"

namespace game {

LG_REGISTER_COMPONENT(SortingOrderLink);

namespace {
// Placed after every animator has moved its sprites, before anything draws.
const ModuleRegistrar kRegistrar(85, &DrawPass<SortingOrderLink>::Make);
}  // namespace

void SortingOrderLink::Describe(TypeBuilder& t) {
  t.field("source", &SortingOrderLink::source);
  t.field("offset", &SortingOrderLink::offset);
  t.field("followColor", &SortingOrderLink::followColor);
}

void SortingOrderLink::Awake() {
  own = GetComponent<SpriteRenderer>();
  // Taken before the first Apply, which may overwrite the colour.
  if (SpriteRenderer* r = own.get()) base = r->color;
  if (!source) {
    if (GameObject* p = transform().parent()) source = p->GetComponent<SpriteRenderer>();
  }
  DrawPass<SortingOrderLink>::Join(this);
  Apply();
}

void SortingOrderLink::OnDestroy() { DrawPass<SortingOrderLink>::Leave(this); }

void SortingOrderLink::Apply() {
  SpriteRenderer* r = own.get();
  SpriteRenderer* s = source.get();
  if (!r || !s) return;
  r->sortingOrder = s->sortingOrder + offset;
  if (followColor) {
    const Color& c = s->color;
    // Multiplies from base, not from the current colour, so the tint does not compound frame by
    // frame: alpha 0.5 over base alpha 0.5 stays 0.25.
    r->color = {c.r * base.r, c.g * base.g, c.b * base.b, c.a * base.a};
  }
}

}  // namespace game
