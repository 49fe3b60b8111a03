/*
 * Folds the slow and freeze flags into one tint, one walking ratio and one animator speed.
 * SpeedDown and FreezeUp set their bit, let UpdateAction recompute the results from the bits, then
 * schedule the matching Remove method, which clears the bit and recomputes again. Since no earlier
 * value is saved and restored, the two conditions may overlap and end in either order.
 */
#include "zombies/abnormal_state.h"

#include "platform/drawing/render.h"

namespace game {

LG_REGISTER_COMPONENT(AbnormalState);

namespace {
constexpr Color kChill{0.5f, 0.5f, 1, 1};  // the tint of a slowed or frozen zombie
}

void AbnormalState::Describe(TypeBuilder& t) {
  t.field("icetrap", &AbnormalState::icetrap);
  t.field("ratio", &AbnormalState::ratio);
  t.method("FreezeUp", &AbnormalState::FreezeUp);
  t.method("RemoveSpeedDown", &AbnormalState::RemoveSpeedDown);
  t.method("RemoveFreezeUp", &AbnormalState::RemoveFreezeUp);
}

void AbnormalState::Awake() {
  display = GetComponent<ZombieSpriteDisplay>();
  if (GameObject* z = transform().Find("zombie")) animator = z->GetComponent<Animator>();
  state = 0;
}

void AbnormalState::SpeedDown(float time, float val) {
  speedDownRatio = val;
  state |= SPEED_DOWN;
  UpdateAction();
  // A call left pending would end the new slow early: slowed for 5 s and again 3 s later for 5 s,
  // the zombie must recover at second 8, not 5.
  if (IsInvoking("RemoveSpeedDown")) CancelInvoke("RemoveSpeedDown");
  Invoke("RemoveSpeedDown", time);
}

void AbnormalState::FreezeUp(float time) {
  state |= FREEZE_UP;
  UpdateAction();
  if (icetrap) {
    // A separate object: it stays where the zombie was frozen and lasts its own `time`.
    GameObject* ice = Instantiate(icetrap, transform().position());
    ZombieSpriteDisplay* d = display.get();
    SpriteRenderer* zombieSprite = d ? d->zombieSprite() : nullptr;
    if (auto* r = ice->GetComponentInChildren<SpriteRenderer>(true); r && zombieSprite)
      r->sortingOrder = zombieSprite->sortingOrder + 1;
    Destroy(ice, time);
  }
  if (IsInvoking("RemoveFreezeUp")) CancelInvoke("RemoveFreezeUp");
  Invoke("RemoveFreezeUp", time);
}

void AbnormalState::RemoveSpeedDown() {
  state &= ~SPEED_DOWN;
  UpdateAction();
}

void AbnormalState::RemoveFreezeUp() {
  state &= ~FREEZE_UP;
  UpdateAction();
}

void AbnormalState::UpdateAction() {
  Color tint = Color::White();
  float newRatio = 1;
  // With both bits set (state 5) the ratio is 0; if the freeze ends first, state is 1 and the
  // stored slow factor applies.
  if (state & FREEZE_UP) {
    tint = kChill;
    newRatio = 0;
  } else if (state & SPEED_DOWN) {
    tint = kChill;
    newRatio = speedDownRatio;
  }
  if (ZombieSpriteDisplay* d = display.get()) d->SetColor(tint.r, tint.g, tint.b);
  ratio = newRatio;
  if (Animator* a = animator.get()) a->speed = newRatio;
}

}  // namespace game
