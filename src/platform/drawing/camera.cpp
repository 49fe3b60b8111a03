/*
 * Lists orthographic cameras in the render world from Awake to OnDestroy, and converts points
 * between world, viewport (0 to 1 across the view) and screen pixels. The screen conversions go
 * through the viewport ones, which rest on halfHeight and the screen's aspect. On a screen
 * narrower than minAspect, halfHeight grows and fittedRect gives the centred band with that
 * aspect.
 */
#include "platform/drawing/camera.h"

#include <algorithm>

#include "platform/drawing/render.h"
#include "platform/drawing/screen.h"

namespace lg {

LG_REGISTER_COMPONENT(Camera);

void Camera::Describe(TypeBuilder& t) {
  t.field("orthographicSize", &Camera::orthographicSize);
  t.field("backgroundColor", &Camera::backgroundColor);
  t.field("minAspect", &Camera::minAspect);
}

void Camera::Awake() {
  if (auto* w = RenderWorld::Get()) w->cameras.push_back(this);
}

void Camera::OnDestroy() {
  if (auto* w = RenderWorld::Get()) std::erase(w->cameras, this);
}

Camera* Camera::main() {
  RenderWorld* w = RenderWorld::Get();
  if (!w) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : w->cameras) {
    if (!c->isActiveAndEnabled()) continue;
    // A tagged camera wins wherever it stands in the list; otherwise the first active one is used.
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const {
  return Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 1.0f;
}

// Narrower than minAspect by at least half a pixel of height: a minAspect written rounded
// (1.7778 for 16:9) must not letterbox a true 16:9 screen by a fraction of a pixel.
bool Camera::letterboxed() const {
  return minAspect > 0 && Screen::height() > 0 &&
         Screen::width() / minAspect < Screen::height() - 0.5f;
}

float Camera::halfHeight() const {
  // Keeps the width that minAspect would show: size 5, minAspect 2 and aspect 1 give 10, so the
  // half width is also 10.
  return letterboxed() ? orthographicSize * minAspect / aspect() : orthographicSize;
}

Rect Camera::fittedRect() const {
  const Rect screen = pixelRect();
  if (!letterboxed()) return screen;
  // At 800 × 800 with minAspect 2 the band is 400 high and starts at y = 200.
  const float h = screen.width / minAspect;
  return {0, (screen.height - h) / 2, screen.width, h};
}

Rect Camera::pixelRect() const {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 c = transform().position();
  const float halfH = halfHeight(), halfW = halfH * aspect();
  return {halfW > 0 ? (world.x - c.x + halfW) / (2 * halfW) : 0,
          halfH > 0 ? (world.y - c.y + halfH) / (2 * halfH) : 0, world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Vec3 c = transform().position();
  const float halfH = halfHeight(), halfW = halfH * aspect();
  return {c.x - halfW + viewport.x * 2 * halfW, c.y - halfH + viewport.y * 2 * halfH,
          c.z + viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()),
          v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return ViewportToWorldPoint({w > 0 ? screen.x / w : 0, h > 0 ? screen.y / h : 0, screen.z});
}

}  // namespace lg
