#include "zombies/pole_zombie.h"

#include "plants/pumpkin_grow.h"

namespace game {

LG_REGISTER_COMPONENT(PoleZombieMove);
LG_REGISTER_COMPONENT(JumpAction);

namespace {
int JumpId() {
  static const int id = Animator::StringToHash("jump");
  return id;
}
int GiveUpId() {
  static const int id = Animator::StringToHash("giveUp");
  return id;
}
GameObject* RootOf(Animator& animator) { return animator.transform().parent(); }
// A pumpkin shell over a tall wall still stops the vault: the wall is what the pole meets.
bool Unvaultable(GameObject& plant) {
  if (plant.CompareTag("UnableJump")) return true;
  const PumpkinGrow* shell = plant.GetComponent<PumpkinGrow>();
  const GameObject* inner = shell ? shell->innerPlant.get() : nullptr;
  return inner && inner->CompareTag("UnableJump");
}
}  // namespace

void PoleZombieMove::Describe(TypeBuilder& t) {
  ZombieMove::Describe(t);
  t.field("walkSpeed", &PoleZombieMove::walkSpeed);
}

void PoleZombieMove::Awake() {
  ZombieMove::Awake();
  if (GameObject* z = transform().Find("zombie")) animator = z->GetComponent<Animator>();
  // It runs past nothing and eats nothing until it has met its first plant.
  if (ZombieAttack* a = attack.get()) a->SetEnabled(false);
}

void PoleZombieMove::Update() {
  ZombieMove::Update();
  if (hasJumped) return;
  ZombieAttack* a = attack.get();
  if (!a) return;
  GameObject* plant = a->SearchPlant();
  if (!plant) return;
  Animator* anim = animator.get();
  if (Unvaultable(*plant)) {
    if (anim) anim->SetTrigger(GiveUpId());
    a->SetEnabled(true);
  } else if (anim) {
    anim->SetTrigger(JumpId());
  }
  hasJumped = true;
  speed = walkSpeed;
}

void JumpAction::Describe(TypeBuilder&) {}

void JumpAction::OnStateEnter(Animator& animator) {
  if (GameObject* root = RootOf(animator))
    root->transform().Translate({-VAULT_LENGTH, 0, 0}, false);
}

void JumpAction::OnStateExit(Animator& animator) {
  GameObject* root = RootOf(animator);
  if (!root) return;
  auto* move = root->GetComponent<ZombieMove>();
  // A zombie killed in mid-air has left its row list; it must not come back to eat.
  if (!move || move->row < 0 || move->row >= GameModel::ROWS ||
      !GameModel::Contains(GameModel::GetInstance().zombieList[move->row], root))
    return;
  if (auto* attack = root->GetComponent<ZombieAttack>()) attack->SetEnabled(true);
}

}  // namespace game
