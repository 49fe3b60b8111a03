// A plant's hit points. Zombies bite it through Damage; Die empties its lawn cell and destroys
// its object (the sell of the shovel runs Die too). Needs a PlantGrow on the same object; the
// variants that look for zombies also need a SearchZombie there.
#pragma once

#include "cards/plant_grow.h"
#include "core/game_model.h"
#include "platform/core/engine.h"
#include "platform/drawing/animator.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

class PlantHealthy : public Component {
  LG_COMPONENT(PlantHealthy)
 public:
  static void Describe(TypeBuilder& t);

  int hp = 0;  // hit points left, set by the template; only ever lowered

  // Dies once hp is below 0: a plant at exactly 0 stands until the next bite.
  virtual void Damage(int val);
  // Empties the cell (whatever it holds then) and destroys the object at the end of the frame.
  virtual void Die();

  void Awake() override;

 protected:
  // Lowers hp and dies below 0; true when this hit killed it.
  bool TakeHit(int val);

  Ref<Animator> animator;  // the first one on the object or its children
  GameModel* model = nullptr;
  Ref<PlantGrow> grow;
};

// Shows cracks: the animator's "hp" follows the hit points after every bite.
class CrackPlantHealthy : public PlantHealthy {
  LG_COMPONENT(CrackPlantHealthy)
 public:
  static void Describe(TypeBuilder& t);
  void Damage(int val) override;
  void AfterGrow() {}
};

// Pushes the zombie that bites it into a neighbouring row, even with the bite that kills it.
class GarlicHealthy : public PlantHealthy {
  LG_COMPONENT(GarlicHealthy)
 public:
  static void Describe(TypeBuilder& t);
  void Damage(int val) override;
  void Awake() override;
  void AfterGrow() {}

 private:
  Ref<SearchZombie> search;
};

// Blows up the nearest zombie in front of it when it dies (also when it is dug up).
class HypnoShroomHealthy : public PlantHealthy {
  LG_COMPONENT(HypnoShroomHealthy)
 public:
  static void Describe(TypeBuilder& t);
  void Die() override;
  void Awake() override;
  void AfterGrow() {}

 private:
  Ref<SearchZombie> search;
  bool struck = false;  // the zombie in front is blown up by the first death only
};

}  // namespace game
