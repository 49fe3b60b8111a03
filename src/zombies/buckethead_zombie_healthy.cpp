/*
 * Swaps in the plain hit sound before handing the hit to ZombieHealthy::Damage, which plays
 * whatever damageSound holds by then.
 */
#include "zombies/buckethead_zombie_healthy.h"

namespace game {

LG_REGISTER_COMPONENT(BucketheadZombieHealthy);

void BucketheadZombieHealthy::Describe(TypeBuilder& t) {
  ZombieHealthy::Describe(t);
  t.field("normalSound", &BucketheadZombieHealthy::normalSound);
}

void BucketheadZombieHealthy::Damage(int val) {
  if (hp <= BUCKET_GONE_HP && damageSound != normalSound) damageSound = normalSound;
  ZombieHealthy::Damage(val);
}

}  // namespace game
