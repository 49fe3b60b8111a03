#include "projectiles/search_zombie.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "projectiles/zombie_index.h"

namespace game {

LG_REGISTER_COMPONENT(SearchZombie);

namespace {
constexpr float kFar = 10000;  // beyond the lawn: the closest searches start from here

float Distance(Vec3 a, Vec3 b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A row off the lawn is a caller error; it finds nothing rather than reading past the lists.
bool OffLawn(int row) { return row < 0 || row >= GameModel::ROWS; }

#ifdef NDEBUG
constexpr bool kCheckIndex = false;
#else
constexpr bool kCheckIndex = true;
#endif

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

void SearchZombie::Awake() { model = &GameModel::GetInstance(); }

// Entries whose zombie has been destroyed count as empty and are skipped everywhere.

bool SearchZombie::IsZombieInRange(int row, float min, float max) const {
  if (OffLawn(row)) return false;
  const float x = transform().position().x;
  const RowList& list = Model().zombieList[row];
  const ZombieIndex::Row* index = ZombieIndex::Instance().Sync(row, list);
  if (!index) return ZombieIndex::ScanAny(list, x, min, max);
  const bool any = ZombieIndex::Any(*index, list, x, min, max);
  return kCheckIndex ? Checked(any, ZombieIndex::ScanAny(list, x, min, max), "IsZombieInRange")
                     : any;
}

bool SearchZombie::IsZombieInRange(float range) const {
  const Vec3 p = transform().position();
  for (const auto& list : Model().zombieList) {
    for (const auto& z : list) {
      GameObject* go = z.get();
      if (go && Distance(go->transform().position(), p) <= range) return true;
    }
  }
  return false;
}

GameObject* SearchZombie::SearchClosetZombie(int row, float min, float max) const {
  if (OffLawn(row)) return nullptr;
  const float x = transform().position().x;
  const RowList& list = Model().zombieList[row];
  const ZombieIndex::Row* index = ZombieIndex::Instance().Sync(row, list);
  if (!index) return ZombieIndex::ScanClosest(list, x, min, max);
  GameObject* found = ZombieIndex::Closest(*index, list, x, min, max);
  return kCheckIndex
             ? Checked(found, ZombieIndex::ScanClosest(list, x, min, max), "SearchClosetZombie")
             : found;
}

GameObject* SearchZombie::SearchClosetZombie(float range) const {
  const Vec3 p = transform().position();
  float best = kFar;
  GameObject* result = nullptr;
  for (const auto& list : Model().zombieList) {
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
  ZombieIndex::All(*index, list, x, min, max, out);
  if (kCheckIndex) {
    std::vector<Ref<GameObject>> scanned;
    ZombieIndex::ScanAll(list, x, min, max, scanned);
    Checked(out, scanned, "SearchZombiesInRange");
  }
  return out;
}

std::vector<Ref<GameObject>> SearchZombie::SearchZombiesInRange(float range) const {
  std::vector<Ref<GameObject>> out;
  const Vec3 p = transform().position();
  for (const auto& list : Model().zombieList) {
    for (const auto& z : list) {
      GameObject* go = z.get();
      if (go && Distance(go->transform().position(), p) <= range) out.push_back(go);
    }
  }
  return out;
}

}  // namespace game
