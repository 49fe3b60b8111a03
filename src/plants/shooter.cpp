/*
 * Spawns a bullet from its template, then sets its lawn row and drawing order before handing it
 * back.
 */
#include "plants/shooter.h"

#include "platform/drawing/render.h"

namespace game {

GameObject* FireRowBullet(const Prefab* bullet, Vec3 at, int row) {
  if (!bullet) return nullptr;
  GameObject* go = Instantiate(bullet, at);
  if (auto* b = go->GetComponent<Bullet>()) b->SetRow(row);
  // Row 0 gives 1001, still below row 1's band at 2000.
  if (auto* sprite = go->GetComponentInChildren<SpriteRenderer>(true))
    sprite->sortingOrder = (row + 1) * 1000 + 1;
  return go;
}

}  // namespace game
