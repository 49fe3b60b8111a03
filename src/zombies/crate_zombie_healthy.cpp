/*
 * Puts a second pool of hit points in front of the body for face-on shots. While the crate holds,
 * FrontShot lowers crateHp and leaves hp alone; afterwards it hands the shot to the inherited
 * Damage.
 */
#include "zombies/crate_zombie_healthy.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "zombies/zombie_move.h"

namespace game {

LG_REGISTER_COMPONENT(CrateZombieHealthy);

namespace {
constexpr float kBlinkTime = 0.15f;  // the hit flash, as on the body
int CrateId() {                      // looked up on first use, not during static set-up
  static const int id = Animator::StringToHash("crate");
  return id;
}
}  // namespace

void CrateZombieHealthy::Describe(TypeBuilder& t) {
  ZombieHealthy::Describe(t);
  t.field("crateSound", &CrateZombieHealthy::crateSound);
  t.field("breakSound", &CrateZombieHealthy::breakSound);
  t.field("crateHp", &CrateZombieHealthy::crateHp);
  t.field("plainSpeed", &CrateZombieHealthy::plainSpeed);
}

void CrateZombieHealthy::FrontShot(int val) {
  if (hp <= 0) return;
  if (!HasCrate()) {
    Damage(val);
    return;
  }
  AudioManager& audio = AudioManager::GetInstance();
  if (crateSound) audio.PlaySound(crateSound, false);
  crateHp -= val;
  // Clamped so that the animator gets exactly 0 on the breaking shot: with 20 left, a shot of 50
  // makes crateHp -30 but sends 0.
  if (Animator* a = animator.get()) a->SetInteger(CrateId(), std::max(crateHp, 0));
  if (Blink* b = blink.get()) b->Begin(kBlinkTime);
  // Passed once only, by the breaking shot; later ones turn off to Damage above.
  if (HasCrate()) return;
  if (breakSound) audio.PlaySound(breakSound, false);
  if (auto* move = GetComponent<ZombieMove>(); move && plainSpeed > 0) move->speed = plainSpeed;
}

}  // namespace game
