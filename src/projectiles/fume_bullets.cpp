/*
 * Both fumes do their work in Start: the SearchZombie fetched in Awake returns the zombies
 * covered, DamageAll hits each one still there, and a delayed Destroy removes the object. Neither
 * has an Update, so nothing is hurt later.
 */
#include "projectiles/fume_bullets.h"

#include "zombies/zombie_healthy.h"

namespace game {

LG_REGISTER_COMPONENT(FumeShroomBullet);
LG_REGISTER_COMPONENT(GloomShroomBullet);

namespace {
// A snapshot: each kill takes its zombie out of the live row list.
void DamageAll(const std::vector<Ref<GameObject>>& zombies, int atk) {
  for (const Ref<GameObject>& z : zombies) {
    // A reference in the snapshot can have gone empty by its turn, so each is looked up again.
    if (GameObject* go = z.get()) {
      if (auto* healthy = go->GetComponent<ZombieHealthy>()) healthy->Damage(atk);
    }
  }
}
}  // namespace

void FumeShroomBullet::Describe(TypeBuilder& t) {
  t.field("atk", &FumeShroomBullet::atk);
  t.field("attackLength", &FumeShroomBullet::attackLength);
  t.field("destroyTime", &FumeShroomBullet::destroyTime);
  t.field("row", &FumeShroomBullet::row);
}

void FumeShroomBullet::Awake() { search = GetComponent<SearchZombie>(); }

// Start runs in the first frame, after the fume-shroom has written `row`.
void FumeShroomBullet::Start() {
  // The band is centred on the fume: an attackLength of 4 covers dx from -2 to 2, both ends
  // included.
  if (SearchZombie* s = search.get())
    DamageAll(s->SearchZombiesInRange(row, -attackLength / 2, attackLength / 2), atk);
  Destroy(&gameObject(), destroyTime);
}

void GloomShroomBullet::Describe(TypeBuilder& t) {
  t.field("atk", &GloomShroomBullet::atk);
  t.field("attackRadius", &GloomShroomBullet::attackRadius);
  t.field("destroyTime", &GloomShroomBullet::destroyTime);
}

void GloomShroomBullet::Awake() { search = GetComponent<SearchZombie>(); }

void GloomShroomBullet::Start() {
  if (SearchZombie* s = search.get()) DamageAll(s->SearchZombiesInRange(attackRadius), atk);
  Destroy(&gameObject(), destroyTime);
}

}  // namespace game
