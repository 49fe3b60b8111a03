// The plants that swallow zombies whole (ZombieHealthy::Eat: no death animation). Each sits
// switched off until "AfterGrow", so a template or the card's preview does nothing, and needs a
// PlantGrow, a PlantHealthy and a SearchZombie on its object and its picture with its machine
// on the child "plant". dx is a zombie's x minus the plant's x, in the plant's own row.
#pragma once

#include "cards/plant_grow.h"
#include "core/game_model.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/sequence.h"
#include "platform/drawing/animator.h"
#include "platform/loading/prefab.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

// Jumps onto the nearest zombie with |dx| <= range, crushes it `actionTime` later (wherever it
// has walked by then) and dies `destroyTime` after that. Jumps once.
class Squash : public Component {
  LG_COMPONENT(Squash)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* findZombie = nullptr;  // played at the jump
  float range = 0;
  float actionTime = 0;
  float destroyTime = 0;

  void Awake() override;
  void Update() override;
  void AfterGrow() { SetEnabled(true); }

 private:
  Sequence DoEat();

  Ref<Animator> animator;
  Ref<PlantGrow> grow;
  Ref<SearchZombie> search;
  Ref<GameObject> target;
};

// Bites when a zombie is within 0 <= dx <= eatRange: fires "eat", and when the bite's state
// ends (its EatAction hook sends "DoEat") swallows every zombie then in reach and chews `cd`
// seconds before it fires "ready"; a bite that finds nobody fires "cancelEat" and it tries
// again the next frame. The chomp sound comes 0.6 s after "eat" either way.
class Chomper : public Component {
  LG_COMPONENT(Chomper)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* chompSound = nullptr;
  float eatRange = 0;
  float cd = 0;  // seconds of chewing, and the least time between two tries

  static constexpr float kChompDelay = 0.6f;

  void Awake() override;
  void Update() override;
  void AfterGrow() { SetEnabled(true); }
  void ChompSound();
  void DoEat();

  bool chewing() const { return !isReady; }

 private:
  Ref<Animator> animator;
  Ref<PlantGrow> grow;
  GameModel* model = nullptr;
  Ref<SearchZombie> search;
  float cdTime = 0;
  bool isReady = true;
};

// On the chomper's bite state: leaving it tells the chomper (the animated object's parent) to
// swallow what is in reach.
class EatAction : public StateHook {
  LG_COMPONENT(EatAction)
 public:
  static void Describe(TypeBuilder&) {}
  void OnStateExit(Animator& a) override;
};

// Arms `readyTime` after planting ("isReady"); armed, the first zombies with |dx| <= range set
// it off: all of them vanish at once, it fires "boom", and the spent mine stays `destroyTime`
// seconds before it dies. Unarmed it is a plant like any other to the zombies that bite it.
class PotatoMine : public Component {
  LG_COMPONENT(PotatoMine)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* explodeSound = nullptr;
  const Prefab* effect = nullptr;
  Vec3 effectOffset;
  float readyTime = 0;
  float range = 0;
  float destroyTime = 0;

  void Awake() override;
  void Update() override;
  void AfterGrow();
  void GetReady();
  void DoDestroy();

 private:
  Ref<Animator> animator;
  Ref<PlantGrow> grow;
  Ref<SearchZombie> search;
};

}  // namespace game
