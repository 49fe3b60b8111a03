/*
 * Runs the card choice from layout to hand-over. Start makes a dialog card from each offered
 * template, Update turns a press into a Toggle, and Toggle edits `selectedCards` and has the bar
 * rebuilt from it. Dialog and bar cards both have their Card component disabled; Submit enables
 * those of the bar before telling the stage controller. `offered_` shares its indexes with
 * `cards`, which is how a picked object leads back to its template.
 */
#include "cards/card_select.h"

#include <algorithm>
#include <string>

#include "audio/audio_manager.h"
#include "cards/card.h"
#include "core/game_controller.h"
#include "core/game_pause.h"
#include "core/utility.h"
#include "platform/drawing/render.h"
#include "platform/ui/physics.h"
#include "platform/ui/ui.h"

namespace game {

LG_REGISTER_COMPONENT(CardSelect);

void CardSelect::Describe(TypeBuilder& t) {
  t.field("cards", &CardSelect::cards);
  t.field("maxCardNumber", &CardSelect::maxCardNumber);
  t.field("StartButton", &CardSelect::StartButton);
  t.field("xOffset", &CardSelect::xOffset);
  t.field("yOffset", &CardSelect::yOffset);
  t.field("selectedCards", &CardSelect::selectedCards);
  t.field("barCardList", &CardSelect::barCardList);
  t.field("gameController", &CardSelect::gameController);
  t.field("cardBar", &CardSelect::cardBar);
  t.field("pickSound", &CardSelect::pickSound);
  t.method("UpdateCardBar", &CardSelect::UpdateCardBar);
  t.method("RemoveAllBarCards", &CardSelect::RemoveAllBarCards);
  t.method("RemoveStartButton", &CardSelect::RemoveStartButton);
  t.method("Submit", &CardSelect::Submit);
  t.method("SubmitButton", &CardSelect::SubmitButton);
  t.method("Reset", &CardSelect::Reset);
}

void CardSelect::Awake() {
  gameController = GameObject::Find("GameController");
  cardBar = GameObject::Find("Cards");
  if (GameObject* prompt = transform().Find("Text")) {
    if (auto* text = prompt->GetComponent<TextRenderer>()) {
      auto* own = GetComponent<SpriteRenderer>();
      // One above the dialog's own sprite, so the prompt is not hidden behind it.
      text->sortingOrder = (own ? own->sortingOrder : 0) + 1;
      text->text += "<color=yellow>" + std::to_string(maxCardNumber) + "</color>";
    }
  }
}

void CardSelect::Start() {
  GameObject* container = transform().Find("CardContainer");
  if (!container) container = &gameObject();
  // Sized to the whole offer, null templates included, so that offered_[i] belongs to cards[i].
  // Appending instead would shift the indexes after a null entry and make TemplateOf return the
  // wrong template.
  offered_.resize(cards.size());
  for (size_t i = 0; i < cards.size(); ++i) {
    if (!cards[i]) continue;
    const auto n = static_cast<int>(i);
    GameObject* card = Instantiate(cards[i], {}, {}, container);
    // Column is n % 4 and row is n / 4: card 5 stands in column 1 of row 1, at (1.1, -0.6) with
    // the default offsets. A null template leaves its place empty.
    card->transform().localPosition = {static_cast<float>(n % PER_ROW) * xOffset,
                                       -static_cast<float>(n / PER_ROW) * yOffset, 0};
    if (auto* c = card->GetComponent<Card>()) c->SetEnabled(false);
    // This tag is what Update accepts. The planting handler looks for "Card", so a press on a
    // dialog card never lifts a plant.
    card->tag = "SelectingCard";
    offered_[i] = card;
  }
  UpdateStartButton();
}

bool CardSelect::CanStart() const {
  // Null templates do not count as an offer: a list holding nothing else can start without a pick.
  return !selectedCards.empty() ||
         std::none_of(cards.begin(), cards.end(), [](const Prefab* c) { return c != nullptr; });
}

void CardSelect::UpdateStartButton() {
  GameObject* button = StartButton.get();
  if (auto* b = button ? button->GetComponent<Button>() : nullptr) b->interactable = CanStart();
}

void CardSelect::Update() {
  if (!Utility::WorldPressDown(0) || !GamePause::PlayInputAllowed()) return;
  const Vec3 p = Utility::GetMouseWorldPos();
  Collider2D* hit = Physics2D::OverlapPoint({p.x, p.y});
  if (!hit || !hit->gameObject().CompareTag("SelectingCard")) return;
  Toggle(hit->gameObject());
}

void CardSelect::Toggle(GameObject& dialogCard) {
  auto* card = dialogCard.GetComponent<Card>();
  auto picked = std::find_if(selectedCards.begin(), selectedCards.end(),
                             [&](const Ref<GameObject>& r) { return r.get() == &dialogCard; });
  if (picked != selectedCards.end()) {
    selectedCards.erase(picked);
    if (card) card->SetSprite(true);
  } else {
    // At the limit a further pick is ignored, without sound or rebuild; un-picking still works
    // because it takes the other branch.
    if (static_cast<int>(selectedCards.size()) >= maxCardNumber) return;
    selectedCards.push_back(&dialogCard);
    if (card) card->SetSprite(false);
  }
  PlayOneShot(pickSound);
  UpdateCardBar();
  UpdateStartButton();
}

const Prefab* CardSelect::TemplateOf(const GameObject* dialogCard) const {
  for (size_t i = 0; i < offered_.size(); ++i) {
    // The null test matters: a vanished pick would otherwise match the empty slot of a null
    // template.
    if (dialogCard && offered_[i].get() == dialogCard) return cards[i];
  }
  return nullptr;
}

void CardSelect::UpdateCardBar() {
  // The bar is rebuilt whole, so un-picking an early card moves the later ones up.
  RemoveAllBarCards();
  GameObject* bar = cardBar.get();
  int k = 0;
  for (const Ref<GameObject>& pick : selectedCards) {
    const Prefab* prefab = TemplateOf(pick.get());
    if (!prefab) continue;
    // A fresh card from the same template: it wakes up usable, and stays inert until Submit.
    GameObject* copy = Instantiate(prefab, {}, {}, bar);
    if (auto* c = copy->GetComponent<Card>()) c->SetEnabled(false);
    copy->tag = "Card";
    // `k` counts only the cards placed, so a skipped pick leaves no gap: the third card stands at
    // y = -1.2.
    copy->transform().localPosition = {0, -BAR_STEP * static_cast<float>(k++), 0};
    barCardList.push_back(copy);
  }
}

void CardSelect::RemoveAllBarCards() {
  for (const Ref<GameObject>& card : barCardList) {
    if (GameObject* go = card.get()) Destroy(go);
  }
  barCardList.clear();
}

void CardSelect::RemoveStartButton() {
  if (GameObject* button = StartButton.get()) Destroy(button);
}

void CardSelect::Submit() {
  // The cards are enabled before the controller is told, so they are already live when
  // AfterSelectCard runs.
  for (const Ref<GameObject>& card : barCardList) {
    if (GameObject* go = card.get()) {
      if (auto* c = go->GetComponent<Card>()) c->SetEnabled(true);
    }
  }
  if (GameObject* controller = gameController.get()) {
    if (auto* gc = controller->GetComponent<GameController>()) gc->AfterSelectCard();
  }
}

void CardSelect::SubmitButton() {
  if (!CanStart()) return;  // the button looks inactive: nothing to play with yet
  Submit();
  RemoveStartButton();
}

void CardSelect::Reset() {
  // The usable look is restored while `selectedCards` still tells which dialog cards were greyed;
  // clearing the list first would leave them grey.
  for (const Ref<GameObject>& pick : selectedCards) {
    if (GameObject* go = pick.get()) {
      if (auto* c = go->GetComponent<Card>()) c->SetSprite(true);
    }
  }
  selectedCards.clear();
  RemoveAllBarCards();
  UpdateStartButton();
}

}  // namespace game
