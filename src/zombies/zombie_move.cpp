#include "zombies/zombie_move.h"

#include "audio/audio_manager.h"
#include "effects/tweens.h"
#include "platform/random.h"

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
  auto* tween = gameObject().AddComponent<MoveBy>();
  tween->offset = {0, upward ? 1.0f : -1.0f, 0};
  tween->time = kRowChangeTime;
  tween->Begin();

  GameObject* self = &gameObject();
  if (row >= 0 && row < GameModel::ROWS) GameModel::Remove(model->zombieList[row], self);
  row += upward ? -1 : 1;
  if (row >= 0 && row < GameModel::ROWS) model->zombieList[row].push_back(self);
  if (ZombieSpriteDisplay* d = display.get()) d->SetOrderByRow(row);
}

}  // namespace game
