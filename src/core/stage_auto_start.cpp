/*
 * When the delay set in Start runs out, calls AfterSelectCard on the GameController of the same
 * object, if there is one.
 */
#include "core/stage_auto_start.h"

#include "core/game_controller.h"

namespace game {

LG_REGISTER_COMPONENT(StageAutoStart);

void StageAutoStart::Describe(TypeBuilder& t) {
  t.field("delay", &StageAutoStart::delay);
  t.method("Go", &StageAutoStart::Go);
}

void StageAutoStart::Go() {
  if (auto* controller = GetComponent<GameController>()) controller->AfterSelectCard();
}

}  // namespace game
