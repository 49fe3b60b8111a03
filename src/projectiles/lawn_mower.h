// The last defence of one row: waits until a zombie of its row comes within `range` of its
// front, then drives right across the row, hitting with 10000 every zombie of the row that it
// reaches or drives past in a frame, and is destroyed once past x 5.6. Works once. Needs a
// SearchZombie on its object.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

class LawnMower : public Component {
  LG_COMPONENT(LawnMower)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* sound = nullptr;  // played once when it starts
  int row = 0;                       // the row it guards
  float speed = 0;                   // world units per second, set per mower

  void Awake() override;
  void Update() override;

  bool started() const { return startUp; }

 private:
  static constexpr int kHit = 10000;
  static constexpr float kGoneX = 5.6f;  // past the lawn's right edge

  Ref<SearchZombie> search;
  bool startUp = false;
  float range = 0.2f;  // reach in front of the mower
};

}  // namespace game
