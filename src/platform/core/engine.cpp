/*
 * Runs a game: it owns the objects, their components and the engine modules, and advances them
 * frame by frame in Step. A frame moves the clock, lets modules handle input, runs Start then
 * Update, fires scheduled calls, resumes sequences, and in EndOfFrame carries out destructions and
 * scene changes before drawing. Objects are reached through index-and-serial handles, so calls and
 * delayed destructions kept past their target's life resolve to nothing. Destruction has two
 * stages: DestroyNow runs callbacks and retires the handles, CompactLists later unlinks and frees
 * the memory. Static registrars add module factories that the constructor turns into modules.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/sequence_record.h"

namespace lg {

namespace detail {
void NoEngine() { throw std::logic_error("no engine is running"); }
}  // namespace detail

namespace {
Engine*& g_current = detail::g_engine;
// Starts at 1 because serial 0 marks an empty slot or an unregistered object. Serials rise across
// engines and are not reused, so comparing them also compares creation order.
uint64_t g_nextSerial = 1;

struct ModuleEntry {
  int order;
  ModuleFactory factory;
};
// A static inside the function exists by the first push, whichever source file's registrar is
// initialized first.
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
  // Engines can nest: the destructor hands the current engine and its slot table back to the one
  // remembered here.
  previous_ = g_current;
  g_current = this;
  detail::g_slots = &slots_;
  Random::InitState(config_.seed);
  auto entries = ModuleFactories();
  // Stable, so modules with equal numbers keep their registration order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ModuleEntry& a, const ModuleEntry& b) { return a.order < b.order; });
  for (const auto& e : entries) {
    if (auto m = e.factory(*this)) modules_.push_back(std::move(m));
  }
}

Engine::~Engine() {
  g_current = this;
  detail::g_slots = &slots_;
  try {
    for (auto& rec : sequences_) rec->stopped = true;
    CleanSequences();
    std::vector<GameObject*> roots;
    for (auto* go : objects_) {
      if (!go->transform().parent() && !go->destroying_) roots.push_back(go);
    }
    // Callbacks for every tree first, then one pass frees them all.
    for (auto* go : roots) DestroyNow(*go);
    CompactLists();
    CleanSequences();
  } catch (...) {
    // The engine often goes down because something failed (memory ran out, a component
    // threw): a callback that fails again here must not end the program before the first
    // error's line is out. What is left is freed without further callbacks.
    FreeWithoutCallbacks();
  }
  moduleCache_.clear();
  // Modules outlive the objects, so an OnDestroy such as AudioSource's can still reach its system
  // and be recorded.
  modules_.clear();
  g_current = previous_;
  detail::g_slots = previous_ ? &previous_->slots_ : nullptr;
}

void Engine::FreeWithoutCallbacks() noexcept {
  for (auto& rec : sequences_) {
    if (rec->handle && !rec->running) rec->handle.destroy();
  }
  sequences_.clear();
  // Every object not yet freed is still linked, the destroyed ones waiting in dead_ too.
  while (GameObject* go = objects_.first_) {
    Unlink(go);
    delete go;
  }
  dead_.clear();
  trimmed_.clear();
}

// Gives the object a slot and a serial. If slot 3 is freed by serial 17 and reused by 42, an old
// handle {3, 17} no longer matches the slot, so it cannot reach the newcomer.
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
  // The object keeps its handle after this, so a second call finds a different serial and does not
  // put the index on the free list twice.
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
  GameObject* raw = go.release();
  Link(raw);
  return raw;
}

// Appends at the tail, which keeps the list in creation order; Find and FindWithTag rely on it for
// which match comes first.
void Engine::Link(GameObject* go) {
  go->prevObject_ = objects_.last_;
  go->nextObject_ = nullptr;
  (objects_.last_ ? objects_.last_->nextObject_ : objects_.first_) = go;
  objects_.last_ = go;
  ++objects_.size_;
}

void Engine::Unlink(GameObject* go) {
  (go->prevObject_ ? go->prevObject_->nextObject_ : objects_.first_) = go->nextObject_;
  (go->nextObject_ ? go->nextObject_->prevObject_ : objects_.last_) = go->prevObject_;
  go->prevObject_ = go->nextObject_ = nullptr;
  --objects_.size_;
}

void Engine::ListComponent(Component* c) {
  const unsigned phases = c->Type().phases;
  // A component with just an Update is listed here too, because UpdatePass skips whatever
  // StartPass has not marked started.
  if (phases & (kOverridesStart | kOverridesUpdate)) ListAdd(starting_, c, StartPlace);
  if (phases & kOverridesUpdate) ListAdd(updating_, c, UpdatePlace);
  if (phases & kOverridesOnGUI) {
    // Object creation order, then the object's component order (both follow the ids).
    auto key = [](const Component* x) { return std::pair(x->gameObject_->id(), x->id()); };
    auto at =
        std::upper_bound(gui_.begin(), gui_.end(), c,
                         [&](const Component* a, const Component* b) { return key(a) < key(b); });
    gui_.insert(at, c);
  }
}

void Engine::UnlistComponent(Component* c) {
  ListNullOut(starting_, c, StartPlace);
  // Entries are nulled, not erased, so the indices of a running pass stay valid; CompactLists
  // closes the holes once enough have gathered.
  if (ListNullOut(updating_, c, UpdatePlace)) ++updatingHoles_;
  if (c->Type().phases & kOverridesOnGUI) std::erase(gui_, c);
}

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
  ListComponent(raw);
  return raw;
}

void Engine::Awaken(GameObject& go) {
  // By index with the size reread, because Awake or OnEnable may add components, which can move
  // the vector's storage; those added are woken in the same loop.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->destroying_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // Checked after Awake: a component that disabled itself there gets no OnEnable until it is
    // switched on.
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
  // The flag alone is stored here; Awaken or RefreshActive calls OnEnable later, when the
  // component is awake and its object active.
  if (!c.awoken_ || c.destroying_ || !c.gameObject_->activeInHierarchy_) return;
  if (on && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  } else if (!on && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void Engine::Destroy(Object* target, float delay) {
  if (!target) return;
  // Queued by handle in game time, so a delay stands still at time scale 0. A negative delay
  // counts as 0, which still means the end of the frame.
  pendingDestroy_.push_back({target->handle(), time_.time + std::max(0.0f, delay)});
}

void Engine::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  while (go->transform().parent()) go = go->transform().parent();
  // Scene changes look at roots only, so the mark goes on the root and the whole tree survives.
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
  // Detaches the top of the dying tree from a surviving parent. Below it the links stay, since
  // parent and child are freed together.
  if (!go.transform_.parent_ || !go.transform_.parent_->destroying_) {
    if (auto* p = go.transform_.parent_) std::erase(p->transform_.children_, &go);
    go.transform_.parent_ = nullptr;
  }
  for (auto& c : go.components_) Unregister(*c);
  Unregister(go);
  dead_.push_back(&go);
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
  trimmed_.push_back(c.gameObject_);
  listsDirty_ = true;
}

void Engine::DestroyImmediate(GameObject* go) {
  if (!go || go->destroying_) return;
  DestroyNow(*go);
  CompactLists();
}

void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  for (auto& rec : sequences_) {
    if (!ResolveHandle(rec->owner)) rec->stopped = true;
  }
  CleanSequences();
  std::erase_if(invokes_, [](const ScheduledCall& c) { return !ResolveHandle(c.target); });
  // Only what was destroyed is visited: components removed from live objects, then the dead
  // objects (unlinked first, freed once none is linked).
  for (GameObject* go : trimmed_) {
    if (go->destroying_) continue;
    auto& comps = go->components_;
    // Two components removed from one object list it twice; the second visit finds nothing to do.
    if (std::none_of(comps.begin(), comps.end(), [](const auto& c) { return c->destroying_; }))
      continue;
    for (auto& c : comps) {
      if (c->destroying_) UnlistComponent(c.get());
    }
    std::erase_if(comps, [](const std::unique_ptr<Component>& c) { return c->destroying_; });
  }
  trimmed_.clear();
  for (GameObject* go : dead_) {
    for (auto& c : go->components_) UnlistComponent(c.get());
    Unlink(go);
  }
  for (GameObject* go : dead_) delete go;
  dead_.clear();
  // Waits until over half the entries are holes: with 100 entries, 50 holes stay and 51 are
  // closed. Not during a pass, whose index and count would no longer fit.
  if (!inPass_ && updatingHoles_ * 2 > updating_.size()) {
    ListCompact(updating_, UpdatePlace);
    updatingHoles_ = 0;
  }
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* inactive = nullptr;
  for (auto* go : objects_) {
    if (go->destroying_ || go->name != name) continue;
    if (go->activeInHierarchy_) return go;
    if (!inactive) inactive = go;
  }
  return inactive;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto* go : objects_) {
    if (!go->destroying_ && go->activeInHierarchy_ && go->tag == tag) return go;
  }
  return nullptr;
}

// ---- the frame ----------------------------------------------------------------------------

void Engine::Step() {
  g_current = this;
  detail::g_slots = &slots_;

  time_.unscaledDeltaTime = static_cast<float>(config_.fixedDeltaTime);
  // At a step of 0.02 s and scale 0.5, game time moves 0.01 s while unscaled time moves 0.02 s.
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += time_.unscaledDeltaTime;
  ++time_.frameCount;
  for (auto& m : modules_) m->OnPhase(Phase::Clock);

  for (auto& m : modules_) m->OnPhase(Phase::Input);
  for (auto& m : modules_) m->OnPhase(Phase::Pointer);

  // Components made from here on start next frame.
  const size_t starting = starting_.size();
  const size_t updating = updating_.size();
  inPass_ = true;
  // Start comes before Update in one frame, so a component started here gets its first Update
  // right after.
  StartPass(starting);
  UpdatePass(updating);
  inPass_ = false;

  ProcessInvokes();
  ResumeSequences(0);

  for (auto& m : modules_) m->OnPhase(Phase::Animation);

  EndOfFrame();
}

void Engine::StartPass(size_t count) {
  // Components that wait for long (disabled ones) are met every frame: the list is closed up
  // only when an entry left it.
  bool left = false;
  for (size_t i = 0; i < count; ++i) {
    Component* c = starting_[i];
    if (!c || c->destroying_ || c->started_) {
      left = true;
      continue;
    }
    if (!c->awoken_) continue;
    if (c->enabled_ && c->gameObject_->activeInHierarchy_) {
      c->started_ = true;
      c->Start();
      left = true;
    }
  }
  // Those still waiting (disabled, inactive, not awake, or made during the pass) stay.
  if (left || count < starting_.size())
    ListCompact(starting_, StartPlace, [](Component* c) { return c->started_ || c->destroying_; });
}

void Engine::UpdatePass(size_t count) {
  constexpr size_t kAhead = 4;  // components in flight: each step waits on hardly any load
  for (size_t i = 0; i < count; ++i) {
    // Two stages: the component is fetched 8 places ahead, so that 4 places ahead its gameObject_
    // can be read with little waiting and fetched in turn.
    if (i + 2 * kAhead < count) __builtin_prefetch(updating_[i + 2 * kAhead]);
    if (i + kAhead < count) {
      if (const Component* ahead = updating_[i + kAhead]) __builtin_prefetch(ahead->gameObject_);
    }
    Component* c = updating_[i];
    if (!c || c->destroying_ || !c->started_) continue;
    if (c->enabled_ && c->gameObject_->activeInHierarchy_) c->Update();
  }
}

void Engine::RunUntil(double unscaledSeconds) {
  while (time_.unscaledTime + kTimeSlack < unscaledSeconds && !quitRequested_) Step();
}

// Destructions go first, then scene changes, then drawing, so what is drawn no longer holds what
// was due to go. The 64 rounds bound a chain of OnDestroy calls that keep destroying more; any
// rest waits for the next frame.
void Engine::EndOfFrame() {
  // Destructions whose delay has passed; OnDestroy may destroy more, so loop.
  for (int guard = 0; guard < 64 && !pendingDestroy_.empty(); ++guard) {
    auto& due = dueDestroys_;
    due.clear();
    std::erase_if(pendingDestroy_, [&](const PendingDestroy& p) {
      if (p.due <= time_.time + kTimeSlack) {
        due.push_back(p);
        return true;
      }
      return false;
    });
    if (due.empty()) break;
    for (const auto& p : due) {
      // Null when something else destroyed the target earlier, or it was queued twice; both casts
      // then fail and nothing happens.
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
    // Cleared before loading, so a LoadScene made by an Awake in the new scene is kept for the
    // next frame.
    pendingScene_.clear();
    try {
      PerformSceneLoad(name);
    } catch (const AssetError& e) {
      Log::Write(e.what());
    }
  }
  if (asyncOp_ && !asyncOp_->isDone) {
    // Loading takes at least two frames: one prepares the scene and reports 0.9, a later one
    // switches once allowSceneActivation is set.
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
  const MethodInfo* m = target.Type().FindMethod(method);
  if (!m) {
    Log::Write("Invoke: " + target.Type().name + " has no operation " + std::string(method));
    return;
  }
  // ProcessInvokes reads a negative rate as a single call and any other as a repeat. The order
  // number breaks ties and identifies the entry.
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
    // Marked, not erased: a call may cancel others while ProcessInvokes is working through them.
    // Its final step removes the marked entries.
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
      // With rate 0.5 and due 2.0, a frame at 2.01 sets 2.5, so the lateness does not add up. If
      // the frame comes at 3.2, 2.5 is past and the call moves to just after 3.2, leaving it for a
      // later frame.
      it->due = std::max(next, time_.time + 1e-9);
    } else {
      it->cancelled = true;
    }
    // The entry was rescheduled or cancelled beforehand: the method may schedule calls and move
    // the vector, which would leave `it` dangling, or cancel its own repeat.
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
  // A later request in the same frame replaces this one.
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
  // Replaces an earlier operation, whose pointer dies with it; the engine owns the object and the
  // caller just watches it.
  asyncOp_ = std::make_unique<AsyncOperation>();
  asyncOp_->scene = std::string(name);
  return asyncOp_.get();
}

void Engine::PerformSceneLoad(const std::string& name) {
  // The new scene is built first: if it cannot be read, the old one stays.
  std::vector<GameObject*> old;
  for (auto* go : objects_) {
    if (!go->transform().parent() && !go->persistent_ && !go->destroying_) old.push_back(go);
  }
  // If this is 500, the scene's objects get ids from 500 up, which tells the new roots from
  // persistent ones when they are collected below.
  const uint64_t firstNew = g_nextSerial;  // ids follow creation
  sceneSource_->Instantiate(name, *this);
  for (auto& m : modules_) m->OnSceneUnloading();
  for (auto* go : old) DestroyNow(*go);
  CompactLists();
  for (auto& m : modules_) m->OnSceneUnloaded();
  activeScene_ = name;
  std::vector<GameObject*> fresh;
  for (auto* go : objects_) {
    if (!go->transform().parent() && go->id() >= firstNew) fresh.push_back(go);
  }
  // Awoken after the old roots are gone, so a Find in Awake does not meet like-named objects of
  // the scene just left, persistent ones aside.
  for (auto* go : fresh) {
    if (ResolveHandle(go->handle())) Awaken(*go);
  }
}

}  // namespace lg
