// The bucket-head zombie's hit points: hits sound like metal while the bucket holds, like an
// ordinary zombie once hp has fallen to 270 or below. The animator takes the bucket off by "hp".
#pragma once

#include "zombies/zombie_healthy.h"

namespace game {
using namespace lg;

class BucketheadZombieHealthy : public ZombieHealthy {
  LG_COMPONENT(BucketheadZombieHealthy)
 public:
  static void Describe(TypeBuilder& t);

  // hp at or below which the bucket is gone
  static constexpr int BUCKET_GONE_HP = 270;

  const AudioClip* normalSound = nullptr;  // hit sound without the bucket

  // Looks at hp before the hit: the hit that knocks the bucket off still rings.
  void Damage(int val) override;
};

}  // namespace game
