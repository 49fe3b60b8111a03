// 2D colliders for point queries and pointer events. A collider follows its object's full world
// transform (scale, rotation about z, mirroring). Physics2D::OverlapPoint finds the topmost
// collider under a point: the highest sortingOrder of the object's SpriteRenderer (its own,
// else the first in its children; none counts as INT_MIN), ties to the latest created object.
//
// PointerEvents (an engine module, in the pointer step of each frame) turns the pointer into
// OnMouseEnter / OnMouseExit / OnMouseDown calls on the components of the object under it; a
// press that lands on a UI control (ui.h) is taken by the UI and reaches no collider.
//
// What a backend reads: nothing; colliders are not drawn.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace lg {

class Collider2D : public Component {
 public:
  Vec2 offset;  // centre in the object's local space

  // True when the world point lies inside the collider (ignores enabled / active).
  virtual bool OverlapPoint(Vec2 world) const = 0;

  void Awake() override;
  void OnDestroy() override;

 private:
  uint32_t listPlace_ = kUnlisted;  // in Physics2D::colliders
};

class BoxCollider2D : public Collider2D {
  LG_COMPONENT(BoxCollider2D)
 public:
  static void Describe(TypeBuilder& t);
  Vec2 size{1, 1};  // local units, before the object's scale
  bool OverlapPoint(Vec2 world) const override;
};

class CircleCollider2D : public Collider2D {
  LG_COMPONENT(CircleCollider2D)
 public:
  static void Describe(TypeBuilder& t);
  float radius = 0.5f;  // local units; scaled by the larger of |scale x| and |scale y|
  bool OverlapPoint(Vec2 world) const override;
};

// The colliders of the running engine, and the point query.
class Physics2D : public EngineModule {
 public:
  static Physics2D* Get();
  // The topmost enabled collider on an active object that contains the point, or null.
  static Collider2D* OverlapPoint(Vec2 world);

  std::vector<Collider2D*> colliders;  // unordered
};

// Sends pointer events; order 20, after Input (10).
class PointerEvents : public EngineModule {
 public:
  void OnPhase(Phase phase) override;
  void OnSceneUnloaded() override {
    hover_.Reset();
    ui_.Reset();
  }
  GameObject* hovered() const { return hover_.get(); }
  // This frame's primary press went to a UI control (and to no collider).
  bool uiTookPress() const { return uiTook_; }

 private:
  Ref<GameObject> hover_;
  bool uiTook_ = false;
  UiPointer ui_;
};

}  // namespace lg
