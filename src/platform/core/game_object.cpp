/*
 * Works out world-space values by walking parent links, edits the hierarchy, creates and looks up
 * components, and reads and writes references in JSON. World values are not cached: each getter
 * recurses up to the root, so writing a local field is enough to move a whole subtree. Activation,
 * sequences and timed calls are handed to Engine::Current(). Reading a reference only checks its
 * JSON form and queues a lookup, which fills the target field when the deferred step runs.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace lg {

// ---- Transform ----------------------------------------------------------------------------

Affine Transform::localToWorld() const {
  Affine local = Affine::TRS(localPosition, localRotation, localScale);
  // The parent's matrix stands on the left, so a point goes through the local transform first and
  // the root's last.
  return parent_ ? parent_->transform().localToWorld() * local : local;
}

// Needs a parent; position() tests for one first. With an unrotated parent at x = 10 and scale 2,
// local x = 3 gives 16.
Vec3 Transform::ParentedPosition() const {
  return parent_->transform().localToWorld().Point(localPosition);
}

Quat Transform::ParentedRotation() const { return parent_->transform().rotation() * localRotation; }

// Multiplies scales axis by axis and ignores rotation, so under a turned, unevenly scaled parent
// it can differ from the scale inside localToWorld().
Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::Scale(parent_->transform().lossyScale(), localScale) : localScale;
}

// Undoes the parent's translation, then rotation, then scale: world x = 16 under an unrotated
// parent at 10 with scale 2 gives 6, then 3. An axis the parent scales to zero gets 0 instead of a
// division by zero.
void Transform::SetParentedPosition(Vec3 world) {
  const Transform& p = parent_->transform();
  Vec3 rel = p.rotation().Inverse() * (world - p.position());
  Vec3 s = p.lossyScale();
  localPosition = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0,
                   s.z != 0 ? rel.z / s.z : 0};
}

void Transform::SetRotation(Quat world) {
  localRotation = parent_ ? parent_->transform().rotation().Inverse() * world : world;
}

void Transform::Rotate(Vec3 degrees) { localRotation = localRotation * Quat::Euler(degrees); }

void Transform::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == &owner_) return;
  // The world values must be read before parent_ changes, because these getters go through it.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  if (parent_) std::erase(parent_->transform_.children_, &owner_);
  parent_ = parent;
  if (parent_) parent_->transform_.children_.push_back(&owner_);
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    // Dividing by the new parent's scale keeps the world scale: 6 under a parent of 2 becomes 3.
    // On an axis where the parent's scale is zero the old world value is stored as it is.
    Vec3 ps = parent_ ? parent_->transform().lossyScale() : Vec3{1, 1, 1};
    localScale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                  ps.z != 0 ? scale.z / ps.z : scale.z};
  }
  // Covers the case where local values stay and SetPosition was not called; otherwise a watched
  // object is reported a second time.
  NotifyMoved();
  // The new parent may differ in active state, so the object's own is refreshed; a root counts as
  // having an active parent. Without an engine this step is skipped.
  if (auto* e = Engine::CurrentOrNull()) {
    e->RefreshActive(owner_, parent_ ? parent_->activeInHierarchy() : true);
  }
}

// Takes the first child matching each part and never backtracks: for "a/b" with two children named
// "a", only the first is searched for "b". An empty path gives null.
GameObject* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  GameObject* found = nullptr;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    found = nullptr;
    for (auto* child : at->children_) {
      if (child->name == part) {
        found = child;
        break;
      }
    }
    if (!found) return nullptr;
    at = &found->transform();
  }
  return found;
}

// ---- GameObject ---------------------------------------------------------------------------

GameObject::GameObject() : transform_(*this) {}

bool GameObject::isPersistent() const {
  // Only the root's flag counts, so a whole tree shares one answer.
  const GameObject* root = this;
  while (root->transform_.parent()) root = root->transform_.parent();
  return root->persistent_;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  Engine::Current().RefreshActive(
      *this, transform_.parent() ? transform_.parent()->activeInHierarchy() : true);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (const auto& c : components_) {
    if (!c->destroying_ && c->Type().name == typeName) return c.get();
  }
  return nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  Engine& e = Engine::Current();
  Component* c = e.AddComponentRaw(*this, type);
  if (!c) return nullptr;
  // Each flag is set before its callback, so code called from inside Awake or OnEnable already
  // sees it as delivered.
  c->awoken_ = true;
  c->Awake();
  // Tested after Awake, which may have disabled or destroyed the component, or already caused its
  // OnEnable.
  if (c->enabled_ && activeInHierarchy_ && !c->enabledCalled_ && !c->destroying_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
  return c;
}

// The size is read again on each pass, so a component appended by a handler gets the message too.
void GameObject::SendMessage(std::string_view method, const Arg& arg) {
  // Index loop: a handler may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    if (const MethodInfo* m = c->Type().FindMethod(method)) m->call(*c, arg);
  }
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().Find(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) {
  return Engine::Current().FindWithTag(tag);
}

// ---- Component ----------------------------------------------------------------------------

void Component::SetEnabled(bool on) { Engine::Current().EnableComponent(*this, on); }

SequenceHandle Component::StartSequence(Sequence seq) {
  return Engine::Current().StartSequence(*this, {}, std::move(seq));
}
SequenceHandle Component::StartSequence(std::string name, Sequence seq) {
  return Engine::Current().StartSequence(*this, std::move(name), std::move(seq));
}
void Component::StopSequence(std::string_view name) {
  Engine::Current().StopSequences(*this, name);
}
void Component::StopSequence(SequenceHandle h) { Engine::Current().StopSequence(h); }
void Component::StopAllSequences() { Engine::Current().StopAllSequences(*this); }

void Component::Invoke(std::string_view method, float delay) {
  // The last argument is the repeat rate in InvokeRepeating; a single call passes -1 there.
  Engine::Current().Invoke(*this, method, delay, -1);
}
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  Engine::Current().Invoke(*this, method, delay, rate);
}
bool Component::IsInvoking(std::string_view method) const {
  return Engine::Current().IsInvoking(*this, method);
}
bool Component::IsInvoking() const { return Engine::Current().IsInvokingAny(*this); }
void Component::CancelInvoke(std::string_view method) {
  Engine::Current().CancelInvoke(*this, method);
}
void Component::CancelInvoke() { Engine::Current().CancelAllInvokes(*this); }

// ---- references in assets -----------------------------------------------------------------

void Codec<Ref<GameObject>>::Read(Ref<GameObject>& v, const Json& j, ReadContext& ctx) {
  v.Reset();
  if (j.is_null()) return;
  if (!j.is_string()) ctx.Expected("an object path", j);
  // The deferred step writes through this address, so the Ref must stay in place until then. The
  // path is copied into the lambda.
  Ref<GameObject>* target = &v;
  ctx.Defer([target, path = j.get<std::string>()](const ReadContext& c) {
    GameObject* go = c.findObject ? c.findObject(path) : nullptr;
    if (!go) c.Fail("no scene object `" + path + "`");
    *target = go;
  });
}

Json Codec<Ref<GameObject>>::Write(const Ref<GameObject>& v) {
  GameObject* go = v.get();
  return go ? Json(go->id()) : Json(nullptr);
}

void ReadComponentRef(const Json& j, ReadContext& ctx, bool (*matches)(Component*),
                      std::function<void(Component*)> assign) {
  // A null never reaches `assign`, so the caller must clear its field beforehand, as the Ref codec
  // does.
  if (j.is_null()) return;
  std::string path, type;
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
    path = j["object"].get<std::string>();
    if (j.contains("component")) {
      if (!j["component"].is_string()) ctx.Expected("a component type name", j["component"]);
      type = j["component"].get<std::string>();
    }
  } else {
    ctx.Expected("{\"object\": path, \"component\": type}", j);
  }
  ctx.Defer([=](const ReadContext& c) {
    GameObject* go = c.findObject ? c.findObject(path) : nullptr;
    if (!go) c.Fail("no scene object `" + path + "`");
    for (const auto& comp : go->components()) {
      // Without a type name the first component accepted by `matches` wins; with one, both tests
      // must hold.
      if ((type.empty() || comp->Type().name == type) && matches(comp.get())) {
        assign(comp.get());
        return;
      }
    }
    c.Fail("no fitting component " + (type.empty() ? std::string() : "`" + type + "` ") + "on `" +
           path + "`");
  });
}

Json WriteComponentRef(Component* c) {
  if (!c) return nullptr;
  return Json{{"object", c->gameObject().id()}, {"component", c->Type().name}};
}

}  // namespace lg
