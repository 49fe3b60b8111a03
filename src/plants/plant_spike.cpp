/*
 * Hurts every zombie within range on either side in one strike, then rests for cd. Each strike
 * uses up attackCount, and when that runs out the plant clears its own cell and destroys itself.
 */
#include "plants/plant_spike.h"

#include "audio/audio_manager.h"
#include "plants/shooter.h"
#include "zombies/zombie_healthy.h"

namespace game {

LG_REGISTER_COMPONENT(PlantSpike);

void PlantSpike::Describe(TypeBuilder& t) {
  t.field("atk", &PlantSpike::atk);
  t.field("attackCount", &PlantSpike::attackCount);
  t.field("cd", &PlantSpike::cd);
  t.field("range", &PlantSpike::range);
  t.field("attackSound", &PlantSpike::attackSound);
  t.method("AfterGrow", &PlantSpike::AfterGrow);
}

void PlantSpike::Awake() {
  model = &GameModel::GetInstance();
  grow = GetComponent<PlantGrow>();
  search = GetComponent<SearchZombie>();
  SetEnabled(false);
}

void PlantSpike::Update() {
  // A cdTime of exactly 0 still costs one update before the next search.
  if (cdTime >= 0) {
    cdTime -= Time::deltaTime();
    return;
  }
  PlantGrow* g = grow.get();
  SearchZombie* s = search.get();
  if (!g || !s || attackCount <= 0) return;
  // A snapshot: a kill takes its zombie out of the live row list.
  const auto zombies = s->SearchZombiesInRange(g->row, -range, range);
  if (zombies.empty()) return;
  PlayOneShot(attackSound);
  for (const Ref<GameObject>& z : zombies) {
    if (GameObject* go = z.get()) {
      if (auto* healthy = go->GetComponent<ZombieHealthy>()) healthy->Damage(atk);
    }
    // Counts zombies, not strikes: from 5, two strikes on three zombies leave 2 and then -1, hence
    // the <= 0 test below.
    --attackCount;
  }
  cdTime = cd;
  if (attackCount <= 0) {
    if (g->row >= 0 && g->col >= 0) {
      Ref<GameObject>& cell = model->map[static_cast<size_t>(g->row)][static_cast<size_t>(g->col)];
      // The cell is emptied only if it holds this very object, so another occupant stays
      // registered.
      if (cell.get() == &gameObject()) cell = nullptr;
    }
    Destroy(&gameObject());
  }
}

}  // namespace game
