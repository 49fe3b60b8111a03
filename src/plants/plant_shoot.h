// The row shooter: when a zombie stands ahead of it in its row (or level with it) within
// `range`, it fires a salvo, the templates of `bullets` one after another with `interval`
// between them, and waits `cd` from the salvo's start. One pea, two peas ("Repeater") or snow
// peas are all this component with other template values. Disabled until "AfterGrow", so the
// card's preview never shoots. Needs a PlantGrow and a SearchZombie on its object.
#pragma once

#include <vector>

#include "cards/plant_grow.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

class PlantShoot : public Component {
  LG_COMPONENT(PlantShoot)
 public:
  static void Describe(TypeBuilder& t);

  std::vector<const Prefab*> bullets;     // one salvo, in order
  Vec3 bulletOffset;                      // firing point from the plant's position
  float interval = 0;                     // seconds after each bullet of a salvo
  float cd = 0;                           // seconds between the starts of two salvos
  float range = 0;                        // how far ahead a zombie triggers a salvo
  const AudioClip* shootSound = nullptr;  // played at each salvo; may be empty

  void Awake() override;
  void Update() override;
  void AfterGrow() { SetEnabled(true); }

  float cooldownLeft() const { return cdTime; }

 private:
  Sequence Shoot();

  Ref<PlantGrow> grow;
  Ref<SearchZombie> search;
  float cdTime = 0;
};

}  // namespace game
