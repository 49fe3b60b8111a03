// Reading the cards: what a plant's template promises (its role, reach, height and the plant it
// grows onto), and which card of the bar to play for a role.
#include "app/auto_player_cards.h"

#include <string>

namespace app {

using namespace lg;

namespace sight {

using Role = AutoPlayer::Role;
using Traits = AutoPlayer::Traits;

Traits Plain(Role role) {
  Traits t;
  t.role = role;
  return t;
}

// What a card's picture promises, read from the plant's template as the almanac tells it.
Traits TraitsOf(const Prefab* plant) {
  Traits t;
  if (!plant) return t;
  const Json& root = plant->root;
  t.tall = root.value("tag", "") == "UnableJump";
  const Json* comps = root.contains("components") ? &root["components"] : nullptr;
  if (!comps || !comps->is_array()) return t;
  for (const Json& c : *comps) {
    const std::string type = c.value("type", "");
    if (type == "PumpkinGrow") return Plain(Role::Shell);
    if (type == "CherryBomb" || type == "Jalapeno" || type == "DoomShroom" || type == "IceShroom" ||
        type == "Squash" || type == "Chomper" || type == "PotatoMine")
      return Plain(Role::Instant);
    if (type == "UpgradePlantGrow") t.upgrades = c.value("targetPlantTag", "");
    if (type == "GatlingPeaGrow") t.upgrades = "Repeater";
    if (type == "PlantSun" || type == "SunShroom") t.role = Role::Producer;
    if (t.role == Role::Producer) continue;
    if (type == "PlantShoot" || type == "SplitPea" || type == "Threepeater" ||
        type == "Starfruit" || type == "FumeShroom" || type == "GloomShroom") {
      t.role = Role::Shooter;
      // The fumes reach a few cells; a spore puff about as far.
      const bool fume = type == "FumeShroom" || type == "GloomShroom";
      t.shortReach = t.shortReach || fume || c.value("range", 100.0) < 4;
      // Three rows at once; the star fruit up, down and slantwise ahead, not along its row.
      if (type == "Threepeater" || type == "Starfruit") t.reach = 1;
      t.ahead = type != "Starfruit";
    }
    if (type == "CrackPlantHealthy" && t.role == Role::Other) t.role = Role::Wall;
  }
  return t;
}

bool HasComponent(const Prefab* plant, const char* type) {
  if (!plant || !plant->root.contains("components")) return false;
  const Json& comps = plant->root["components"];
  if (!comps.is_array()) return false;
  for (const Json& c : comps) {
    if (c.value("type", "") == type) return true;
  }
  return false;
}

bool Stabs(const Prefab* plant) { return HasComponent(plant, "PlantSpike"); }

Traits TraitsOfPlant(const GameObject* plant) {
  return plant ? TraitsOf(Prefab::Load(plant->name)) : Traits{};
}

}  // namespace sight

const AutoPlayer::CardView* AutoPlayer::Best(Role role) const {
  const CardView* pick = nullptr;
  for (const CardView& c : bar_) {
    if (c.traits.role == role && c.traits.upgrades.empty() && c.usable &&
        (!pick || c.price > pick->price))
      pick = &c;
  }
  return pick;
}

// Without hurry: the strongest card not cooling down, or nothing while its sun is short.
const AutoPlayer::CardView* AutoPlayer::Strongest(Role role) const {
  const CardView* pick = nullptr;
  for (const CardView& c : bar_) {
    if (c.traits.role == role && c.traits.upgrades.empty() && !c.cooling &&
        (!pick || c.price > pick->price))
      pick = &c;
  }
  if (pick && pick->usable) return pick;
  // Worth waiting for only when its sun is nearly there.
  return pick && pick->price > sun_ + 60 ? Best(role) : nullptr;
}

// A tall wall, or any other wall first when `tall` is false.
const AutoPlayer::CardView* AutoPlayer::BestWall(bool tall) const {
  const CardView* pick = nullptr;
  for (const CardView& c : bar_) {
    if (c.traits.role != Role::Wall || !c.traits.upgrades.empty() || !c.usable) continue;
    if (tall && !c.traits.tall) continue;
    if (!pick || (pick->traits.tall && !c.traits.tall) ||
        (pick->traits.tall == c.traits.tall && c.price > pick->price))
      pick = &c;
  }
  return pick;
}

}  // namespace app
