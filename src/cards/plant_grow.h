// The placement component of every plant: whether the plant may go into a cell
// (canGrowInMap), entering it into the lawn (grow) and digging it up for part of its price
// (Sell). Plants with their own placement rules derive from it and override the two virtual
// operations; callers always go through this class, so the override decides.
// Needs a PlantSpriteDisplay and a PlantHealthy on the same object; a child "shadow" is hidden
// until the plant is planted. Sends "AfterGrow" to its object once planted.
#pragma once

#include "core/game_model.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"

namespace game {
using namespace lg;

class PlantSpriteDisplay;

class PlantGrow : public Component {
  LG_COMPONENT(PlantGrow)
 public:
  static void Describe(TypeBuilder& t);

  const Prefab* soil = nullptr;  // short effect where the plant goes in; may be empty
  int row = -1;                  // the plant's cell; -1 until planted
  int col = -1;
  int price = 0;  // sun the card asked; the refund is 60 % of it

  // An empty cell of the grid, or a pumpkin that holds no plant yet.
  virtual bool canGrowInMap(int row, int col);
  // Enters the plant into the cell (into the pumpkin there, if any), orders it by row, shows
  // its shadow, plays the soil effect and sends "AfterGrow".
  virtual void grow(int _row, int _col);
  // Digging up: adds price × 0.6 (truncated) to the sun, then the plant dies.
  void Sell();
  // What Sell gives back for a price.
  static int Refund(int price);

  void Awake() override;
  // The cell lies on the 5 x 9 grid.
  static bool OnGrid(int row, int col);

  static constexpr float SOIL_TIME = 0.2f;  // seconds the soil effect stays

 protected:
  // Once in the grid: stands on its cell, orders by row, shows its shadow, plays the soil
  // effect and sends "AfterGrow".
  void Settle();

  GameModel* model = nullptr;
  Ref<GameObject> shadow;  // the child "shadow"; empty when the template has none
  Ref<PlantSpriteDisplay> display;
};

}  // namespace game
