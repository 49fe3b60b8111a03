/*
 * Turns a random paper loss into a lasting change of speed and bite rate. Damage lets the base
 * class take the hit, then draws and fires the trigger; the animator later runs LostPaperAction,
 * which writes to the move and attack components. The hook finds them through the parent of the
 * animator's object, so it does nothing if there is none.
 */
#include "zombies/paper_zombie.h"

#include "audio/audio_manager.h"
#include "platform/core/random.h"

namespace game {

LG_REGISTER_COMPONENT(PaperZombieHealthy);
LG_REGISTER_COMPONENT(PaperZombieMove);
LG_REGISTER_COMPONENT(PaperZombieAttack);
LG_REGISTER_COMPONENT(LostPaperAction);

namespace {
int LostPaperId() {
  static const int id = Animator::StringToHash("lostPaper");
  return id;
}
GameObject* RootOf(Animator& animator) { return animator.transform().parent(); }
}  // namespace

void PaperZombieHealthy::Describe(TypeBuilder& t) {
  ZombieHealthy::Describe(t);
  t.field("paperRip", &PaperZombieHealthy::paperRip);
  t.field("lostPaperRate", &PaperZombieHealthy::lostPaperRate);
}

void PaperZombieHealthy::Damage(int val) {
  ZombieHealthy::Damage(val);
  if (hasLostPaper) return;
  // A draw below the rate tears the paper: at 20, a 19 does and a 20 does not.
  if (Random::Range(0, 100) >= lostPaperRate) return;
  // Ends the draws for good, so the trigger and the rip come at most once per zombie.
  hasLostPaper = true;
  if (Animator* a = animator.get()) a->SetTrigger(LostPaperId());
  PlayOneShot(paperRip);
}

void PaperZombieMove::Describe(TypeBuilder& t) {
  ZombieMove::Describe(t);
  t.field("angrySpeed", &PaperZombieMove::angrySpeed);
}

void PaperZombieAttack::Describe(TypeBuilder& t) {
  ZombieAttack::Describe(t);
  t.field("angryCd", &PaperZombieAttack::angryCd);
}

void LostPaperAction::Describe(TypeBuilder& t) {
  t.field("angrySound", &LostPaperAction::angrySound);
}

void LostPaperAction::OnStateEnter(Animator& animator) {
  GameObject* root = RootOf(animator);
  if (!root) return;
  if (auto* move = root->GetComponent<PaperZombieMove>()) move->speed = 0;
}

void LostPaperAction::OnStateExit(Animator& animator) {
  GameObject* root = RootOf(animator);
  if (!root) return;
  // Killed mid-tear it leaves the state for its death: no roar, no angry walk.
  if (auto* healthy = root->GetComponent<ZombieHealthy>(); healthy && healthy->IsDead()) return;
  // Replaces the 0 set on entry; the speed from before the tear is not kept anywhere.
  if (auto* move = root->GetComponent<PaperZombieMove>()) move->speed = move->angrySpeed;
  if (auto* attack = root->GetComponent<PaperZombieAttack>()) attack->cd = attack->angryCd;
  PlayOneShot(angrySound);
}

}  // namespace game
