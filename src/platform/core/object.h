// Handles and references: everything that can die is reached through a generational handle,
// so a reference to a destroyed object tests empty instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lg {

// serial 0 is the null handle. Serials are unique for the whole process, so a handle from an
// earlier engine or scene never matches a new object that reuses its slot.
struct Handle {
  uint32_t index = 0;
  uint64_t serial = 0;
  bool IsNull() const { return serial == 0; }
  bool operator==(const Handle&) const = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  Handle handle() const { return handle_; }
  uint64_t id() const { return handle_.serial; }

 protected:
  Object() = default;

 private:
  friend class Engine;
  Handle handle_;
};

namespace detail {
struct Slot {
  uint64_t serial = 0;
  Object* object = nullptr;
};
inline std::vector<Slot>* g_slots = nullptr;  // the running engine's slot table
}  // namespace detail

inline Object* ResolveHandle(Handle h) {
  const auto* slots = detail::g_slots;
  if (h.serial == 0 || slots == nullptr || h.index >= slots->size()) return nullptr;
  const auto& slot = (*slots)[h.index];
  return slot.serial == h.serial ? slot.object : nullptr;
}

// ResolveHandle with the table read once, for a loop that resolves many handles and creates or
// destroys nothing meanwhile. An empty slot holds serial 0 and no object, so the null handle
// needs no test of its own.
class HandleTable {
 public:
  HandleTable()
      : slots_(detail::g_slots ? detail::g_slots->data() : nullptr),
        size_(detail::g_slots ? detail::g_slots->size() : 0) {}
  Object* Resolve(Handle h) const {
    if (h.index >= size_) return nullptr;
    const detail::Slot& slot = slots_[h.index];
    return slot.serial == h.serial ? slot.object : nullptr;
  }

 private:
  const detail::Slot* slots_;
  size_t size_;
};

// Non-owning reference to a GameObject or a component. Empty once the target is destroyed
// (destruction takes effect at the end of the frame).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}

  T* get() const { return static_cast<T*>(ResolveHandle(handle_)); }
  T* get(const HandleTable& table) const { return static_cast<T*>(table.Resolve(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Identity: two references to the same object are equal even after it died.
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }
  bool operator==(const T* p) const { return p ? handle_ == p->handle() : !get(); }

  Handle handle() const { return handle_; }
  void Reset() { handle_ = {}; }
  static Ref FromHandle(Handle h) {
    Ref r;
    r.handle_ = h;
    return r;
  }

 private:
  Handle handle_;
};

}  // namespace lg
