/*
 * Runs a game as fixed-length frames over a tree of objects whose components receive life-cycle
 * callbacks. Objects and components are created unawakened, woken by a tree walk, started and
 * updated from Step, and torn down in two stages: callbacks and unregistering first, freeing of
 * memory later in CompactLists. Handles made of a slot index and a serial let queued destructions,
 * scheduled calls and sequences refer to targets that may be gone. Delayed destruction and queued
 * scene loads are carried out in EndOfFrame, after the updates and before drawing.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/sequence_record.h"

namespace lg {

namespace {
Engine* g_current = nullptr;
uint64_t g_nextSerial = 1;

struct ModuleEntry {
  int order;
  ModuleFactory factory;
};
std::vector<ModuleEntry>& ModuleFactories() {
  static std::vector<ModuleEntry> entries;
  return entries;
}
}  // namespace

ModuleRegistrar::ModuleRegistrar(int order, ModuleFactory factory) {
  ModuleFactories().push_back({order, factory});
}

// ---- construction -------------------------------------------------------------------------

Engine::Engine(EngineConfig config) : config_(config) {
  // The engine that was current is remembered and put back by the destructor, so engines can nest.
  // This comes before the factories run, so that Engine::Current() already answers inside them.
  previous_ = g_current;
  g_current = this;
  detail::g_slots = &slots_;
  Random::InitState(config_.seed);
  auto entries = ModuleFactories();
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ModuleEntry& a, const ModuleEntry& b) { return a.order < b.order; });
  for (const auto& e : entries) {
    if (auto m = e.factory(*this)) modules_.push_back(std::move(m));
  }
}

Engine::~Engine() {
  // Callbacks below may look up the current engine or resolve handles, so this engine becomes
  // current first. Modules are cleared after the objects, so they still exist while OnDestroy
  // runs.
  g_current = this;
  detail::g_slots = &slots_;
  for (auto& rec : sequences_) rec->stopped = true;
  CleanSequences();
  std::vector<GameObject*> roots;
  for (auto* go : objectOrder_) {
    if (!go->transform().parent() && !go->destroying_) roots.push_back(go);
  }
  for (auto* go : roots) DestroyImmediate(go);
  CleanSequences();
  modules_.clear();
  g_current = previous_;
  detail::g_slots = previous_ ? &previous_->slots_ : nullptr;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

// Gives the object a slot and a fresh serial. If slot 3 held serial 7 and is reused with serial
// 12, an old handle {3, 7} no longer matches the slot.
void Engine::Register(Object& o) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  uint64_t serial = g_nextSerial++;
  slots_[index] = {serial, &o};
  o.handle_ = {index, serial};
}

void Engine::Unregister(Object& o) {
  if (o.handle_.serial == 0) return;
  auto& slot = slots_[o.handle_.index];
  // The serial check makes a second call do nothing, even when the slot has since gone to another
  // object; otherwise one index could enter freeSlots_ twice.
  if (slot.serial == o.handle_.serial) {
    slot = {};
    freeSlots_.push_back(o.handle_.index);
  }
}

// ---- objects ------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name) {
  auto go = std::unique_ptr<GameObject>(new GameObject());
  go->name = std::move(name);
  Register(*go);
  GameObject* raw = go.get();
  owned_.push_back(std::move(go));
  objectOrder_.push_back(raw);
  return raw;
}

// Returns null, after a log line, for a type without a factory. Awake is not called here; that is
// left to Awaken. The place in updateList_ fixes the order of Start and Update.
Component* Engine::AddComponentRaw(GameObject& go, const TypeInfo& type) {
  if (!type.factory) {
    Log::Write("AddComponent: " + type.name + " cannot be created");
    return nullptr;
  }
  std::unique_ptr<Component> c = type.factory();
  c->gameObject_ = &go;
  Register(*c);
  Component* raw = c.get();
  go.components_.push_back(std::move(c));
  updateList_.push_back(raw);
  return raw;
}

void Engine::Awaken(GameObject& go) {
  // Indexed with the size read each time, since Awake may add components; those are woken in the
  // same pass. Awake runs even on an inactive object, OnEnable only on an active one.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->destroying_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && go.activeInHierarchy_ && !c->enabledCalled_ && !c->destroying_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
  auto children = go.transform_.children_;  // Awake may reparent
  for (auto* child : children) Awaken(*child);
}

void Engine::RefreshActive(GameObject& go, bool parentActive) {
  bool now = parentActive && go.activeSelf_;
  // An unchanged effective state means nothing below changes either, so the walk stops. Example:
  // switching activeSelf_ on under an inactive parent gives false both before and after.
  if (now == go.activeInHierarchy_) return;
  go.activeInHierarchy_ = now;
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (!c->awoken_ || c->destroying_ || !c->enabled_) continue;
    if (now && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    } else if (!now && c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  auto children = go.transform_.children_;
  for (auto* child : children) RefreshActive(*child, now);
}

void Engine::EnableComponent(Component& c, bool on) {
  if (c.enabled_ == on) return;
  c.enabled_ = on;
  // Only the flag is stored in these cases; Awaken or RefreshActive can deliver OnEnable later.
  if (!c.awoken_ || c.destroying_ || !c.gameObject_->activeInHierarchy_) return;
  if (on && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  } else if (!on && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

// Only queues; EndOfFrame does the work. The delay counts scaled time, so 2 seconds at timeScale
// 0.5 take 4 unscaled seconds, and a negative delay counts as 0.
void Engine::Destroy(Object* target, float delay) {
  if (!target) return;
  pendingDestroy_.push_back({target->handle(), time_.time + std::max(0.0f, delay)});
}

void Engine::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  while (go->transform().parent()) go = go->transform().parent();
  // The flag goes on the root because PerformSceneLoad reads persistent_ on roots only.
  go->persistent_ = true;
}

// Callbacks first, for the whole tree; the memory goes once nothing can call into it.
void Engine::DestroyNow(GameObject& go) {
  if (go.destroying_) return;
  go.destroying_ = true;
  auto children = go.transform_.children_;
  for (auto* child : children) DestroyNow(*child);
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->destroying_) continue;
    c->destroying_ = true;
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
  }
  // Only the top of the destroyed tree is cut from its parent; below it the parents are going as
  // well, so those links are left alone.
  if (!go.transform_.parent_ || !go.transform_.parent_->destroying_) {
    if (auto* p = go.transform_.parent_) std::erase(p->transform_.children_, &go);
    go.transform_.parent_ = nullptr;
  }
  // Done after the callbacks, so the object's handle still resolves inside OnDestroy. A component
  // destroyed earlier on its own is already unregistered, and Unregister skips it.
  for (auto& c : go.components_) Unregister(*c);
  Unregister(go);
  listsDirty_ = true;
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  c.destroying_ = true;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
  Unregister(c);
  listsDirty_ = true;
}

void Engine::DestroyImmediate(GameObject* go) {
  if (!go || go->destroying_) return;
  DestroyNow(*go);
  CompactLists();
}

// Frees what was marked. Order matters: the raw pointers in updateList_ and objectOrder_ are
// dropped while their targets still exist, since the tests read destroying_, and only then do
// components_ and owned_ release them.
void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  for (auto& rec : sequences_) {
    if (!ResolveHandle(rec->owner)) rec->stopped = true;
  }
  CleanSequences();
  std::erase_if(invokes_, [](const ScheduledCall& c) { return !ResolveHandle(c.target); });
  std::erase_if(updateList_, [](Component* c) { return c->destroying_; });
  std::erase_if(objectOrder_, [](GameObject* go) { return go->destroying_; });
  for (auto& go : owned_) {
    if (!go->destroying_) {
      std::erase_if(go->components_,
                    [](const std::unique_ptr<Component>& c) { return c->destroying_; });
    }
  }
  std::erase_if(owned_, [](const std::unique_ptr<GameObject>& go) { return go->destroying_; });
}

// The first active match in creation order wins; the first inactive one is returned only when no
// active one exists.
GameObject* Engine::Find(std::string_view name) const {
  GameObject* inactive = nullptr;
  for (auto* go : objectOrder_) {
    if (go->destroying_ || go->name != name) continue;
    if (go->activeInHierarchy_) return go;
    if (!inactive) inactive = go;
  }
  return inactive;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto* go : objectOrder_) {
    if (!go->destroying_ && go->activeInHierarchy_ && go->tag == tag) return go;
  }
  return nullptr;
}

// ---- the frame ----------------------------------------------------------------------------

void Engine::Step() {
  g_current = this;
  detail::g_slots = &slots_;

  // The frame length comes from the configuration, not a clock. At 0.02 and timeScale 0.5, time
  // grows by 0.01 and unscaledTime by 0.02.
  time_.unscaledDeltaTime = static_cast<float>(config_.fixedDeltaTime);
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += time_.unscaledDeltaTime;
  ++time_.frameCount;
  for (auto& m : modules_) m->OnPhase(Phase::Clock);

  for (auto& m : modules_) m->OnPhase(Phase::Input);
  for (auto& m : modules_) m->OnPhase(Phase::Pointer);

  const size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (c->destroying_ || c->started_ || !c->awoken_) continue;
    if (c->enabled_ && c->gameObject_->activeInHierarchy_) {
      c->started_ = true;
      c->Start();
    }
  }
  // A separate loop, so the Start calls above are over before the first Update.
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (c->destroying_ || !c->started_) continue;
    if (c->enabled_ && c->gameObject_->activeInHierarchy_) c->Update();
  }

  ProcessInvokes();
  ResumeSequences(0);

  for (auto& m : modules_) m->OnPhase(Phase::Animation);

  EndOfFrame();
}

void Engine::RunUntil(double unscaledSeconds) {
  while (time_.unscaledTime + kTimeSlack < unscaledSeconds && !quitRequested_) Step();
}

void Engine::EndOfFrame() {
  // Destructions whose delay has passed; OnDestroy may destroy more, so loop.
  for (int guard = 0; guard < 64 && !pendingDestroy_.empty(); ++guard) {
    auto& due = dueDestroys_;
    due.clear();
    // Due entries are moved out before anything is destroyed, because OnDestroy may push to
    // pendingDestroy_; those additions are taken up by the next round.
    std::erase_if(pendingDestroy_, [&](const PendingDestroy& p) {
      if (p.due <= time_.time + kTimeSlack) {
        due.push_back(p);
        return true;
      }
      return false;
    });
    if (due.empty()) break;
    for (const auto& p : due) {
      Object* o = ResolveHandle(p.target);
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(*go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(*c);
    }
  }
  CompactLists();

  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    // Cleared before loading, so a LoadScene made from an Awake in the new scene stays queued for
    // the next frame.
    pendingScene_.clear();
    try {
      PerformSceneLoad(name);
    } catch (const AssetError& e) {
      Log::Write(e.what());
    }
  }
  if (asyncOp_ && !asyncOp_->isDone) {
    // Preparing and activating fall in different frames: progress stands at 0.9 until
    // allowSceneActivation lets a later frame swap scenes. A failure also sets isDone, so isDone
    // means ended, not loaded.
    if (!asyncOp_->prepared) {
      try {
        if (sceneSource_) sceneSource_->Prepare(asyncOp_->scene);
        asyncOp_->prepared = true;
        asyncOp_->progress = 0.9f;
      } catch (const AssetError& e) {
        Log::Write(e.what());
        asyncOp_->isDone = true;
      }
    } else if (asyncOp_->allowSceneActivation) {
      std::string name = asyncOp_->scene;
      try {
        PerformSceneLoad(name);
      } catch (const AssetError& e) {
        Log::Write(e.what());
      }
      asyncOp_->progress = 1;
      asyncOp_->isDone = true;
    }
  }

  for (auto& m : modules_) m->OnPhase(Phase::Draw);
  ResumeSequences(2);
  CleanSequences();
}

// ---- scheduled calls ----------------------------------------------------------------------

void Engine::Invoke(Component& target, std::string_view method, float delay, float rate) {
  // An unknown name is reported here, not when the call falls due. A negative rate means a single
  // call; 0 or more repeats.
  const MethodInfo* m = target.Type().FindMethod(method);
  if (!m) {
    Log::Write("Invoke: " + target.Type().name + " has no operation " + std::string(method));
    return;
  }
  invokes_.push_back({target.handle(), m, std::string(method), time_.time + std::max(0.0f, delay),
                      rate, invokeOrder_++});
}

bool Engine::IsInvoking(const Component& target, std::string_view method) const {
  for (const auto& c : invokes_) {
    if (!c.cancelled && c.target == target.handle() && c.name == method) return true;
  }
  return false;
}

bool Engine::IsInvokingAny(const Component& target) const {
  for (const auto& c : invokes_) {
    if (!c.cancelled && c.target == target.handle()) return true;
  }
  return false;
}

void Engine::CancelInvoke(const Component& target, std::string_view method) {
  for (auto& c : invokes_) {
    // Only marked; ProcessInvokes skips marked entries, even ones already picked in the running
    // pass, and erases them at its end.
    if (c.target == target.handle() && c.name == method) c.cancelled = true;
  }
}

void Engine::CancelAllInvokes(const Component& target) {
  for (auto& c : invokes_) {
    if (c.target == target.handle()) c.cancelled = true;
  }
}

void Engine::ProcessInvokes() {
  if (invokes_.empty()) return;
  // Picking first leaves calls scheduled during the pass to a later frame. Equal due times run in
  // scheduling order.
  auto& due = dueCalls_;
  due.clear();
  for (const auto& c : invokes_) {
    if (!c.cancelled && c.due <= time_.time + kTimeSlack) due.push_back({c.due, c.order});
  }
  std::sort(due.begin(), due.end(), [](const DueCall& a, const DueCall& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (const auto& d : due) {
    // The vector may grow while calls run: look the entry up by its order each time.
    auto it = std::find_if(invokes_.begin(), invokes_.end(),
                           [&](const ScheduledCall& c) { return c.order == d.order; });
    if (it == invokes_.end() || it->cancelled) continue;
    Component* target = static_cast<Component*>(ResolveHandle(it->target));
    const MethodInfo* method = it->method;
    if (it->rate >= 0) {
      // A repeating call keeps its beat; at most one delivery per frame.
      double next = it->due + std::max(static_cast<double>(it->rate), 1e-6);
      // With due 1.0 and rate 0.5, a call run at 1.02 is next due at 1.5, not 1.52. With rate 0.1
      // and time 1.35, 1.1 is already past, so due moves to just after 1.35 and the missed beats
      // are dropped.
      it->due = std::max(next, time_.time + 1e-9);
    } else {
      it->cancelled = true;
    }
    // The entry is rescheduled or cancelled before the call, and the iterator is not touched after
    // it, since the method may schedule more and move the vector.
    if (target && !target->destroying_) method->call(*target, {});
  }
  std::erase_if(invokes_, [](const ScheduledCall& c) { return c.cancelled; });
}

// ---- scenes -------------------------------------------------------------------------------

void Engine::LoadSceneNow(std::string_view name) {
  if (!sceneSource_ || !sceneSource_->Exists(name)) {
    throw AssetError("scene `" + std::string(name) + "` not found");
  }
  PerformSceneLoad(std::string(name));
}

void Engine::LoadScene(std::string_view name) {
  if (!sceneSource_ || !sceneSource_->Exists(name)) {
    Log::Write("LoadScene: no scene named " + std::string(name));
    return;
  }
  pendingScene_ = std::string(name);
}

void Engine::LoadScene(int buildIndex) {
  auto list = sceneSource_ ? sceneSource_->BuildList() : std::vector<std::string>{};
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size()) {
    Log::Write("LoadScene: no scene at build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(list[static_cast<size_t>(buildIndex)]);
}

AsyncOperation* Engine::LoadSceneAsync(std::string_view name) {
  if (!sceneSource_ || !sceneSource_->Exists(name)) {
    Log::Write("LoadSceneAsync: no scene named " + std::string(name));
    return nullptr;
  }
  // The engine owns the operation; a further call replaces and frees it, so an earlier pointer
  // must not be used after that.
  asyncOp_ = std::make_unique<AsyncOperation>();
  asyncOp_->scene = std::string(name);
  return asyncOp_.get();
}

void Engine::PerformSceneLoad(const std::string& name) {
  // The new scene is built first: if it cannot be read, the old one stays.
  std::vector<GameObject*> old;
  for (auto* go : objectOrder_) {
    if (!go->transform().parent() && !go->persistent_ && !go->destroying_) old.push_back(go);
  }
  std::vector<GameObject*> before = objectOrder_;
  sceneSource_->Instantiate(name, *this);
  // Old objects go before the new ones wake, so Awake no longer finds them and activeScene_
  // already names the new scene.
  for (auto* go : old) DestroyNow(*go);
  CompactLists();
  for (auto& m : modules_) m->OnSceneUnloaded();
  activeScene_ = name;
  std::vector<GameObject*> fresh;
  for (auto* go : objectOrder_) {
    if (!go->transform().parent() && std::find(before.begin(), before.end(), go) == before.end()) {
      fresh.push_back(go);
    }
  }
  for (auto* go : fresh) {
    if (ResolveHandle(go->handle())) Awaken(*go);
  }
}

}  // namespace lg
