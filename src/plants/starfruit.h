// Fires five stars in five fixed directions when a zombie of any row is within a straight-line
// `range`. The stars keep their template's drawing order and belong to no row. Disabled until
// "AfterGrow". Needs a SearchZombie on its object.
#pragma once

#include <array>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

class Starfruit : public Component {
  LG_COMPONENT(Starfruit)
 public:
  static void Describe(TypeBuilder& t);

  const Prefab* bullet = nullptr;  // carries a StartBullet
  Vec3 bulletOffset;
  std::array<Vec3, 5> direction{};  // made unit vectors when created (zero stays zero)
  float cd = 0;
  float range = 0;
  const AudioClip* shootSound = nullptr;  // played at each salvo; may be empty

  void Awake() override;
  void Update() override;
  void AfterGrow() { SetEnabled(true); }

 private:
  void Shoot();

  Ref<SearchZombie> search;
  float cdTime = 0;
};

}  // namespace game
