/*
 * Turns the speed choice into engine steps per frame, and turns one press of the back key into at
 * most one action. The static `fast` flag outlives each button, so Start applies the earlier
 * choice again in the next stage.
 */
#include "frontend/speed_button.h"

#include "cards/handler_for_plant.h"
#include "cards/shovel.h"
#include "core/game_pause.h"
#include "platform/ui/input.h"

namespace game {

LG_REGISTER_COMPONENT(SpeedButton);
LG_REGISTER_COMPONENT(BackKey);

void SpeedButton::Describe(TypeBuilder& t) {
  t.field("label", &SpeedButton::label);
  t.method("OnClick", &SpeedButton::OnClick);
}

void SpeedButton::Apply() {
  Engine::Current().SetStepsPerFrame(fast ? 2 : 1);
  if (Text* t = label.get()) t->text = fast ? "2×" : "1×";
}

void SpeedButton::OnClick() {
  fast = !fast;
  Apply();
}

// Only the engine's rate is reset; `fast` keeps the choice. The engine itself may already be gone
// at this point, hence CurrentOrNull.
void SpeedButton::OnDestroy() {
  if (Engine* e = Engine::CurrentOrNull()) e->SetStepsPerFrame(1);
}

void BackKey::Describe(TypeBuilder& t) {
  t.field("panels", &BackKey::panels);
  t.field("onBack", &BackKey::onBack);
}

void BackKey::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  // Walks from the last panel down: with two open, the first press closes the upper, the second
  // the lower, and a third gets past this loop.
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if (GameObject* panel = it->get(); panel && panel->activeInHierarchy()) {
      panel->SetActive(false);
      return;
    }
  }
  // A card or the shovel in hand goes back first (while the play takes input at all).
  auto* planter = GamePause::PlayInputAllowed() ? GetComponent<HandlerForPlant>() : nullptr;
  // Both stay null while play input is not allowed, so the press then falls through to onBack.
  auto* digger = GamePause::PlayInputAllowed() ? GetComponent<HandlerForShovel>() : nullptr;
  if (planter && planter->carrying()) {
    planter->CancelSelectdCard();
    return;
  }
  if (digger && digger->carrying()) {
    digger->CancelSelectedShovel();
    return;
  }
  onBack.Invoke();
}

}  // namespace game
