// Planting from the card bar. A usable card pressed hands itself over (SetSelectedCard): the
// card's plant then follows the pointer, drawn over everything, and a translucent preview
// stands in the cell under it where the plant may go. A press on that cell plants it, charges
// the card and starts its cooldown; a press off the lawn or on a refused cell, a press on any
// collider, the secondary button or the back key cancels. A card cooling down or short of sun
// says no ("OnRefuse", with the cancel sound) and leaves what is in hand; a card lifted puts
// the shovel back. Lives on the object named "GameController" beside HandlerForShovel; the
// stage controller enables it once the cards are chosen.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace game {
using namespace lg;

class Card;

class HandlerForPlant : public Component {
  LG_COMPONENT(HandlerForPlant)
 public:
  static void Describe(TypeBuilder& t);

  static constexpr float PREVIEW_ALPHA = 0.6f;
  static constexpr int CARRIED_ORDER = 15000;  // over everything on the lawn
  static constexpr float HANG = 0.3f;          // the carried plant hangs this far below
  static constexpr Vec3 PARKED{1000, 1000, 0};

  const AudioClip* seedLift = nullptr;
  const AudioClip* seedCancel = nullptr;
  const AudioClip* plantGrow = nullptr;
  Ref<GameObject> tempPlant;      // the preview in the target cell
  Ref<GameObject> selectedPlant;  // the plant under the pointer
  Ref<Card> selectedCard;
  int row = -1;  // the target cell; -1 when there is none
  int col = -1;

  void Update() override;
  // Switched off (the stage is lost) with a plant in hand: the plant goes back to its card
  // instead of hanging over the lawn.
  void OnDisable() override { CancelSelectdCard(); }

  void SetSelectedCard(Card* card);
  void HandleMouseMoveForPlant();
  void HandleMouseDownForPlant();
  void CancelSelectdCard();

  bool carrying() const { return static_cast<bool>(selectedPlant); }

 private:
  void Plant();
};

}  // namespace game
