#include "plants/plant_healthy.h"

#include "plants/pumpkin_grow.h"
#include "platform/core/random.h"
#include "zombies/zombie_healthy.h"
#include "zombies/zombie_move.h"

namespace game {

LG_REGISTER_COMPONENT(PlantHealthy);
LG_REGISTER_COMPONENT(CrackPlantHealthy);
LG_REGISTER_COMPONENT(GarlicHealthy);
LG_REGISTER_COMPONENT(HypnoShroomHealthy);

namespace {
constexpr float kFrontReach = 0.8f;  // one cell's width in front of the plant
int HpId() {                         // looked up on first use, not during static set-up
  static const int id = Animator::StringToHash("hp");
  return id;
}
}  // namespace

void PlantHealthy::Describe(TypeBuilder& t) {
  t.field("hp", &PlantHealthy::hp);
  t.method("Damage", &PlantHealthy::Damage);
  t.method("Die", &PlantHealthy::Die);
}

void PlantHealthy::Awake() {
  animator = GetComponentInChildren<Animator>(true);
  model = &GameModel::GetInstance();
  grow = GetComponent<PlantGrow>();
}

bool PlantHealthy::TakeHit(int val) {
  hp -= val;
  if (hp >= 0) return false;
  Die();
  return true;
}

void PlantHealthy::Damage(int val) { TakeHit(val); }

void PlantHealthy::Die() {
  // A plant that never reached the grid (a preview, a one-shot effect) has no cell to empty.
  if (PlantGrow* g = grow.get(); g && PlantGrow::OnGrid(g->row, g->col)) {
    Ref<GameObject>& cell = model->map[g->row][g->col];
    // A plant inside a pumpkin (a one-shot plant that has acted) leaves the shell standing in
    // its cell; emptying the cell would leave the shell drawn but out of the zombies' reach.
    GameObject* there = cell.get();
    auto* pumpkin = there ? there->GetComponent<PumpkinGrow>() : nullptr;
    if (pumpkin && pumpkin != g && pumpkin->innerPlant.get() == &gameObject())
      pumpkin->innerPlant = nullptr;
    else
      cell = nullptr;
  }
  Destroy(&gameObject());
}

// ---- CrackPlantHealthy ---------------------------------------------------------------------

void CrackPlantHealthy::Describe(TypeBuilder& t) {
  PlantHealthy::Describe(t);
  t.method("AfterGrow", &CrackPlantHealthy::AfterGrow);
}

void CrackPlantHealthy::Damage(int val) {
  TakeHit(val);
  if (Animator* a = animator.get()) a->SetInteger(HpId(), hp);  // negative after death too
}

// ---- GarlicHealthy -------------------------------------------------------------------------

void GarlicHealthy::Describe(TypeBuilder& t) {
  PlantHealthy::Describe(t);
  t.method("AfterGrow", &GarlicHealthy::AfterGrow);
}

void GarlicHealthy::Awake() {
  PlantHealthy::Awake();
  search = GetComponent<SearchZombie>();
}

void GarlicHealthy::Damage(int val) {
  TakeHit(val);
  PlantGrow* g = grow.get();
  SearchZombie* s = search.get();
  if (!g || !s || g->row < 0 || g->row >= GameModel::ROWS) return;
  GameObject* zombie = s->SearchClosetZombie(g->row, 0, kFrontReach);
  if (!zombie) return;
  bool upward;
  if (g->row == 0)
    upward = false;
  else if (g->row == GameModel::ROWS - 1)
    upward = true;
  else
    upward = Random::value() < 0.5f;
  if (auto* move = zombie->GetComponent<ZombieMove>()) move->ChangeRow(upward);
}

// ---- HypnoShroomHealthy --------------------------------------------------------------------

void HypnoShroomHealthy::Describe(TypeBuilder& t) {
  PlantHealthy::Describe(t);
  t.method("AfterGrow", &HypnoShroomHealthy::AfterGrow);
}

void HypnoShroomHealthy::Awake() {
  PlantHealthy::Awake();
  search = GetComponent<SearchZombie>();
}

void HypnoShroomHealthy::Die() {
  PlantHealthy::Die();
  // Two bites in one frame run Die twice; only the first may blow up a zombie, or the second
  // run would take the next zombie in line.
  if (struck) return;
  struck = true;
  // Switched off by its sleep: a sleeping hypno-shroom is just eaten.
  if (!enabled()) return;
  PlantGrow* g = grow.get();
  SearchZombie* s = search.get();
  if (!g || !s || g->row < 0 || g->row >= GameModel::ROWS) return;
  if (GameObject* zombie = s->SearchClosetZombie(g->row, 0, kFrontReach)) {
    if (auto* healthy = zombie->GetComponent<ZombieHealthy>()) healthy->BoomDie();
  }
}

}  // namespace game
