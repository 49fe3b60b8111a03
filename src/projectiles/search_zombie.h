// Which zombies are where, measured from the object that carries this component. Answers from
// the model's row lists as they are at the call; has no per-frame step. The row-band forms
// look the band up in the shared row index (zombie_index.h) instead of scanning the row; the
// answers, ties and order are the scan's.
//
// Row-band forms look at one row's zombies whose dx = zombie x − searcher x lies in
// [min, max] (both ends included). Radius forms look at all rows, rows 0 to 4 and each list in
// order, by straight-line distance. Only SearchClosetZombie(range) has a strict bound.
//
// SearchClosetZombie returns the zombie's root object or nullptr; like every object it stays
// alive until the end of the frame, so keep it past the current frame only as a Ref.
// SearchZombiesInRange returns a new snapshot of references: it stays as it was while the
// caller kills the zombies in it (killing removes them from the live lists). Only these two
// array forms allocate.
#pragma once

#include <vector>

#include "core/game_model.h"
#include "platform/core/engine.h"
#include "projectiles/zombie_index.h"

namespace game {
using namespace lg;

class SearchZombie : public Component {
  LG_COMPONENT(SearchZombie)
 public:
  static void Describe(TypeBuilder& t);
  void Awake() override;

  bool IsZombieInRange(int row, float min, float max) const;
  bool IsZombieInRange(float range) const;
  // Smallest |dx|; on a tie the one that entered the row first.
  GameObject* SearchClosetZombie(int row, float min, float max) const;
  // distance < range; smallest distance, on a tie the lower row, then the earlier in its list.
  GameObject* SearchClosetZombie(float range) const;
  std::vector<Ref<GameObject>> SearchZombiesInRange(int row, float min, float max) const;
  std::vector<Ref<GameObject>> SearchZombiesInRange(float range) const;

  // SearchClosetZombie(row, min, max) of a searcher standing at x, for one that has its x at
  // hand (a pea that has just moved): most bands miss the row's ends and are answered here.
  static GameObject* ClosestInRow(const GameModel& model, int row, float x, float min, float max) {
    if (row < 0 || row >= GameModel::ROWS) return nullptr;
    const RowList& list = model.zombieList[static_cast<size_t>(row)];
    const ZombieIndex::Row* index = ZombieIndex::Instance().Sync(row, list);
    if (!kCheckIndex && index && ZombieIndex::Outside(*index, x, min, max)) return nullptr;
    return ClosestIn(list, index, x, min, max);
  }

 private:
#ifdef NDEBUG
  static constexpr bool kCheckIndex = false;
#else
  static constexpr bool kCheckIndex = true;  // every indexed answer is checked against a scan
#endif
  static GameObject* ClosestIn(const RowList& list, const ZombieIndex::Row* index, float x,
                               float min, float max);

  const GameModel& Model() const { return model ? *model : GameModel::GetInstance(); }

  GameModel* model = nullptr;
};

}  // namespace game
