// The card choice before a stage. Lays the offered card templates out in the dialog, four to
// a row; a press on a dialog card picks it (up to maxCardNumber) or un-picks it, and every
// change rebuilds the card bar "Cards" from the picks in pick order. SubmitButton (the
// dialog's start button) brings the bar cards to life and hands over to the stage controller
// (GameController::AfterSelectCard); it stays inactive (and looks it) until a card is picked,
// unless the stage offers none. Reset (its reset button) drops every pick. Sits on the
// dialog, which has the children "Text" (the prompt; the limit is appended in yellow) and
// "CardContainer".
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"

namespace game {
using namespace lg;

class CardSelect : public Component {
  LG_COMPONENT(CardSelect)
 public:
  static void Describe(TypeBuilder& t);

  static constexpr int PER_ROW = 4;
  static constexpr float BAR_STEP = 0.6f;  // bar cards go down this far each

  std::vector<const Prefab*> cards;  // the stage's offer, in display order
  int maxCardNumber = 0;
  Ref<GameObject> StartButton;
  float xOffset = 1.1f;
  float yOffset = 0.6f;
  std::vector<Ref<GameObject>> selectedCards;  // dialog cards, in pick order
  std::vector<Ref<GameObject>> barCardList;    // bar copies, in bar order
  Ref<GameObject> gameController;
  Ref<GameObject> cardBar;
  const AudioClip* pickSound = nullptr;  // a pick or an un-pick (optional)

  void Awake() override;
  void Start() override;
  void Update() override;

  void UpdateCardBar();
  void RemoveAllBarCards();
  void RemoveStartButton();
  void Submit();
  void SubmitButton();
  void Reset();
  // At least one card picked, or none on offer.
  bool CanStart() const;

 private:
  void UpdateStartButton();
  // The template each dialog card was made from, by its place in `offered_`.
  std::vector<Ref<GameObject>> offered_;
  const Prefab* TemplateOf(const GameObject* dialogCard) const;
  void Toggle(GameObject& dialogCard);
};

}  // namespace game
