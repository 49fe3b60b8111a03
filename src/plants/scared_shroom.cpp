#include "plants/scared_shroom.h"

namespace game {

LG_REGISTER_COMPONENT(ScaredShroom);

namespace {
int CryingId() {  // looked up on first use, not during static set-up
  static const int id = Animator::StringToHash("isCrying");
  return id;
}
}  // namespace

void ScaredShroom::Describe(TypeBuilder& t) {
  t.field("scaredRange", &ScaredShroom::scaredRange);
  t.field("recoverTime", &ScaredShroom::recoverTime);
  t.method("AfterGrow", &ScaredShroom::AfterGrow);
  t.method("Recover", &ScaredShroom::Recover);
}

void ScaredShroom::Awake() {
  if (GameObject* plant = transform().Find("plant")) animator = plant->GetComponent<Animator>();
  search = GetComponent<SearchZombie>();
  shoot = GetComponent<PlantShoot>();
  SetEnabled(false);
}

void ScaredShroom::Update() {
  SearchZombie* s = search.get();
  if (!s) return;
  if (s->IsZombieInRange(scaredRange)) {
    if (recoverDue) {
      CancelInvoke("Recover");
      recoverDue = false;
    }
    if (!isCrying) {
      isCrying = true;
      ShowCrying();
    }
  } else if (isCrying && !recoverDue) {
    Invoke("Recover", recoverTime);
    recoverDue = true;
  }
  // A sleep that ends while it hides switches its shooting back on with the rest of it.
  if (PlantShoot* p = shoot.get(); p && isCrying && p->enabled()) p->SetEnabled(false);
}

void ScaredShroom::Recover() {
  recoverDue = false;
  isCrying = false;
  ShowCrying();
  // Asleep (switched off) it stays quiet: waking switches the shooting back on.
  if (PlantShoot* p = shoot.get(); p && enabled()) p->SetEnabled(true);
}

void ScaredShroom::ShowCrying() {
  if (Animator* a = animator.get()) a->SetBool(CryingId(), isCrying);
}

}  // namespace game
