/*
 * Looks for a target in up to three rows and answers with one salvo under a single cooldown.
 * Update checks the grow and search references before calling Shoot, which relies on grow being
 * present.
 */
#include "plants/threepeater.h"

#include "audio/audio_manager.h"
#include "core/game_model.h"
#include "effects/tweens.h"
#include "plants/shooter.h"

namespace game {

LG_REGISTER_COMPONENT(Threepeater);

namespace {
constexpr float kGlideTime = 0.2f;  // the outer peas reach their rows in this time
}  // namespace

void Threepeater::Describe(TypeBuilder& t) {
  t.field("bullet", &Threepeater::bullet);
  t.field("bulletOffset", &Threepeater::bulletOffset);
  t.field("cd", &Threepeater::cd);
  t.field("range", &Threepeater::range);
  t.field("shootSound", &Threepeater::shootSound);
  t.method("AfterGrow", &Threepeater::AfterGrow);
}

void Threepeater::Awake() {
  grow = GetComponent<PlantGrow>();
  search = GetComponent<SearchZombie>();
  SetEnabled(false);
}

void Threepeater::Update() {
  if (!CooledDown(cdTime)) return;
  PlantGrow* g = grow.get();
  SearchZombie* s = search.get();
  if (!g || !s) return;
  // Own row first, then the row above, then the row below; only rows on the lawn.
  bool any = false;
  // One hit is enough, so the loop stops at the first row with a zombie. For a plant in row 0 the
  // row above is -1 and is skipped.
  for (int r : {g->row, g->row - 1, g->row + 1}) {
    if (r < 0 || r >= GameModel::ROWS) continue;
    if (s->IsZombieInRange(r, 0, range)) {
      any = true;
      break;
    }
  }
  if (!any) return;
  PlayOneShot(shootSound);
  Shoot();
  cdTime = cd;
}

void Threepeater::Shoot() {
  const Vec3 at = transform().position() + bulletOffset;
  for (int i = 0; i < 3; ++i) {
    // For a plant in row 2, i = 0, 1, 2 gives rows 1, 2 and 3. The middle pea needs no glide, as
    // it already flies at its row's height.
    GameObject* go = FireRowBullet(bullet, at, grow->row + i - 1);
    if (!go || i == 1) continue;
    auto* glide = go->AddComponent<MoveBy>();
    glide->offset = {0, i == 0 ? 1.f : -1.f, 0};
    glide->time = kGlideTime;
    glide->Begin();
  }
}

}  // namespace game
