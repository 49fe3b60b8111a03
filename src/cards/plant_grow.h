// The placement component of every plant: whether the plant may go into a cell, and entering
// it into the lawn grid. This is the minimal base that the plants need; planting from cards
// (the sell refund, planting into a pumpkin) is built on top of it later.
// Needs a SpriteDisplay and a PlantHealthy on the same object.
#pragma once

#include "core/game_model.h"
#include "platform/engine.h"

namespace game {
using namespace lg;

class PlantGrow : public Component {
  LG_COMPONENT(PlantGrow)
 public:
  static void Describe(TypeBuilder& t);

  int row = -1;  // the plant's cell; -1 until planted
  int col = -1;
  int price = 0;  // the card's price, copied in by the card

  // On the grid and empty.
  virtual bool canGrowInMap(int row, int col);
  // Enters the object into the cell, stands it there, orders it by row, sends "AfterGrow".
  virtual void grow(int _row, int _col);
  // Digging up: the plant dies.
  void Sell();

  void Awake() override;
  // The cell lies on the 5 x 9 grid.
  static bool OnGrid(int row, int col);

 protected:
  GameModel* model = nullptr;
};

}  // namespace game
