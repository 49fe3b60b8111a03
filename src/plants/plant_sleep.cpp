#include "plants/plant_sleep.h"

namespace game {

LG_REGISTER_COMPONENT(PlantSleep);

namespace {
int SleepingId() {  // looked up on first use, not during static set-up
  static const int id = Animator::StringToHash("isSleeping");
  return id;
}
}  // namespace

void PlantSleep::Describe(TypeBuilder& t) {
  t.field("stopBehaviour", &PlantSleep::stopBehaviour);
  t.method("AfterGrow", &PlantSleep::AfterGrow);
  t.method("Sleep", &PlantSleep::Sleep);
  t.method("WakeUp", &PlantSleep::WakeUp);
}

void PlantSleep::Awake() {
  model = &GameModel::GetInstance();
  if (GameObject* plant = transform().Find("plant")) animator = plant->GetComponent<Animator>();
}

void PlantSleep::AfterGrow() {
  if (!model->inDay) return;
  // At once for the components that got this message before it, so none of them works in
  // the frame it was planted; scheduled as well for those that get it after.
  Sleep();
  Invoke("Sleep", 0);
}

void PlantSleep::Sleep() {
  sleeping = true;
  if (Animator* a = animator.get()) a->SetBool(SleepingId(), true);
  EnableBehaviour(false);
}

void PlantSleep::WakeUp(float time) {
  sleeping = false;
  if (Animator* a = animator.get()) a->SetBool(SleepingId(), false);
  EnableBehaviour(true);
  CancelInvoke("Sleep");
  Invoke("Sleep", time);
}

void PlantSleep::EnableBehaviour(bool enabled) {
  for (const Ref<Component>& c : stopBehaviour)
    if (Component* comp = c.get()) comp->SetEnabled(enabled);
}

}  // namespace game
