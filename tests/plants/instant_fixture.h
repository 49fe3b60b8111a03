// Plants that act once or bite, put together as their templates are: PlantGrow, PlantHealthy,
// PlantSpriteDisplay, SearchZombie and the plant's own component on the root, the picture with
// its machine on the child "plant". Zombies stand still unless a test lets them walk.
#pragma once

#include "support/inline_prefab.h"
#include "support/stage_fixture.h"

namespace game::testing {

class InstantFixture : public StageFixture {
 protected:
  // Not planted yet: set the component's fields, then Plant it.
  template <class C, class Extra = void (*)(C*)>
  C* MakeInstant(
      const AnimatorController* controller = Controller(), Extra extra = [](C*) {}) {
    GameObject* go = engine.CreateObject("Plant");
    GameObject* picture = Child(go, "plant");
    Add<SpriteRenderer>(picture);
    Add<Animator>(picture)->controller = controller;
    Add<SpriteRenderer>(Child(go, "shadow"));
    Add<PlantGrow>(go);
    Add<PlantHealthy>(go)->hp = 300;
    Add<PlantSpriteDisplay>(go);
    Add<SearchZombie>(go);
    C* c = Add<C>(go);
    extra(c);  // further parts, woken with the rest
    engine.Awaken(*go);
    return c;
  }
  static void Plant(Component* c, int row, int col) {
    c->GetComponent<PlantGrow>()->grow(row, col);
  }

  Zombie StillZombie(int row, float x, int hp = 100) {
    Zombie z = MakeZombie(row, x, hp);
    z.move->speed = 0;
    return z;
  }
  bool Alive(const Zombie& z) const {
    const int row = z.move ? z.move->row : 0;
    return z.ref && GameModel::Contains(GameModel::GetInstance().zombieList[row], z.go);
  }
  int Objects(std::string_view name) const {
    int n = 0;
    for (GameObject* go : engine.objects())
      if (go->name == name) ++n;
    return n;
  }

  AudioClip boom = Clip("boom", 1);
  const Prefab* blast =
      InlinePrefab("blast", R"({"name": "Blast", "components": [{"type": "SpriteRenderer"}]})");
  const Prefab* hole = InlinePrefab("hole", R"({"name": "Hole", "components": [
      {"type": "PlantGrow"}, {"type": "PlantSpriteDisplay"}, {"type": "Crater", "leftTime": 20}],
      "children": [{"name": "plant", "components": [{"type": "SpriteRenderer"}]}]})");
};

}  // namespace game::testing
