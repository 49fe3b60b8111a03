// Orthographic camera: world ↔ screen ↔ viewport conversions. Screen y grows upward from the
// bottom-left pixel; viewport (0,0) is the bottom-left corner and (1,1) the top-right.
// The view is centred on the camera object's world position (its rotation is ignored); its
// height is 2 × halfHeight() world units and its width that × aspect. halfHeight() is
// orthographicSize, except on screens narrower than minAspect: there the view grows taller so
// it stays as wide as at minAspect, and what it shows beyond that band is letterbox.
//
// What a backend reads: Camera::main(), its backgroundColor (clear colour) and
// WorldToScreenPoint (or the same formula) to place world quads; screen y is up, so flip it for
// a y-down target.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace lg {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

class Camera : public Component {
  LG_COMPONENT(Camera)
 public:
  static void Describe(TypeBuilder& t);
  float orthographicSize = 3;  // half the view's height in world units at aspects >= minAspect
  float minAspect = 0;         // narrowest width / height shown whole; 0: no limit
  Color backgroundColor{0.2f, 0.3f, 0.45f, 1};

  // The first enabled camera on an active object tagged "MainCamera", else the first one.
  static Camera* main();

  float aspect() const;      // screen width / height
  bool letterboxed() const;  // the screen is narrower than minAspect
  float halfHeight() const;  // orthographicSize, grown on screens narrower than minAspect
  Rect pixelRect() const;    // the whole screen
  // The screen pixels of the view at minAspect: the whole screen, or on a narrower screen the
  // band across its middle that a minAspect screen would show (the rest is letterbox).
  Rect fittedRect() const;
  // z of a screen or viewport point is its distance in front of the camera: world z − camera z.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;  // screen z 0 gives the camera's z
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace lg
