// Scene objects, their transforms and the component base class.
//
// A GameObject owns its components; the engine owns the objects. Lifecycle calls on a
// component: Awake when created (also while disabled), OnEnable/OnDisable when it or its object
// becomes (in)active, Start once before its first Update, Update every frame while enabled and
// active, OnDestroy; OnMouseDown/Enter/Exit for objects with a 2D collider; OnGUI for the
// immediate-mode pass.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/loading/reflect.h"

namespace lg {

class GameObject;
class Engine;
class ObjectList;
class Sequence;
struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
inline size_t g_castTargets = 0;
template <class T>
size_t CastTargetId() {
  static const size_t id = g_castTargets++;
  return id;
}
// dynamic_cast<T*>(c), skipped for a class already known not to convert to T: an object's
// lookups pass over all its components, and most are of another kind.
template <class T>
T* CastComponent(Component* c);
}  // namespace detail

class Transform {
  // What a frame reads of most objects comes first: with the object's flags it fills the
  // object's first cache line (GameObject is aligned to one); the rotation starts the next.
  GameObject* parent_ = nullptr;

 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  // A tag set by a system that follows this object's moves (the zombie search's index): moves
  // through SetPosition, Translate, SetParent and animation curves call `onWatchedMove` with it.
  // Plain writes to localPosition are not seen; move watched objects through the methods.
  uint64_t watchTag = 0;
  Vec3 localPosition;
  alignas(16) Quat localRotation;  // read whole, never split over two cache lines
  Vec3 localScale{1, 1, 1};

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }

  // Root objects (most of a lawn) answer from their local values without a call.
  Vec3 position() const { return parent_ ? ParentedPosition() : localPosition; }
  void SetPosition(Vec3 world) {
    if (parent_)
      SetParentedPosition(world);
    else
      localPosition = world;
    if (watchTag) NotifyMoved();
  }
  Quat rotation() const { return parent_ ? ParentedRotation() : localRotation; }
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
  Vec3 lossyScale() const;
  Affine localToWorld() const;

  // Moves along the object's own axes (rotation applied) or along the world axes.
  void Translate(Vec3 delta, bool selfSpace = true) {
    if (selfSpace) delta = rotation() * delta;
    SetPosition(position() + delta);
  }
  // Rotates about the object's own axes by euler degrees.
  void Rotate(Vec3 degrees);

  void SetParent(GameObject* parent, bool worldPositionStays = true);

  static inline void (*onWatchedMove)(uint64_t tag) = nullptr;
  void NotifyMoved() const {
    if (watchTag && onWatchedMove) onWatchedMove(watchTag);
  }
  // A child by name, or a descendant by path ("Barr/txt_info").
  GameObject* Find(std::string_view path) const;

 private:
  friend class Engine;
  Vec3 ParentedPosition() const;
  void SetParentedPosition(Vec3 world);
  Quat ParentedRotation() const;
  GameObject& owner_;
  std::vector<GameObject*> children_;
};

class Component : public Object {
 public:
  ~Component() override = default;

  virtual const TypeInfo& Type() const = 0;
  static void Describe(TypeBuilder&) {}

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}
  virtual void OnMouseDown() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}
  virtual void OnGUI() {}

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Sequences run on this component; destroying the object ends them.
  SequenceHandle StartSequence(Sequence seq);
  SequenceHandle StartSequence(std::string name, Sequence seq);
  void StopSequence(std::string_view name);
  void StopSequence(SequenceHandle h);
  void StopAllSequences();

  // Calls scheduled by operation name, in game time; still delivered while disabled.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;
  void CancelInvoke(std::string_view method);
  void CancelInvoke();

 protected:
  Component() = default;
  // For constructors of components that wait to be started (tweens, sun flights): they are
  // created disabled unless an asset says otherwise.
  void SetEnabledOnCreate(bool on) { enabled_ = on; }

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  // Places in the engine's per-phase lists (kUnlisted when not in one).
  uint32_t startPlace_ = UINT32_MAX;
  uint32_t updatePlace_ = UINT32_MAX;
};

class alignas(64) GameObject final : public Object {
  // First: the frame's passes test the flags of every object they update, which then reads
  // and moves its transform, all in one cache line.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool persistent_ = false;  // survives scene loads
  Transform transform_;

 public:
  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool IsDestroying() const { return destroying_; }
  // Survives scene loads (DontDestroyOnLoad was called on its root).
  bool isPersistent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = detail::CastComponent<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    }
  }
  // Searches this object first, then its children depth-first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : transform_.children()) {
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (auto* child : transform_.children())
      child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->transform_.parent()) {
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  Component* GetComponent(std::string_view typeName) const;

  // Adds a component now: Awake runs inside the call, then OnEnable when active.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  Component* AddComponent(const TypeInfo& type);

  // Delivers to every component that declares an operation of that name.
  void SendMessage(std::string_view method, const Arg& arg = {});

  // Finds an object by name among the scene's and the surviving objects (active ones first).
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class ObjectList;
  friend class Transform;
  friend class Component;
  GameObject();
  std::vector<std::unique_ptr<Component>> components_;
  // The engine's list of objects in creation order.
  GameObject* prevObject_ = nullptr;
  GameObject* nextObject_ = nullptr;
};

template <class T>
T* detail::CastComponent(Component* c) {
  const size_t id = CastTargetId<T>();
  std::vector<int8_t>& known = c->Type().casts;
  if (id < known.size() && known[id] < 0) return nullptr;
  T* t = dynamic_cast<T*>(c);
  if (id >= known.size()) known.resize(id + 1, 0);
  known[id] = t ? 1 : -1;
  return t;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
inline Transform& Component::transform() const { return gameObject_->transform(); }
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

// ---- references in assets -----------------------------------------------------------------

// A scene object by path from the scene root (or from a template's root); written as its id.
template <>
struct Codec<Ref<GameObject>> {
  static void Read(Ref<GameObject>& v, const Json& j, ReadContext& ctx);
  static Json Write(const Ref<GameObject>& v);
};

// Resolves later, once the tree exists; `assign` receives the matching component.
void ReadComponentRef(const Json& j, ReadContext& ctx, bool (*matches)(Component*),
                      std::function<void(Component*)> assign);
Json WriteComponentRef(Component* c);

// A component by {"object": path, "component": type}, or by path alone (the first component
// of the field's type on that object).
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(Ref<T>& v, const Json& j, ReadContext& ctx) {
    v.Reset();
    Ref<T>* target = &v;
    ReadComponentRef(
        j, ctx, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
        [target](Component* c) { *target = Ref<T>(dynamic_cast<T*>(c)); });
  }
  static Json Write(const Ref<T>& v) { return WriteComponentRef(v.get()); }
};

}  // namespace lg
