/*
 * Gives the ways a zombie can end one common path. Damage and BoomDie go through Die, which calls
 * Leave and delays the destruction, while Eat calls Leave and destroys without delay. Leave does
 * what must happen at once in either case: it sets the dead flag, empties the zombie's place in
 * its row list and stops its components.
 */
#include "zombies/zombie_healthy.h"

#include "audio/audio_manager.h"
#include "zombies/zombie_attack.h"
#include "zombies/zombie_move.h"

namespace game {

LG_REGISTER_COMPONENT(ZombieHealthy);

namespace {
constexpr float kBlinkTime = 0.15f;  // the hit flash: alpha down and back up
constexpr float kBodyTime = 2;       // seconds the body stays for the death animation
// Looked up on first use: the ids are made at run time, not during static set-up.
int HpId() {
  static const int id = Animator::StringToHash("hp");
  return id;
}
int BoomDieId() {
  static const int id = Animator::StringToHash("boomDie");
  return id;
}
}  // namespace

void ZombieHealthy::Describe(TypeBuilder& t) {
  t.field("damageSound", &ZombieHealthy::damageSound);
  t.field("hp", &ZombieHealthy::hp);
  t.method("Damage", &ZombieHealthy::Damage);
  t.method("FrontShot", &ZombieHealthy::FrontShot);
  t.method("BoomDie", &ZombieHealthy::BoomDie);
  t.method("Eat", &ZombieHealthy::Eat);
}

void ZombieHealthy::Awake() {
  if (GameObject* z = transform().Find("zombie")) {
    animator = z->GetComponent<Animator>();
    blink = z->GetComponent<Blink>();
  }
}

void ZombieHealthy::Damage(int val) {
  if (hp <= 0) return;
  if (damageSound) AudioManager::GetInstance().PlaySound(damageSound, false);
  hp -= val;
  // Sent unclamped and before Die, so the animator can receive a negative number: 30 left and a
  // hit of 50 gives -20.
  if (Animator* a = animator.get()) a->SetInteger(HpId(), hp);
  if (Blink* b = blink.get()) b->Begin(kBlinkTime);
  if (hp <= 0) Die();
}

void ZombieHealthy::BoomDie() {
  if (hp <= 0) return;
  if (Animator* a = animator.get()) a->SetTrigger(BoomDieId());
  Die();
}

void ZombieHealthy::Leave() {
  dead = true;
  GameObject* self = &gameObject();
  if (auto* move = self->GetComponentInChildren<ZombieMove>(true)) {
    // The row is an index into zombieList, so one outside the grid has to be skipped.
    if (move->row >= 0 && move->row < GameModel::ROWS)
      GameModel::Remove(GameModel::GetInstance().zombieList[move->row], self);
    move->SetEnabled(false);
  }
  // Stopping ZombieMove is not enough: with no target, ZombieAttack::Update would switch it back
  // on and the dead zombie would walk.
  if (auto* attack = self->GetComponentInChildren<ZombieAttack>(true)) attack->StopAttack();
}

void ZombieHealthy::Die() {
  Leave();
  Destroy(&gameObject(), kBodyTime);
}

void ZombieHealthy::Eat() {
  Leave();
  Destroy(&gameObject());
}

}  // namespace game
