// The scripted player's coffee bean: by day a mushroom sleeps where it is planted, so a blast
// mushroom is played only with a bean to hand and the sun for both, and the bean follows it
// onto its cell at once. A person sees the sleeping look, and whether a bean sits on it.
#include <string>

#include "app/auto_player.h"
#include "app/auto_player_cards.h"
#include "app/auto_player_sight.h"
#include "cards/card.h"
#include "plants/coffee_bean_grow.h"
#include "plants/plant_sleep.h"

namespace app {

using namespace lg;

namespace sight {

bool Wakes(const Prefab* plant) { return HasComponent(plant, "CoffeeBeanGrow"); }
bool SleepsByDay(const Prefab* plant) {
  return HasComponent(plant, "PlantSleep") && game::GameModel::GetInstance().inDay;
}

}  // namespace sight

namespace {

const game::Card* SeedOf(const GameObject* card) {
  return card ? card->GetComponent<game::Card>() : nullptr;
}

}  // namespace

int AutoPlayer::WakePrice() const {
  for (const CardView& c : bar_) {
    const game::Card* seed = SeedOf(c.go);
    if (seed && sight::Wakes(seed->plant) && !c.cooling) return c.price;
  }
  return -1;
}

// A mushroom asleep with no bean on it: the blasts first, as their card was played for it;
// one that works all along (a shooter, a sun maker) once some sun is left over.
bool AutoPlayer::WakeSleepers() {
  const CardView* bean = nullptr;
  for (const CardView& c : bar_) {
    const game::Card* seed = SeedOf(c.go);
    if (seed && sight::Wakes(seed->plant) && c.usable) bean = &c;
  }
  if (!bean) return false;
  int row = -1, col = -1;
  for (int r = 0; r < sight::kRows; ++r) {
    for (int c = 0; c < sight::kCols; ++c) {
      const GameObject* plant = sight::Inside(sight::PlantAt(r, c));
      const auto* sleep = plant ? plant->GetComponent<game::PlantSleep>() : nullptr;
      if (!sleep || !sleep->TakesBean()) continue;
      if (sight::TraitsOfPlant(plant).role == Role::Instant) return TakeCardTo(*bean, r, c);
      if (row < 0) row = r, col = c;
    }
  }
  return row >= 0 && sun_ - bean->price >= 100 && TakeCardTo(*bean, row, col);
}

}  // namespace app
