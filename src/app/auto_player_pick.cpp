// The scripted player's card pick in the dialog before the stage: a sun producer first, a card
// that costs nothing, then one of each role in turn, cheapest first; then the start button.
#include "app/auto_player.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/auto_player_cards.h"
#include "app/auto_player_sight.h"
#include "cards/card.h"
#include "cards/card_select.h"
#include "platform/drawing/render.h"
#include "platform/ui/ui.h"

namespace app {

using namespace lg;

namespace {

using sight::Live;
using sight::TraitsOf;

using Role = AutoPlayer::Role;
using Traits = AutoPlayer::Traits;

int RoleRank(Role r) {  // the order in which the dialog's cards are picked
  switch (r) {
    case Role::Producer:
      return 0;
    case Role::Shooter:
      return 1;
    case Role::Wall:
      return 2;
    case Role::Instant:
      return 3;
    case Role::Shell:
      return 4;
    default:
      return 5;
  }
}

// Picked lowest first: a sun producer, a card that costs nothing, then a card of each role in
// turn (the role picked least so far first), cheapest first, as sun is what runs short; a
// shooter that covers several rows counts as a role of its own. Upgrades last, but one goes
// with the plant it grows onto once that is in the hand. A coffee bean comes right after the
// first mushroom that would sleep by day.
constexpr size_t kCoverSlot = 6;
struct Hand {
  std::array<int, 7> byRole{};
  bool freeCard = false;
  int upgrades = 0;
  std::vector<std::string> tags;  // of the plants picked
  bool sleeper = false, bean = false;
};
size_t Slot(const Traits& t) {
  return t.role == Role::Shooter && t.reach > 0 ? kCoverSlot
                                                : static_cast<size_t>(RoleRank(t.role));
}
int PickRank(const Traits& t, int price, int instantRank, bool wakes, const Hand& hand) {
  const size_t role = Slot(t);
  if (t.role == Role::Producer && !hand.byRole[role]) return -1000000;
  if (price == 0 && t.upgrades.empty() && !hand.freeCard) return -500000;
  if (wakes && hand.sleeper && !hand.bean) return -400000;
  if (!t.upgrades.empty() &&
      std::find(hand.tags.begin(), hand.tags.end(), t.upgrades) != hand.tags.end())
    return (hand.upgrades * 10 + 1) * 100000 + price;
  const int rank = t.upgrades.empty() ? RoleRank(t.role) : 5;
  return (hand.byRole[role] * 10 + rank) * 100000 + (t.role == Role::Instant ? instantRank : price);
}

}  // namespace

bool AutoPlayer::PickCards() {
  if (started_) return false;
  // The dialog's cards still on offer, and the hand picked so far (greyed in the offer).
  struct Candidate {
    GameObject* go;
    Traits traits;
    int price;
    const Prefab* plant;
    int instantRank = 0;  // among the plants that act once, lower first
  };
  std::vector<Candidate> offer;
  Hand hand;
  bool beanOffered = false;  // picked or not
  game::CardSelect* dialog = nullptr;
  for (GameObject* go : Engine::Current().objects()) {
    if (!Live(go)) continue;
    if (auto* s = go->GetComponent<game::CardSelect>()) dialog = s;
    if (!go->CompareTag("SelectingCard")) continue;
    auto* card = go->GetComponent<game::Card>();
    auto* r = go->GetComponent<SpriteRenderer>();
    if (!card || !r) continue;
    beanOffered = beanOffered || sight::Wakes(card->plant);
    if (r->sprite != card->enableSprite) {  // greyed: picked already
      const Traits t = TraitsOf(card->plant);
      ++hand.byRole[Slot(t)];
      hand.freeCard = hand.freeCard || card->price == 0;
      hand.upgrades += !t.upgrades.empty();
      if (card->plant) hand.tags.push_back(card->plant->root.value("tag", ""));
      hand.sleeper = hand.sleeper || sight::SleepsByDay(card->plant);
      hand.bean = hand.bean || sight::Wakes(card->plant);
      continue;
    }
    offer.push_back({go, TraitsOf(card->plant), card->price, card->plant});
  }
  for (Candidate& c : offer) c.instantRank = InstantPickRank(c.plant, beanOffered);
  if (dialog) {
    // The offer is laid out in the dialog's first frame: wait until it shows.
    const int picked = static_cast<int>(dialog->selectedCards.size());
    if (offer.empty() && picked == 0) return true;
    if (!offer.empty() && picked < dialog->maxCardNumber) {
      // The lowest rank; of equals, the first in the offer.
      auto rank = [&](const Candidate& c) {
        return PickRank(c.traits, c.price, c.instantRank, sight::Wakes(c.plant), hand);
      };
      const auto pick = std::min_element(
          offer.begin(), offer.end(),
          [&](const Candidate& a, const Candidate& b) { return rank(a) < rank(b); });
      Press(pick->go->transform().position());
      return true;
    }
    // Pressed until the dialog goes: a panel over the button takes the press meanwhile.
    if (GameObject* start = dialog->StartButton.get(); Live(start)) {
      PressUi(start);
      return true;
    }
    return false;
  }
  // The old-style dialog: only a start button.
  GameObject* start = nullptr;
  for (GameObject* go : Engine::Current().objects()) {
    if (Live(go) && go->name == "btn_start" && go->GetComponent<Button>()) start = go;
  }
  if (!start) {
    started_ = true;  // the dialog is gone: the stage is on
    return false;
  }
  PressUi(start);
  return true;
}

}  // namespace app
