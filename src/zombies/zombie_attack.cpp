#include "zombies/zombie_attack.h"

#include "audio/audio_manager.h"
#include "plants/plant_healthy.h"
#include "zombies/zombie_move.h"

namespace game {

LG_REGISTER_COMPONENT(ZombieAttack);

namespace {
// Looked up on first use: the ids are made at run time, not during static set-up.
int IsAttackingId() {
  static const int id = Animator::StringToHash("isAttacking");
  return id;
}
}  // namespace

void ZombieAttack::Describe(TypeBuilder& t) {
  t.field("attackSound", &ZombieAttack::attackSound);
  t.field("atk", &ZombieAttack::atk);
  t.field("cd", &ZombieAttack::cd);
  t.field("range", &ZombieAttack::range);
  t.method("DoAttack", &ZombieAttack::DoAttack);
  t.method("StopAttack", &ZombieAttack::StopAttack);
}

void ZombieAttack::Awake() {
  if (GameObject* z = transform().Find("zombie")) animator = z->GetComponent<Animator>();
  audioSource = GetComponent<AudioSource>();
  model = &GameModel::GetInstance();
  move = GetComponent<ZombieMove>();
}

void ZombieAttack::Update() {
  ZombieMove* m = move.get();
  if (!m) return;
  if (!target) target = SearchPlant();
  if (target && m->enabled()) {
    m->SetEnabled(false);
    if (Animator* a = animator.get()) a->SetBool(IsAttackingId(), true);
    if (attackSound) {
      audioSource = AudioManager::GetInstance().PlaySound(attackSound, true, &gameObject());
    }
    Invoke("DoAttack", cd);
  } else if (!target && !m->enabled()) {
    WalkOn(*m);
  }
}

void ZombieAttack::WalkOn(ZombieMove& m) {
  m.SetEnabled(true);
  if (Animator* a = animator.get()) a->SetBool(IsAttackingId(), false);
  if (audioSource) AudioManager::GetInstance().StopSound(audioSource);
  CancelInvoke("DoAttack");
}

void ZombieAttack::StopEating() {
  const bool eating = target.get() != nullptr;
  target = nullptr;
  // Only a zombie that is still in the game walks on: a dying one keeps standing.
  ZombieMove* m = move.get();
  if (eating && m && !m->enabled() && enabled()) WalkOn(*m);
}

void ZombieAttack::DoAttack() {
  // A shell planted over the plant being eaten takes the bites from then on.
  if (target && !InRow(target.get())) {
    if (GameObject* cover = SearchPlant()) target = cover;
  }
  if (GameObject* plant = target.get()) {
    if (auto* healthy = plant->GetComponent<PlantHealthy>()) healthy->Damage(atk);
  }
  Invoke("DoAttack", cd);
}

void ZombieAttack::StopAttack() {
  if (audioSource) AudioManager::GetInstance().StopSound(audioSource);
  CancelInvoke("DoAttack");
  SetEnabled(false);
}

bool ZombieAttack::InRow(const GameObject* plant) const {
  const ZombieMove* m = move.get();
  if (!m || m->row < 0 || m->row >= GameModel::ROWS) return true;
  for (const auto& cell : model->map[m->row]) {
    if (cell.get() == plant) return true;
  }
  return false;
}

GameObject* ZombieAttack::SearchPlant() const {
  const ZombieMove* m = move.get();
  if (!m || m->row < 0 || m->row >= GameModel::ROWS) return nullptr;
  const float x = transform().position().x;
  // Distances first, in one tight pass over the row: most walking frames find no plant within
  // reach, and the component lookup is the costly test. The candidates keep the cells' order.
  struct Near {
    GameObject* plant;
    float d;
  };
  Near near[GameModel::COLS];
  size_t n = 0;
  const float reach = range;
  const HandleTable objects;
  for (const auto& cell : model->map[static_cast<size_t>(m->row)]) {
    GameObject* plant = cell.get(objects);
    if (!plant) continue;
    const float d = x - plant->transform().position().x;
    if (d >= 0 && d <= reach) near[n++] = {plant, d};  // not behind the zombie, within range
  }
  float best = 100000;
  GameObject* result = nullptr;
  for (size_t i = 0; i < n; ++i) {
    if (near[i].d < best && near[i].plant->GetComponent<PlantHealthy>()) {
      result = near[i].plant;
      best = near[i].d;
    }
  }
  return result;
}
}  // namespace game
