// What a card's picture promises to the scripted player, read from its plant's template as the
// almanac tells it (auto_player_cards.cpp); shared by the files that look at cards and plants.
#pragma once

#include "app/auto_player.h"
#include "platform/core/game_object.h"
#include "platform/loading/prefab.h"

namespace app::sight {

AutoPlayer::Traits Plain(AutoPlayer::Role role);
AutoPlayer::Traits TraitsOf(const lg::Prefab* plant);
AutoPlayer::Traits TraitsOfPlant(const lg::GameObject* plant);
// The coffee bean, and a mushroom that sleeps by day (auto_player_coffee.cpp).
bool Wakes(const lg::Prefab* plant);
bool SleepsByDay(const lg::Prefab* plant);
// The template carries a component of that type.
bool HasComponent(const lg::Prefab* plant, const char* type);
// The spikeweed: it stabs the zombies that walk over it.
bool Stabs(const lg::Prefab* plant);
// The torchwood, and a shooter whose peas it sets alight (auto_player_torch.cpp).
bool Burns(const lg::Prefab* plant);
bool SpitsPeas(const lg::Prefab* plant);
// The split pea, which shoots behind it too (auto_player_split.cpp).
bool ShootsBack(const lg::Prefab* plant);

}  // namespace app::sight
