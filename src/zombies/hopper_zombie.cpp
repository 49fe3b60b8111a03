#include "zombies/hopper_zombie.h"

#include "audio/audio_manager.h"
#include "platform/core/random.h"

namespace game {

LG_REGISTER_COMPONENT(HopperZombieMove);

namespace {
int HopId() {  // looked up on first use, not during static set-up
  static const int id = Animator::StringToHash("hop");
  return id;
}
}  // namespace

void HopperZombieMove::Describe(TypeBuilder& t) {
  ZombieMove::Describe(t);
  t.field("hopSound", &HopperZombieMove::hopSound);
  t.field("hopMin", &HopperZombieMove::hopMin);
  t.field("hopMax", &HopperZombieMove::hopMax);
}

void HopperZombieMove::Awake() {
  ZombieMove::Awake();
  if (GameObject* z = transform().Find("zombie")) animator = z->GetComponent<Animator>();
}

// Drawn on the first frame, so that the clock follows whatever set the fields after creation.
void HopperZombieMove::Start() { _untilHop = Random::Range(hopMin, hopMax); }

void HopperZombieMove::Update() {
  ZombieMove::Update();
  const AbnormalState* s = state.get();
  _untilHop -= Time::deltaTime() * (s ? s->ratio : 1.0f);
  if (_untilHop <= 0) Hop();
}

void HopperZombieMove::Hop() {
  _untilHop = Random::Range(hopMin, hopMax);
  bool upward = Random::Range(0, 2) == 0;
  if (row <= 0) upward = false;
  if (row >= GameModel::ROWS - 1) upward = true;
  if (Animator* a = animator.get()) a->SetTrigger(HopId());
  if (hopSound) AudioManager::GetInstance().PlaySound(hopSound, false);
  ChangeRow(upward);
}

}  // namespace game
