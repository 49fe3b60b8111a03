// Each row's zombies sorted by x, so a row-band search looks only at the zombies in its band
// instead of the whole row. Kept up to date from three sources: the row list's change count
// (zombies entering, leaving, changing rows), the moves of the listed zombies (their transforms
// are watched: SetPosition, Translate, SetParent and animation curves report them), and a
// fresh read of every listed zombie's x on the first search of each frame.
//
// A row whose zombies cannot be followed (one with a parent, one listed twice or in two rows,
// a position that is not a number) is answered by the plain scan instead.
#pragma once

#include <cstdint>
#include <vector>

#include "core/game_model.h"

namespace game {
using namespace lg;

class ZombieIndex {
 public:
  static ZombieIndex& Instance() { return instance_ ? *instance_ : Create(); }

  // Row `row` (0 to 4) of `list` brought up to date, or null when it must be scanned.
  struct Row;
  const Row* Sync(int row, const RowList& list);

  // The row-band answers by definition: one pass over the list in list order, dx = zombie x −
  // `sx`. What the index must answer; also the answer for rows it cannot follow.
  static bool ScanAny(const RowList& list, float sx, float min, float max);
  static GameObject* ScanClosest(const RowList& list, float sx, float min, float max);
  static void ScanAll(const RowList& list, float sx, float min, float max,
                      std::vector<Ref<GameObject>>& out);

  // The radius forms by definition, over every row in order: distance = the straight line from
  // `p` (≤ range counts; the closest needs < range).
  static float Distance(Vec3 a, Vec3 b);
  static bool ScanAnyNear(const GameModel& model, Vec3 p, float range);
  static GameObject* ScanClosestNear(const GameModel& model, Vec3 p, float range);
  static std::vector<Ref<GameObject>> ScanAllNear(const GameModel& model, Vec3 p, float range);

  // The list indices of row `row`'s entries whose dx from `sx` lies in [-reach, reach] (every
  // index when the row cannot be followed), in list order; valid until the next call.
  const std::vector<uint32_t>& Near(int row, const RowList& list, float sx, float reach);

  // No zombie of a synced row lies within [min, max] of `sx`: the band misses the row's ends,
  // as most searches do (a pea on its way, a shooter with no zombie ahead).
  static bool Outside(const Row& r, float sx, float min, float max) {
    return r.order.empty() || r.xs[r.order.front()] - sx > max || r.xs[r.order.back()] - sx < min;
  }
  // The answers over a synced row; `sx` is the searcher's x. Same results as the scans.
  static bool Any(const Row& r, const RowList& list, float sx, float min, float max);
  static GameObject* Closest(const Row& r, const RowList& list, float sx, float min, float max);
  static void All(const Row& r, const RowList& list, float sx, float min, float max,
                  std::vector<Ref<GameObject>>& out);

  struct Row {
    // Nothing to bring up to date: already synced this frame, nothing moved or changed since.
    bool Current(const RowList& l) const {
      const Engine* e = Engine::CurrentOrNull();
      return list == &l && version == l.version() && !scan && dirty.empty() && engine == e &&
             frame == (e ? e->time().frameCount : 0);
    }

    const RowList* list = nullptr;
    uint64_t version = 0;
    const void* engine = nullptr;
    uint64_t frame = 0;
    uint32_t build = 0;  // tags of this build's watched transforms carry it
    bool scan = true;
    std::vector<float> xs;        // by list index: the zombie's x (+inf for an empty entry)
    std::vector<uint32_t> order;  // list indices by (x, index)
    std::vector<uint32_t> rank;   // place of each list index in `order`
    std::vector<uint32_t> dirty;  // list indices moved since the last sync
    std::vector<uint8_t> queued;
    std::vector<uint32_t> scratch;
  };

 private:
  ZombieIndex();
  static ZombieIndex& Create();
  static inline ZombieIndex* instance_ = nullptr;  // lives for the run, like the model
  const Row* SyncRow(Row& r, int row, const RowList& list);
  static void OnMoved(uint64_t tag);
  bool StillWatching(uint64_t tag, const GameObject* go) const;
  void Rebuild(int row, const RowList& list);
  void Refresh(Row& r, const RowList& list);
  void Place(Row& r, uint32_t li);  // restores the order after xs[li] changed
  bool Read(Row& r, const RowList& list, uint32_t li);

  Row rows_[GameModel::ROWS];
  std::vector<uint32_t> near_;
  uint32_t nextBuild_ = 1;
};

// Every search syncs its row first; most find it current.
inline const ZombieIndex::Row* ZombieIndex::Sync(int row, const RowList& list) {
  if (row < 0 || row >= GameModel::ROWS) return nullptr;
  Row& r = rows_[row];
  return r.Current(list) ? &r : SyncRow(r, row, list);
}

}  // namespace game
