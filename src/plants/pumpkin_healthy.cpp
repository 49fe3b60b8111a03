#include "plants/pumpkin_healthy.h"

#include "plants/pumpkin_grow.h"

namespace game {

LG_REGISTER_COMPONENT(PumpkinHealthy);

namespace {
int HpId() {  // looked up on first use, not during static set-up
  static const int id = Animator::StringToHash("hp");
  return id;
}
Animator* AnimatorOn(Transform& t, const char* child) {
  GameObject* go = t.Find(child);
  return go ? go->GetComponent<Animator>() : nullptr;
}
}  // namespace

void PumpkinHealthy::Describe(TypeBuilder& t) { PlantHealthy::Describe(t); }

void PumpkinHealthy::Awake() {
  model = &GameModel::GetInstance();
  frontAnimator = AnimatorOn(transform(), "front");
  backAnimator = AnimatorOn(transform(), "back");
  pumpkinGrow = GetComponent<PumpkinGrow>();
  grow = pumpkinGrow.get();
}

void PumpkinHealthy::Damage(int val) {
  TakeHit(val);
  // Negative after the killing bite too, like the cracked plants.
  if (Animator* a = frontAnimator.get()) a->SetInteger(HpId(), hp);
  if (Animator* a = backAnimator.get()) a->SetInteger(HpId(), hp);
}

void PumpkinHealthy::Die() {
  if (PumpkinGrow* g = pumpkinGrow.get(); g && PlantGrow::OnGrid(g->row, g->col)) {
    Ref<GameObject>& cell = model->map[g->row][g->col];
    // A second death in the same frame finds the cell handed over already and leaves it.
    if (cell.get() == &gameObject()) cell = g->innerPlant.get();
  }
  Destroy(&gameObject());
}

}  // namespace game
