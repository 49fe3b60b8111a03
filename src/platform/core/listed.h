// Registration lists whose items remember their place, so that leaving a list costs O(1)
// instead of a search: destroying many objects stays linear in what is destroyed.
//
// `place(item)` returns a reference to the item's own index field (kUnlisted when not listed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lg {

inline constexpr uint32_t kUnlisted = UINT32_MAX;

template <class T, class PlaceOf>
void ListAdd(std::vector<T*>& list, T* item, PlaceOf place) {
  place(item) = static_cast<uint32_t>(list.size());
  list.push_back(item);
}

// Unordered lists: the last item moves into the gap.
template <class T, class PlaceOf>
void ListSwapRemove(std::vector<T*>& list, T* item, PlaceOf place) {
  const uint32_t i = place(item);
  if (i >= list.size() || list[i] != item) return;
  T* last = list.back();
  list[i] = last;
  place(last) = i;
  list.pop_back();
  place(item) = kUnlisted;
}

// Ordered lists: the entry turns null and ListCompact closes the gaps later.
template <class T, class PlaceOf>
bool ListNullOut(std::vector<T*>& list, T* item, PlaceOf place) {
  const uint32_t i = place(item);
  if (i >= list.size() || list[i] != item) return false;
  list[i] = nullptr;
  place(item) = kUnlisted;
  return true;
}

// Drops null entries and those `drop` picks (their place becomes kUnlisted), keeping order.
template <class T, class PlaceOf, class Drop>
void ListCompact(std::vector<T*>& list, PlaceOf place, Drop drop) {
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    T* item = list[r];
    if (!item) continue;
    if (drop(item)) {
      place(item) = kUnlisted;
      continue;
    }
    place(item) = static_cast<uint32_t>(w);
    list[w++] = item;
  }
  list.resize(w);
}
template <class T, class PlaceOf>
void ListCompact(std::vector<T*>& list, PlaceOf place) {
  ListCompact(list, place, [](T*) { return false; });
}

}  // namespace lg
