/*
 * Keeps the list entries of each row sorted by x and answers band searches by binary search in
 * that order. A move of a watched transform only queues its entry; the row's next search brings
 * the order up to date, by a rebuild after a change of list, version or engine, by reading every x
 * again on a new frame, or else by moving just the queued entries. A row that cannot be followed
 * is left to the plain scans until the next frame or change. The scans define the answers, so
 * comparisons, ties and list order must match theirs.
 */
#include "projectiles/zombie_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace game {

namespace {
constexpr float kFar = 10000;  // the closest search's starting bound
constexpr float kEmpty = std::numeric_limits<float>::infinity();

// A watch tag: the build of the row's index, the row and the list index.
uint64_t Tag(uint32_t build, int row, uint32_t li) {
  // Build 3, row 2, index 5 give 0x302000005. The index has only the low 24 bits, and Rebuild
  // leaves longer lists to the scan. Builds count from 1, so that 0 can mean a transform without a
  // tag.
  return (static_cast<uint64_t>(build) << 32) | (static_cast<uint64_t>(row) << 24) | li;
}

// Equal x is decided by the list index, so no two entries tie and the order is fully determined.
// Empty entries, at +inf, go last.
bool Less(const std::vector<float>& xs, uint32_t a, uint32_t b) {
  return xs[a] < xs[b] || (xs[a] == xs[b] && a < b);
}
}  // namespace

ZombieIndex& ZombieIndex::Create() {
  if (!instance_) instance_ = new ZombieIndex();
  return *instance_;
}

ZombieIndex::ZombieIndex() { Transform::onWatchedMove = &ZombieIndex::OnMoved; }

// Only notes the entry, so many moves between two searches cost one update.
void ZombieIndex::OnMoved(uint64_t tag) {
  ZombieIndex& self = Instance();
  const auto row = static_cast<size_t>((tag >> 24) & 0xff);
  if (row >= GameModel::ROWS) return;
  Row& r = self.rows_[row];
  const auto li = static_cast<uint32_t>(tag & 0xffffff);
  // A tag from an earlier build is dropped, as its list index may now mean another zombie.
  // `queued` keeps an entry that moves three times from being listed three times.
  if (r.build != static_cast<uint32_t>(tag >> 32) || li >= r.queued.size() || r.queued[li]) return;
  r.queued[li] = 1;
  r.dirty.push_back(li);
}

const ZombieIndex::Row* ZombieIndex::SyncRow(Row& r, int row, const RowList& list) {
  const Engine* e = Engine::CurrentOrNull();
  const uint64_t frame = e ? e->time().frameCount : 0;
  const bool changed = r.list != &list || r.version != list.version() || r.engine != e;
  // A scanned row gets a new try on each new frame, in case the zombie that could not be followed
  // has become an ordinary one.
  if (changed || (r.scan && r.frame != frame)) {
    Rebuild(row, list);
  } else if (r.scan) {
    // scanned until the next frame or change
  } else if (r.frame != frame) {
    Refresh(r, list);
  } else {
    // Each entry is read and placed before the next is read. Place relies on this: all other
    // entries must still be in order by the x stored for them.
    for (size_t k = 0; k < r.dirty.size() && !r.scan; ++k) {
      const uint32_t li = r.dirty[k];
      r.queued[li] = 0;
      if (Read(r, list, li)) Place(r, li);
    }
    r.dirty.clear();
  }
  return r.scan ? nullptr : &r;
}

bool ZombieIndex::Read(Row& r, const RowList& list, uint32_t li) {
  GameObject* go = list[li].get();
  if (!go) {
    // An entry at infinity sorts behind every zombie, so the list indices stay as they are without
    // a gap in the order.
    r.xs[li] = kEmpty;
    return true;
  }
  const Transform& t = go->transform();
  const float x = t.position().x;
  // A position that is not a number compares false with everything, which would break the sort and
  // the binary searches.
  if (t.parent() || std::isnan(x)) {
    r.scan = true;
    return false;
  }
  r.xs[li] = x;
  return true;
}

// True when `tag` belongs to a row index that is current and still lists `go` at that place.
bool ZombieIndex::StillWatching(uint64_t tag, const GameObject* go) const {
  const auto row = static_cast<size_t>((tag >> 24) & 0xff);
  const auto li = static_cast<uint32_t>(tag & 0xffffff);
  if (row >= GameModel::ROWS) return false;
  const Row& o = rows_[row];
  // A list that has changed since its build makes that row's tags void, as the row will be rebuilt
  // anyway. A zombie that has just changed rows is therefore not taken for one listed in both.
  return o.build == static_cast<uint32_t>(tag >> 32) && o.list && o.version == o.list->version() &&
         li < o.list->size() && (*o.list)[li].handle() == go->handle();
}

void ZombieIndex::Rebuild(int row, const RowList& list) {
  Row& r = rows_[row];
  const Engine* e = Engine::CurrentOrNull();
  r.list = &list;
  r.version = list.version();
  r.engine = e;
  r.frame = e ? e->time().frameCount : 0;
  // List, version and build must be set before the loop below: StillWatching compares with them,
  // so tags of this row's earlier build no longer count, while an entry listed twice meets the tag
  // just written.
  r.build = nextBuild_++;
  r.scan = false;
  r.dirty.clear();
  const size_t n = list.size();
  if (n >= (1u << 24)) {
    r.scan = true;
    return;
  }
  r.xs.resize(n);
  r.order.resize(n);
  r.rank.resize(n);
  r.queued.assign(n, 0);
  for (uint32_t li = 0; li < n; ++li) {
    if (GameObject* go = list[li].get()) {
      Transform& t = go->transform();
      // Already watched by this build (listed twice) or by another row's current build (in
      // two lists): one tag cannot serve both, so both rows scan.
      if (const uint64_t old = t.watchTag; old && StillWatching(old, go)) {
        rows_[(old >> 24) & 0xff].scan = true;
        r.scan = true;
      }
      t.watchTag = Tag(r.build, row, li);
    }
    if (!Read(r, list, li)) r.scan = true;
  }
  if (r.scan) return;
  std::iota(r.order.begin(), r.order.end(), 0u);
  std::sort(r.order.begin(), r.order.end(),
            [&xs = r.xs](uint32_t a, uint32_t b) { return Less(xs, a, b); });
  // `rank` is the inverse of `order`: x values 2, 5, 1 give order 2, 0, 1 and rank 1, 2, 0.
  for (uint32_t p = 0; p < n; ++p) r.rank[r.order[p]] = p;
}

// The first search of a frame reads every x again, so that moves the watch cannot see (plain
// writes between frames) are caught too; the order from last frame is nearly right.
void ZombieIndex::Refresh(Row& r, const RowList& list) {
  // `r` must be an element of rows_, since its row number is taken from its place there.
  const int row = static_cast<int>(&r - rows_);
  const uint32_t n = static_cast<uint32_t>(list.size());
  const HandleTable objects;
  constexpr uint32_t kAhead = 4;  // zombies in flight: the read waits on hardly any load
  for (uint32_t li = 0; li < n; ++li) {
    if (li + kAhead < n) {
      if (GameObject* ahead = list[li + kAhead].get(objects)) __builtin_prefetch(ahead);
    }
    GameObject* go = list[li].get(objects);
    if (!go) {
      r.xs[li] = kEmpty;
      continue;
    }
    const Transform& t = go->transform();
    // With another tag on the transform, its moves are no longer reported to this entry. Rebuild
    // reads and sorts the whole row itself, so nothing is left to do here afterwards.
    if (t.watchTag != Tag(r.build, row, li)) {
      Rebuild(row, list);
      return;
    }
    const float x = t.position().x;
    if (t.parent() || std::isnan(x)) {
      r.scan = true;
      return;
    }
    r.xs[li] = x;
  }
  r.frame = Engine::CurrentOrNull() ? Engine::Current().time().frameCount : 0;
  // Every x has just been read, so the queued moves are already included.
  r.dirty.clear();
  std::fill(r.queued.begin(), r.queued.end(), 0);
  auto& o = r.order;
  bool moved = false;
  // An insertion sort: an entry still in place costs one comparison, and one that has overtaken a
  // neighbour shifts by one.
  for (size_t i = 1; i < o.size(); ++i) {
    const uint32_t v = o[i];
    size_t j = i;
    for (; j > 0 && Less(r.xs, v, o[j - 1]); --j) o[j] = o[j - 1];
    o[j] = v;
    moved |= j != i;
  }
  // Walkers of one pace keep their order: the places are still right then.
  if (moved) {
    for (uint32_t p = 0; p < n; ++p) r.rank[o[p]] = p;
  }
}

// Moves one entry to its new place, shifting those it passes and correcting their ranks on the
// way. At most one of the two loops does anything. With order 0, 2, 1 at x 1, 2, 3, entry 1
// falling to 1.5 pushes entry 2 up and gives order 0, 1, 2.
void ZombieIndex::Place(Row& r, uint32_t li) {
  auto& o = r.order;
  uint32_t p = r.rank[li];
  while (p > 0 && Less(r.xs, li, o[p - 1])) {
    o[p] = o[p - 1];
    r.rank[o[p]] = p;
    --p;
  }
  while (p + 1 < o.size() && Less(r.xs, o[p + 1], li)) {
    o[p] = o[p + 1];
    r.rank[o[p]] = p;
    ++p;
  }
  o[p] = li;
  r.rank[li] = p;
}

// ---- the answers by definition ----------------------------------------------------------

bool ZombieIndex::ScanAny(const RowList& list, float x, float min, float max) {
  for (const auto& z : list) {
    GameObject* go = z.get();
    if (!go) continue;
    float dx = go->transform().position().x - x;
    // A dx that is not a number fails these comparisons, so such a zombie is never found.
    if (min <= dx && dx <= max) return true;
  }
  return false;
}

GameObject* ZombieIndex::ScanClosest(const RowList& list, float x, float min, float max) {
  float best = kFar;
  GameObject* result = nullptr;
  for (const auto& z : list) {
    GameObject* go = z.get();
    if (!go) continue;
    float dx = go->transform().position().x - x;
    // Strictly less, so the earlier entry wins a tie, even between one ahead and one behind.
    if (min <= dx && dx <= max && std::abs(dx) < best) {
      result = go;
      best = std::abs(dx);
    }
  }
  return result;
}

void ZombieIndex::ScanAll(const RowList& list, float x, float min, float max,
                          std::vector<Ref<GameObject>>& out) {
  for (const auto& z : list) {
    GameObject* go = z.get();
    if (!go) continue;
    float dx = go->transform().position().x - x;
    if (min <= dx && dx <= max) out.push_back(go);
  }
}

// The radius forms: rows 0 to 4, each list in list order.
float ZombieIndex::Distance(Vec3 a, Vec3 b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool ZombieIndex::ScanAnyNear(const GameModel& model, Vec3 p, float range) {
  for (const auto& list : model.zombieList) {
    for (const auto& z : list) {
      GameObject* go = z.get();
      if (go && Distance(go->transform().position(), p) <= range) return true;
    }
  }
  return false;
}

GameObject* ZombieIndex::ScanClosestNear(const GameModel& model, Vec3 p, float range) {
  float best = kFar;
  GameObject* result = nullptr;
  for (const auto& list : model.zombieList) {
    for (const auto& z : list) {
      GameObject* go = z.get();
      if (!go) continue;
      float d = Distance(go->transform().position(), p);
      if (d < range && d < best) {
        result = go;
        best = d;
      }
    }
  }
  return result;
}

std::vector<Ref<GameObject>> ZombieIndex::ScanAllNear(const GameModel& model, Vec3 p, float range) {
  std::vector<Ref<GameObject>> out;
  for (const auto& list : model.zombieList) {
    for (const auto& z : list) {
      GameObject* go = z.get();
      if (go && Distance(go->transform().position(), p) <= range) out.push_back(go);
    }
  }
  return out;
}

// ---- the answers ------------------------------------------------------------------------
// dx = x − sx grows with x, so the zombies with min ≤ dx ≤ max are one run of the order.

namespace {
// A half-open run of places in `order`; it is empty when both are equal.
struct Band {
  std::vector<uint32_t>::const_iterator lo, hi;
};
Band InBand(const ZombieIndex::Row& r, float sx, float min, float max) {
  const auto& xs = r.xs;
  if (ZombieIndex::Outside(r, sx, min, max)) return {r.order.end(), r.order.end()};
  // The dx is computed just as in the scans. Comparing x with `sx + min` instead could round
  // differently at the edge of the band. With x 1, 2, 4, 7, sx 1.5 and band 0 to 3, the dx are
  // -0.5, 0.5, 2.5, 5.5 and the run holds 2 and 4.
  auto lo = std::partition_point(r.order.begin(), r.order.end(),
                                 [&](uint32_t li) { return !(min <= xs[li] - sx); });
  // Searching from `lo` makes a band with min above max empty instead of putting its end before
  // its start.
  auto hi =
      std::partition_point(lo, r.order.end(), [&](uint32_t li) { return xs[li] - sx <= max; });
  return {lo, hi};
}
}  // namespace

bool ZombieIndex::Any(const Row& r, const RowList& list, float sx, float min, float max) {
  for (auto [it, hi] = InBand(r, sx, min, max); it != hi; ++it) {
    // A zombie may have been destroyed since its x was read, so the entry is looked up again.
    if (list[*it].get()) return true;
  }
  return false;
}

GameObject* ZombieIndex::Closest(const Row& r, const RowList& list, float sx, float min,
                                 float max) {
  const auto& xs = r.xs;
  const auto [lo, hi] = InBand(r, sx, min, max);
  // Splits the band at the searcher. |dx| does not fall going outward from here on either side, so
  // each walk can stop at the first entry that is too far.
  const auto mid = std::partition_point(lo, hi, [&](uint32_t li) { return xs[li] - sx < 0; });
  // The smallest |dx| below the starting bound; on a tie the earlier list entry.
  bool found = false;
  float best = kFar;
  uint32_t bestLi = 0;
  auto consider = [&](uint32_t li, float a) {
    if (found ? a > best : !(a < kFar)) return false;  // further ones are farther
    if (!list[li].get()) return true;
    // Here `a` is at most `best`, so the last test decides ties only. Entry 3 at dx 0.2 is met
    // first, but entry 0 at -0.2 replaces it, as in the scan.
    if (!found || a < best || li < bestLi) {
      found = true;
      best = a;
      bestLi = li;
    }
    return true;
  };
  for (auto it = mid; it != hi; ++it) {
    if (!consider(*it, std::abs(xs[*it] - sx))) break;
  }
  // Steps back before reading, because `mid` belongs to the other walk and may be the end of the
  // order.
  for (auto it = mid; it != lo;) {
    --it;
    if (!consider(*it, std::abs(xs[*it] - sx))) break;
  }
  return found ? list[bestLi].get() : nullptr;
}

const std::vector<uint32_t>& ZombieIndex::Near(int row, const RowList& list, float sx,
                                               float reach) {
  near_.clear();
  if (const Row* r = Sync(row, list)) {
    for (auto [it, hi] = InBand(*r, sx, -reach, reach); it != hi; ++it) near_.push_back(*it);
    // Back from x order to list order, on which the callers' ties and snapshots depend.
    std::sort(near_.begin(), near_.end());
  } else {
    // Without an index every entry is handed over, already in list order, and the caller's
    // distance test does all the sorting out.
    for (uint32_t li = 0; li < list.size(); ++li) near_.push_back(li);
  }
  return near_;
}

void ZombieIndex::All(const Row& r, const RowList& list, float sx, float min, float max,
                      std::vector<Ref<GameObject>>& out) {
  // `scratch` is working space that no answer is read from later, so writing to it leaves the
  // index as it was; keeping it in the row reuses its storage.
  auto& hits = const_cast<Row&>(r).scratch;
  hits.clear();
  for (auto [it, hi] = InBand(r, sx, min, max); it != hi; ++it) {
    if (list[*it].get()) hits.push_back(*it);
  }
  std::sort(hits.begin(), hits.end());  // list order
  for (uint32_t li : hits) out.push_back(list[li]);
}

}  // namespace game
