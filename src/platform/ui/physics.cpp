/*
 * Finds the collider under a point and turns pointer movement and presses into calls on
 * components. Colliders enter Physics2D's list in Awake and leave it in OnDestroy, and
 * OverlapPoint scans that list for the topmost hit. In the Pointer phase, PointerEvents shows the
 * pointer to the UI first, maps its position through the main camera, and compares the hit with
 * the object hovered before. Its order of 20 puts it after Input, whose state for the frame it
 * reads.
 */
#include "platform/ui/physics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/ui/input.h"

namespace lg {

LG_REGISTER_COMPONENT(BoxCollider2D);
LG_REGISTER_COMPONENT(CircleCollider2D);

namespace {

const ModuleRegistrar kPhysics(15, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<Physics2D>();
});
const ModuleRegistrar kPointer(20, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<PointerEvents>();
});

int SortingOrderOf(const GameObject& go) {
  const SpriteRenderer* r = go.GetComponentInChildren<SpriteRenderer>();
  return r ? r->sortingOrder : INT_MIN;
}

enum class Event { Enter, Exit, Down };

// To every component of the object, enabled or not: disabling stops only the per-frame step.
void Send(GameObject& go, Event e) {
  const auto& list = go.components();
  for (size_t i = 0; i < list.size(); ++i) {  // a handler may add components
    Component* c = list[i].get();
    switch (e) {
      case Event::Enter:
        c->OnMouseEnter();
        break;
      case Event::Exit:
        c->OnMouseExit();
        break;
      case Event::Down:
        c->OnMouseDown();
        break;
    }
  }
}

}  // namespace

// ---- colliders ----------------------------------------------------------------------------

void Collider2D::Awake() {
  if (auto* p = Physics2D::Get())
    ListAdd(p->colliders, this, [](Collider2D* c) -> uint32_t& { return c->listPlace_; });
}

// The list holds raw pointers, so a collider has to leave it before its memory goes.
void Collider2D::OnDestroy() {
  if (auto* p = Physics2D::Get())
    ListSwapRemove(p->colliders, this, [](Collider2D* c) -> uint32_t& { return c->listPlace_; });
}

void BoxCollider2D::Describe(TypeBuilder& t) {
  t.field("size", &BoxCollider2D::size);
  t.field("offset", &BoxCollider2D::offset);
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  // Back into the object's local plane through the 2D part of its world matrix, so rotation,
  // mirroring and scale all apply to the rectangle.
  const Affine m = transform().localToWorld();
  const float a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1];
  const float det = a * d - b * c;
  // A determinant of zero means the object is flattened to a line or a point; the matrix has no
  // inverse then, and nothing counts as inside.
  if (std::fabs(det) < 1e-12f) return false;
  const float dx = world.x - m.m[0][3], dy = world.y - m.m[1][3];
  // Multiplies by the inverse of the 2x2 matrix. With scale 2, position (3, 0) and size 1, world x
  // 3.9 gives dx 0.9 and lx 0.45, within the half width 0.5; x 4.2 gives 0.6, outside.
  const float lx = (d * dx - b * dy) / det, ly = (a * dy - c * dx) / det;
  return std::fabs(lx - offset.x) <= size.x * 0.5f && std::fabs(ly - offset.y) <= size.y * 0.5f;
}

void CircleCollider2D::Describe(TypeBuilder& t) {
  t.field("radius", &CircleCollider2D::radius);
  t.field("offset", &CircleCollider2D::offset);
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
  const Vec3 centre = transform().localToWorld().Point({offset.x, offset.y, 0});
  const Vec3 s = transform().lossyScale();
  // Uneven scale leaves the shape a circle: radius 0.5 under scale (2, -3) gives 1.5.
  const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
  const float dx = world.x - centre.x, dy = world.y - centre.y;
  return dx * dx + dy * dy <= r * r;
}

// ---- queries ------------------------------------------------------------------------------

Physics2D* Physics2D::Get() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<Physics2D>() : nullptr;
}

Collider2D* Physics2D::OverlapPoint(Vec2 world) {
  Physics2D* p = Get();
  if (!p) return nullptr;
  Collider2D* best = nullptr;
  int bestOrder = INT_MIN;
  uint64_t bestId = 0;
  for (Collider2D* c : p->colliders) {
    if (!c->isActiveAndEnabled() || c->gameObject().IsDestroying() || !c->OverlapPoint(world))
      continue;
    const int order = SortingOrderOf(c->gameObject());
    const uint64_t id = c->gameObject().id();
    // The first hit is taken whatever its order, so an object without a sprite can win. At equal
    // order object 9 beats object 7, and on one object the higher component id wins. These ties
    // make the result independent of the order of the list.
    if (!best || order > bestOrder || (order == bestOrder && id > bestId) ||
        (order == bestOrder && id == bestId && c->id() > best->id())) {
      best = c;
      bestOrder = order;
      bestId = id;
    }
  }
  return best;
}

// ---- pointer events -----------------------------------------------------------------------

void PointerEvents::OnPhase(Phase phase) {
  if (phase != Phase::Pointer) return;
  const Vec3 pointer = Input::mousePosition();
  const bool pressed = Input::GetMouseButtonDown(0);
  const bool uiTook = ui_.Handle(pointer, pressed, Input::GetMouseButton(0));
  uiTook_ = uiTook;

  GameObject* hit = nullptr;
  // Without a main camera nothing is hit, so the object hovered before gets its exit event.
  if (Camera* cam = Camera::main()) {
    const Vec3 w = cam->ScreenToWorldPoint(pointer);
    if (Collider2D* c = Physics2D::OverlapPoint({w.x, w.y})) hit = &c->gameObject();
  }
  GameObject* previous = hover_.get();
  if (hit != previous) {
    hover_ = hit;
    if (previous) Send(*previous, Event::Exit);
    if (hit) Send(*hit, Event::Enter);
  }
  // Hover changes even when the UI took the press; only the down event is withheld. hover_ is
  // compared again because it may have been reset while the handlers above ran.
  if (pressed && !uiTook && hit && hover_ == hit) Send(*hit, Event::Down);
}

}  // namespace lg
