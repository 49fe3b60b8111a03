#include "zombies/zombie_move.h"

#include "audio/audio_manager.h"
#include "effects/tweens.h"
#include "platform/core/random.h"
#include "zombies/zombie_attack.h"

namespace game {

LG_REGISTER_COMPONENT(ZombieMove);

namespace {
constexpr float kRowChangeTime = 0.5f;  // seconds for the one-row shift
}

void ZombieMove::Describe(TypeBuilder& t) {
  t.field("groanSound", &ZombieMove::groanSound);
  t.field("speed", &ZombieMove::speed);
  t.field("row", &ZombieMove::row);
  t.method("Groan", &ZombieMove::Groan);
  t.method("ChangeRow", &ZombieMove::ChangeRow);
}

void ZombieMove::Awake() {
  model = &GameModel::GetInstance();
  display = GetComponent<ZombieSpriteDisplay>();
  state = GetComponent<AbnormalState>();
  attack = GetComponent<ZombieAttack>();
  ScheduleGroan();
}

void ZombieMove::ScheduleGroan() { Invoke("Groan", Random::Range(5.0f, 10.0f)); }

void ZombieMove::Update() {
  const AbnormalState* s = state.get();
  float ratio = s ? s->ratio : 1.0f;
  transform().Translate({-(speed * Time::deltaTime() * ratio), 0, 0}, false);
}

void ZombieMove::Groan() {
  if (groanSound) AudioManager::GetInstance().PlaySound(groanSound, false);
  ScheduleGroan();
}

void ZombieMove::ChangeRow(bool upward) {
  const int to = row + (upward ? -1 : 1);
  // Off the lawn it would be in no list: nothing could see, hit or count it.
  if (to < 0 || to >= GameModel::ROWS) return;

  auto* tween = gameObject().AddComponent<MoveBy>();
  tween->offset = {0, upward ? 1.0f : -1.0f, 0};
  tween->time = kRowChangeTime;
  tween->Begin();

  // A zombie that has left the lists (dying) is not put back into one.
  GameObject* self = &gameObject();
  if (row >= 0 && row < GameModel::ROWS && GameModel::Remove(model->zombieList[row], self)) {
    model->zombieList[to].push_back(self);
  }
  row = to;
  if (ZombieSpriteDisplay* d = display.get()) d->SetOrderByRow(row);
  // The plant it was eating stays behind in the old row; it looks for the next one in the new.
  if (ZombieAttack* a = attack.get()) a->StopEating();
}

}  // namespace game
