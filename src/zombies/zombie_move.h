// Walks the zombie left along its row at speed × AbnormalState::ratio, groans every 5 to 10
// seconds for its whole life, and moves it to a neighbouring row on ChangeRow. Its switched-on
// flag is the zombie's walking flag (ZombieAttack and ZombieHealthy switch it).
// Needs a ZombieSpriteDisplay and an AbnormalState on the same object.
#pragma once

#include "core/game_model.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "zombies/abnormal_state.h"
#include "zombies/zombie_sprite_display.h"

namespace game {
using namespace lg;

class ZombieAttack;

class ZombieMove : public Component {
  LG_COMPONENT(ZombieMove)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* groanSound = nullptr;
  float speed = 0.1f;  // world units per second (a column is 0.8 wide)
  int row = 0;         // the row (0 to 4) whose list holds this zombie; set by the spawner

  void Update() override;
  // Moves the list entry and the drawing order to the row above (upward) or below, and shifts
  // the zombie one row height over 0.5 s while it walks on. A zombie that was eating stops
  // (ZombieAttack::StopEating). A move off the lawn (above row 0, below row 4) is refused.
  // Every row change goes through here.
  void ChangeRow(bool upward);

 protected:
  // Subclasses that add their own set-up run this first.
  void Awake() override;
  void Groan();

  GameModel* model = nullptr;
  Ref<ZombieSpriteDisplay> display;
  Ref<AbnormalState> state;
  Ref<ZombieAttack> attack;

 private:
  void ScheduleGroan();
};

}  // namespace game
