/*
 * Scans the bullets of its row each frame and swaps those just to the left for another prefab.
 * Update picks the matches by distance and tag; Replace builds the new bullet from the old one's
 * state, then ends the old one. Awake disables the component, so nothing is swapped until
 * AfterGrow.
 */
#include "plants/torchwood.h"

#include "platform/drawing/render.h"
#include "projectiles/bullet.h"

namespace game {

LG_REGISTER_COMPONENT(Torchwood);

void Torchwood::Describe(TypeBuilder& t) {
  t.field("peaBullet", &Torchwood::peaBullet);
  t.field("fireBullet", &Torchwood::fireBullet);
  t.field("range", &Torchwood::range);
  t.method("AfterGrow", &Torchwood::AfterGrow);
}

void Torchwood::Awake() {
  model = &GameModel::GetInstance();
  grow = GetComponent<PlantGrow>();
  SetEnabled(false);
}

void Torchwood::Update() {
  PlantGrow* g = grow.get();
  if (!g || g->row < 0 || g->row >= GameModel::ROWS) return;
  // A copy: each replacement enters the live list and each old pea leaves it.
  const auto& live = model->bulletList[static_cast<size_t>(g->row)];
  walk.assign(live.begin(), live.end());
  const float x = transform().position().x;
  for (const Ref<GameObject>& ref : walk) {
    GameObject* go = ref.get();
    if (!go || go->IsDestroying()) continue;
    const float d = x - go->transform().position().x;
    // With the torchwood at x 2 and range 0.5, a pea at 1.6 gives 0.4 and is caught; one at 2
    // gives 0 and passes.
    if (d <= 0 || d > range) continue;
    if (go->CompareTag("PeaBullet")) {
      Replace(*go, fireBullet, x);
    } else if (go->CompareTag("SnowBullet")) {
      Replace(*go, peaBullet, x);
    }
  }
  walk.clear();
}

void Torchwood::Replace(GameObject& old, const Prefab* with, float x) {
  auto* oldBullet = old.GetComponent<Bullet>();
  // Checked before anything is made, so a pea that has already ended yields no replacement.
  if (!with || !oldBullet || oldBullet->ended()) return;
  Vec3 at = old.transform().position();
  at.x = x;
  GameObject* made = Instantiate(with, at);
  if (auto* b = made->GetComponent<Bullet>()) {
    b->SetRow(oldBullet->row());
    if (!oldBullet->rightward) b->Reverse();
  }
  auto* from = old.GetComponent<SpriteRenderer>();
  auto* to = made->GetComponent<SpriteRenderer>();
  if (from && to) to->sortingOrder = from->sortingOrder;
  oldBullet->DoDestroy();
}

}  // namespace game
