// Orthographic camera: world ↔ screen ↔ viewport conversions. Screen y grows upward from the
// bottom-left pixel; viewport (0,0) is the bottom-left corner and (1,1) the top-right.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"

namespace lg {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

class Camera : public Component {
  LG_COMPONENT(Camera)
 public:
  static void Describe(TypeBuilder& t);
  float orthographicSize = 3;  // half the view's height in world units
  Color backgroundColor{0.2f, 0.3f, 0.45f, 1};

  // The first enabled camera on an active object tagged "MainCamera", else the first one.
  static Camera* main();

  float aspect() const;  // screen width / height
  Rect pixelRect() const;  // the whole screen
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;  // z of the result: the camera's z
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace lg
