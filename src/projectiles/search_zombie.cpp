/*
 * Answers which zombies are in reach of the object that carries the component. A row search syncs
 * its row with the shared index and reads the answer off the sorted order, or makes a plain pass
 * over the list when the index returns null. A radius search goes row by row, takes from the index
 * the entries near enough along x and lets the straight-line distance decide. In builds without
 * NDEBUG an indexed answer is also worked out by the scan, and the two must agree.
 */
#include "projectiles/search_zombie.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "projectiles/zombie_index.h"

namespace game {

LG_REGISTER_COMPONENT(SearchZombie);

namespace {
constexpr float kFar = 10000;  // beyond the lawn: the closest searches start from here

// A row off the lawn is a caller error; it finds nothing rather than reading past the lists.
bool OffLawn(int row) { return row < 0 || row >= GameModel::ROWS; }

// Any zombie the radius forms can count lies within this of the searcher along x: a distance
// rounds below |dx| by far less than this slack.
float Reach(float range) { return range + std::abs(range) * 1e-5f + 1e-6f; }

// Takes a bool, a pointer or a whole vector. For a vector the order counts as well as the members,
// so the right zombies in the wrong order abort too.
template <class T>
T Checked(T indexed, T scanned, const char* query) {
  if (indexed != scanned) {
    std::fprintf(stderr,
                 "SearchZombie::%s: the row index disagrees with the row list (a listed zombie "
                 "moved by a plain write to localPosition instead of SetPosition or Translate?)\n",
                 query);
    std::abort();
  }
  return indexed;
}
}  // namespace

void SearchZombie::Describe(TypeBuilder&) {}

// Until this has run, Model() falls back to the singleton, so a search made before Awake still
// reads the row lists.
void SearchZombie::Awake() { model = &GameModel::GetInstance(); }

// Entries whose zombie has been destroyed count as empty and are skipped everywhere.

bool SearchZombie::IsZombieInRange(int row, float min, float max) const {
  if (OffLawn(row)) return false;
  const float x = transform().position().x;
  const RowList& list = Model().zombieList[row];
  const ZombieIndex::Row* index = ZombieIndex::Instance().Sync(row, list);
  if (!index) return ZombieIndex::ScanAny(list, x, min, max);
  // The row's two ends settle most misses without a binary search; Any runs only when the band
  // overlaps the span between them.
  const bool any =
      !ZombieIndex::Outside(*index, x, min, max) && ZombieIndex::Any(*index, list, x, min, max);
  return kCheckIndex ? Checked(any, ZombieIndex::ScanAny(list, x, min, max), "IsZombieInRange")
                     : any;
}

GameObject* SearchZombie::SearchClosetZombie(int row, float min, float max) const {
  return ClosestInRow(Model(), row, transform().position().x, min, max);
}

// `index` is null for a row that must be scanned. With checks on, ClosestInRow skips its early
// return, so the test of the row's ends is made here and a miss is compared with the scan too.
GameObject* SearchZombie::ClosestIn(const RowList& list, const ZombieIndex::Row* index, float x,
                                    float min, float max) {
  if (!index) return ZombieIndex::ScanClosest(list, x, min, max);
  GameObject* found = ZombieIndex::Outside(*index, x, min, max)
                          ? nullptr
                          : ZombieIndex::Closest(*index, list, x, min, max);
  return kCheckIndex
             ? Checked(found, ZombieIndex::ScanClosest(list, x, min, max), "SearchClosetZombie")
             : found;
}

std::vector<Ref<GameObject>> SearchZombie::SearchZombiesInRange(int row, float min,
                                                                float max) const {
  std::vector<Ref<GameObject>> out;
  if (OffLawn(row)) return out;
  const float x = transform().position().x;
  const RowList& list = Model().zombieList[row];
  const ZombieIndex::Row* index = ZombieIndex::Instance().Sync(row, list);
  if (!index) {
    ZombieIndex::ScanAll(list, x, min, max, out);
    return out;
  }
  // All appends in list order, not by x, as the scan does; the check below compares entry by
  // entry.
  ZombieIndex::All(*index, list, x, min, max, out);
  if (kCheckIndex) {
    std::vector<Ref<GameObject>> scanned;
    ZombieIndex::ScanAll(list, x, min, max, scanned);
    Checked(out, scanned, "SearchZombiesInRange");
  }
  return out;
}

// The radius forms read only the zombies that the row index finds within reach along x, in
// the same order as the definitions.

bool SearchZombie::IsZombieInRange(float range) const {
  const Vec3 p = transform().position();
  ZombieIndex& index = ZombieIndex::Instance();
  bool any = false;
  // The break below leaves only the inner loop; `!any` ends the walk over the rows.
  for (int row = 0; row < GameModel::ROWS && !any; ++row) {
    const RowList& list = Model().zombieList[row];
    // Near judges x alone, so its entries may still be too far off in y or z, or destroyed. Its
    // result is overwritten by the next call, so one row is finished before the next is asked for.
    for (uint32_t li : index.Near(row, list, p.x, Reach(range))) {
      GameObject* go = list[li].get();
      if (go && ZombieIndex::Distance(go->transform().position(), p) <= range) {
        any = true;
        break;
      }
    }
  }
  return kCheckIndex ? Checked(any, ZombieIndex::ScanAnyNear(Model(), p, range), "IsZombieInRange")
                     : any;
}

GameObject* SearchZombie::SearchClosetZombie(float range) const {
  const Vec3 p = transform().position();
  ZombieIndex& index = ZombieIndex::Instance();
  float best = kFar;
  GameObject* result = nullptr;
  for (int row = 0; row < GameModel::ROWS; ++row) {
    const RowList& list = Model().zombieList[row];
    for (uint32_t li : index.Near(row, list, p.x, Reach(range))) {
      GameObject* go = list[li].get();
      if (!go) continue;
      float d = ZombieIndex::Distance(go->transform().position(), p);
      // Both bounds are strict: a zombie exactly at `range` is left out, and of two at one
      // distance the first met stays. With 0.4 in row 1 and 0.4 in row 3, the one in row 1 is
      // returned.
      if (d < range && d < best) {
        result = go;
        best = d;
      }
    }
  }
  return kCheckIndex ? Checked(result, ZombieIndex::ScanClosestNear(Model(), p, range),
                               "SearchClosetZombie")
                     : result;
}

std::vector<Ref<GameObject>> SearchZombie::SearchZombiesInRange(float range) const {
  std::vector<Ref<GameObject>> out;
  const Vec3 p = transform().position();
  ZombieIndex& index = ZombieIndex::Instance();
  for (int row = 0; row < GameModel::ROWS; ++row) {
    const RowList& list = Model().zombieList[row];
    for (uint32_t li : index.Near(row, list, p.x, Reach(range))) {
      GameObject* go = list[li].get();
      if (go && ZombieIndex::Distance(go->transform().position(), p) <= range) out.push_back(go);
    }
  }
  if (kCheckIndex)
    Checked(out, ZombieIndex::ScanAllNear(Model(), p, range), "SearchZombiesInRange");
  return out;
}

}  // namespace game
