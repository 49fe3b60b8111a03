// The timid shooting mushroom: while a zombie of any row is within a straight-line
// `scaredRange` it hides ("isCrying" on the animator of the child "plant") and its PlantShoot
// is off; it comes back out through Recover once no zombie has been near for `recoverTime`
// seconds in a row. Disabled until "AfterGrow". Needs a SearchZombie and a PlantShoot on its
// object; list it before the PlantShoot, so a hidden mushroom never gets a shot off first.
#pragma once

#include "plants/plant_shoot.h"
#include "platform/core/engine.h"
#include "platform/drawing/animator.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

class ScaredShroom : public Component {
  LG_COMPONENT(ScaredShroom)
 public:
  static void Describe(TypeBuilder& t);

  float scaredRange = 0;  // a zombie this near scares it
  float recoverTime = 0;  // seconds with nobody near before it comes out

  void Awake() override;
  void Update() override;
  void AfterGrow() { SetEnabled(true); }

  bool IsCrying() const { return isCrying; }

 private:
  void Recover();
  void ShowCrying();

  Ref<Animator> animator;  // on the child "plant"; may be missing
  Ref<SearchZombie> search;
  Ref<PlantShoot> shoot;
  bool isCrying = false;
  bool recoverDue = false;  // Recover is scheduled (kept here: no name lookup every frame)
};

}  // namespace game
