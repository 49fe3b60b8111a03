// Tweens: small components that move, jump, blink, fade or spin their object over game time
// (they freeze while the time scale is 0). Add one, set its public fields, call Begin. The
// one-shot tweens (MoveBy, JumpBy, FadeIn, FadeOut) remove themselves when done and never
// reset, so each instance serves one run; Blink only disables itself and can be begun again.
// Blink, FadeIn and FadeOut need a SpriteRenderer on the same object.
#pragma once

#include "platform/core/engine.h"
#include "platform/drawing/render.h"

namespace game {
using namespace lg;

// Straight move along the object's own (rotated) axes.
class MoveBy : public Component {
  LG_COMPONENT(MoveBy)
 public:
  static void Describe(TypeBuilder& t);
  MoveBy() { SetEnabledOnCreate(false); }

  Vec3 offset;     // total displacement, in the object's own axes
  float time = 0;  // seconds
  Vec3 speed;      // offset / time, set by Begin
  float curTime = 0;

  void Begin();
  void Update() override;
};

// Arc in world axes: the straight path plus height × sin(π t / time) on y.
class JumpBy : public Component {
  LG_COMPONENT(JumpBy)
 public:
  static void Describe(TypeBuilder& t);
  JumpBy() { SetEnabledOnCreate(false); }

  Vec3 offset;       // total displacement in world space
  float height = 0;  // arc height above the straight path
  float time = 0;    // seconds
  Vec3 oriPos;       // world position at Begin
  Vec3 offsetSpeed;  // offset / time
  float curTime = 0;

  void Begin();
  void Update() override;
};

// Alpha dips to transparent and back over `t` seconds; red, green and blue are kept.
class Blink : public Component {
  LG_COMPONENT(Blink)
 public:
  static void Describe(TypeBuilder& t);
  Blink() { SetEnabledOnCreate(false); }

  Ref<SpriteRenderer> renderer;
  float time = 0;  // half the blink
  float curTime = 0;

  void Begin(float t);
  void Awake() override;
  void Update() override;
};

// Alpha ramps over `time` seconds; the colour becomes white (any tint is lost). Each ends on
// the last colour written before curTime passed time.
class Fade : public Component {
 public:
  static void Describe(TypeBuilder& t);
  Fade() { SetEnabledOnCreate(false); }

  float time = 0;  // seconds; set by the caller before the fade starts, or in the template
  Ref<SpriteRenderer> renderer;
  float curTime = 0;

  void Begin() { SetEnabled(true); }
  void Awake() override;
  void Update() override;

 protected:
  virtual float AlphaAt(float t) const = 0;
};

class FadeIn : public Fade {
  LG_COMPONENT(FadeIn)
 protected:
  float AlphaAt(float t) const override { return t; }
};

class FadeOut : public Fade {
  LG_COMPONENT(FadeOut)
 protected:
  float AlphaAt(float t) const override { return 1 - t; }
};

// Endless spin about the object's own z axis.
class Rotate : public Component {
  LG_COMPONENT(Rotate)
 public:
  static void Describe(TypeBuilder& t);
  float speed = 0;  // degrees per second
  void Update() override;
};

}  // namespace game
