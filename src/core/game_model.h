// The shared model of the running stage: who stands in each cell, which zombies walk and
// which bullets fly in each row, the player's sun and whether it is a day stage. A plain
// object that lives for the whole run; every reference in it is non-owning.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/core/engine.h"

namespace game {
using namespace lg;

class StageMap;

// A row's list of zombies or bullets: a vector of references that counts its changes, so that
// an index over it (the zombie search's) knows when to rebuild. Read-only iteration; change it
// with push_back, erase, clear or assignment.
class RowList {
 public:
  using value_type = Ref<GameObject>;
  using const_iterator = std::vector<Ref<GameObject>>::const_iterator;
  using iterator = const_iterator;

  RowList() = default;
  RowList(std::initializer_list<Ref<GameObject>> items) : items_(items) {}
  RowList(const RowList& o) : items_(o.items_) {}
  RowList& operator=(const RowList& o) {
    items_ = o.items_;
    Changed();
    return *this;
  }
  RowList& operator=(std::initializer_list<Ref<GameObject>> items) {
    items_ = items;
    Changed();
    return *this;
  }

  void push_back(Ref<GameObject> r) {
    items_.push_back(r);
    Changed();
  }
  const_iterator erase(const_iterator it) {
    Changed();
    return items_.erase(it);
  }
  void clear() {
    items_.clear();
    Changed();
  }

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const Ref<GameObject>& operator[](size_t i) const { return items_[i]; }
  const Ref<GameObject>& at(size_t i) const { return items_.at(i); }
  const Ref<GameObject>& front() const { return items_.front(); }
  const Ref<GameObject>& back() const { return items_.back(); }

  // Unique over the run: two lists, or one list before and after a change, never share one.
  uint64_t version() const { return version_; }

 private:
  static uint64_t NextVersion() {
    static uint64_t next = 0;
    return ++next;
  }
  void Changed() { version_ = NextVersion(); }

  std::vector<Ref<GameObject>> items_;
  uint64_t version_ = NextVersion();
};

class GameModel {
 public:
  static constexpr int ROWS = 5;
  static constexpr int COLS = 9;
  using RowList = game::RowList;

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
