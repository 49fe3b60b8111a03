/*
 * Runs each tween by adding the frame time to curTime and deriving the motion or the alpha from
 * it. Apart from Rotate, the tweens are created disabled, so Update does nothing until Begin or
 * another caller enables them. MoveBy adds small steps to wherever the object is, while JumpBy
 * sets an absolute position from its start point.
 */
#include "effects/tweens.h"

#include <cmath>

namespace game {

LG_REGISTER_COMPONENT(MoveBy);
LG_REGISTER_COMPONENT(JumpBy);
LG_REGISTER_COMPONENT(Blink);
LG_REGISTER_COMPONENT(FadeIn);
LG_REGISTER_COMPONENT(FadeOut);
LG_REGISTER_COMPONENT(Rotate);

void MoveBy::Describe(TypeBuilder& t) {
  t.field("offset", &MoveBy::offset);
  t.field("time", &MoveBy::time);
  t.field("speed", &MoveBy::speed);
  t.field("curTime", &MoveBy::curTime);
  t.method("Begin", &MoveBy::Begin);
}

void MoveBy::Begin() {
  SetEnabled(true);
  // A zero time would divide by zero; with no speed the first Update simply ends the tween.
  speed = time != 0 ? offset / time : Vec3{};
}

void MoveBy::Update() {
  // The test comes before the step: the last step may overshoot and is not snapped back.
  if (curTime < time) {
    // With time 0.5 and frames of 0.2 s, three steps run, so the object covers 1.2 times offset.
    float dt = Time::deltaTime();
    curTime += dt;
    transform().Translate(speed * dt, true);
  } else {
    Destroy(this);
  }
}

void JumpBy::Describe(TypeBuilder& t) {
  t.field("offset", &JumpBy::offset);
  t.field("height", &JumpBy::height);
  t.field("time", &JumpBy::time);
  t.field("oriPos", &JumpBy::oriPos);
  t.field("offsetSpeed", &JumpBy::offsetSpeed);
  t.field("curTime", &JumpBy::curTime);
  t.method("Begin", &JumpBy::Begin);
}

void JumpBy::Begin() {
  offsetSpeed = time != 0 ? offset / time : Vec3{};
  oriPos = transform().position();
  SetEnabled(true);
}

void JumpBy::Update() {
  if (curTime < time) {
    curTime += Time::deltaTime();
    // Computed from oriPos each frame, so a move made by other code during the jump is
    // overwritten.
    Vec3 pos = oriPos + offsetSpeed * curTime;
    // The cosine shifted by a quarter turn is a sine: 0 at the start, 1 at half time, where the
    // full height is added, and 0 again at time.
    pos.y += height * std::cos(curTime / time * 3.1415927f - 1.5707964f);
    transform().SetPosition(pos);
  } else {
    Destroy(this);
  }
}

void Blink::Describe(TypeBuilder& t) {
  t.field("time", &Blink::time);
  t.field("curTime", &Blink::curTime);
  t.method("Begin", &Blink::Begin);
}

void Blink::Awake() { renderer = GetComponent<SpriteRenderer>(); }

void Blink::Begin(float t) {
  SetEnabled(true);
  // Starting from 0 lets a new blink replace one still running.
  curTime = 0;
  time = t * 0.5f;
}

void Blink::Update() {
  curTime += Time::deltaTime();
  SpriteRenderer* r = renderer.get();
  float alpha;
  if (curTime < time) {
    alpha = 1 - curTime / time;
  } else {
    // With time 0.1, curTime 0.05 gives alpha 0.5 on the way down and 0.15 gives 0.5 on the way
    // back. A zero time skips the division and shows the sprite fully.
    alpha = time != 0 ? curTime / time - 1 : 1;
    if (curTime > 2 * time) SetEnabled(false);
  }
  if (r) r->color.a = alpha;
}

void Fade::Describe(TypeBuilder& t) {
  t.field("time", &Fade::time);
  t.field("curTime", &Fade::curTime);
  t.method("Begin", &Fade::Begin);
}

void Fade::Awake() { renderer = GetComponent<SpriteRenderer>(); }

void Fade::Update() {
  curTime += Time::deltaTime();
  if (curTime > time) {
    Destroy(this);
    return;
  }
  if (SpriteRenderer* r = renderer.get()) r->color = {1, 1, 1, AlphaAt(curTime / time)};
}

void Rotate::Describe(TypeBuilder& t) { t.field("speed", &Rotate::speed); }

void Rotate::Update() { transform().Rotate({0, 0, speed * Time::deltaTime()}); }

}  // namespace game
