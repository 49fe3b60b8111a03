// The coffee bean: planted onto a sleeping mushroom (alone or inside a pumpkin), it waits
// `effectiveTime`, wakes the mushroom for `duration`, waits as long, then plays its "destroy"
// animation and goes. It never enters the grid; if the cell empties first (the mushroom was
// eaten) it goes at once. Needs a PlantSpriteDisplay; an Animator on the child "plant".
#pragma once

#include "cards/plant_grow.h"
#include "platform/audio/audio.h"
#include "platform/drawing/animator.h"

namespace game {
using namespace lg;

class PlantSleep;

class CoffeeBeanGrow : public PlantGrow {
  LG_COMPONENT(CoffeeBeanGrow)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* destroySound = nullptr;  // may be empty
  float effectiveTime = 0;                  // seconds from planting to waking
  float duration = 0;                       // seconds the mushroom stays awake
  float animationTime = 0;                  // seconds of the "destroy" animation
  Ref<GameObject> sleepPlant;               // the mushroom to wake, set by grow

  // A cell whose plant, or whose pumpkin's plant, is a mushroom asleep and not yet given a
  // bean.
  bool canGrowInMap(int row, int col) override;
  void grow(int _row, int _col) override;

  void Awake() override;
  void Update() override;

  // The mushroom's sleep in the cell, alone or inside a pumpkin; null when there is none.
  static PlantSleep* SleepIn(GameObject* cell);

 private:
  Sequence TakeEffect();
  void DoDestroy();

  Ref<Animator> animator;
  SequenceHandle effect;
  bool ended = false;
};

}  // namespace game
