// A ground plant: every `cd` seconds it strikes each zombie of its row within `range` on either
// side for `atk`, and each zombie struck wears it by one of its `attackCount`; worn out, it
// leaves its cell and is gone (no death of its PlantHealthy). With nobody near it stays ready
// and looks again every frame. Disabled until "AfterGrow". Needs a PlantGrow and a
// SearchZombie on its object.
#pragma once

#include "cards/plant_grow.h"
#include "core/game_model.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

class PlantSpike : public Component {
  LG_COMPONENT(PlantSpike)
 public:
  static void Describe(TypeBuilder& t);

  int atk = 0;                             // damage to each zombie struck
  int attackCount = 0;                     // zombie hits left before it wears out
  float cd = 0;                            // seconds between strikes
  float range = 0;                         // reach on either side
  const AudioClip* attackSound = nullptr;  // played at each strike; may be empty

  void Awake() override;
  void Update() override;
  void AfterGrow() { SetEnabled(true); }

 private:
  GameModel* model = nullptr;
  Ref<PlantGrow> grow;
  Ref<SearchZombie> search;
  float cdTime = 0;
};

}  // namespace game
