/*
 * Polls the plant's hit points and writes them to the animator only when they differ from the last
 * value written.
 */
#include "plants/plant_hp_display.h"

#include "plants/plant_healthy.h"

namespace game {

LG_REGISTER_COMPONENT(PlantHpDisplay);

namespace {
int HpId() {  // looked up on first use, not during static set-up
  static const int id = Animator::StringToHash("hp");
  return id;
}
}  // namespace

void PlantHpDisplay::Describe(TypeBuilder&) {}

void PlantHpDisplay::Awake() {
  health = GetComponent<PlantHealthy>();
  animator = GetComponentInChildren<Animator>(true);
}

void PlantHpDisplay::Update() {
  const PlantHealthy* h = health.get();
  Animator* a = animator.get();
  // hasShown forces the first write, even when hp is 0 and so equals the initial shown.
  if (!h || !a || (hasShown && shown == h->hp)) return;
  shown = h->hp;
  hasShown = true;
  a->SetInteger(HpId(), shown);
}

}  // namespace game
