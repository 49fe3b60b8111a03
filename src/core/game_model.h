// The shared model of the running stage: who stands in each cell, which zombies walk and
// which bullets fly in each row, the player's sun and whether it is a day stage. A plain
// object that lives for the whole run; every reference in it is non-owning.
#pragma once

#include <array>
#include <vector>

#include "platform/engine.h"

namespace game {
using namespace lg;

class StageMap;

class GameModel {
 public:
  static constexpr int ROWS = 5;
  static constexpr int COLS = 9;
  using RowList = std::vector<Ref<GameObject>>;

  static GameModel& GetInstance();

  // Empties the grid and the ten row lists; sun and inDay stay.
  void Clear();

  std::array<std::array<Ref<GameObject>, COLS>, ROWS> map;
  std::array<RowList, ROWS> zombieList;
  std::array<RowList, ROWS> bulletList;
  int sun = 0;
  bool inDay = true;

  // Removes the first entry that refers to `go`; false if there was none.
  static bool Remove(RowList& list, const GameObject* go);
  static bool Contains(const RowList& list, const GameObject* go);

 private:
  GameModel() { Clear(); }
  GameModel(const GameModel&) = delete;
  GameModel& operator=(const GameModel&) = delete;
};

}  // namespace game
