// The engine: owns every object, runs the frame, the clock, sequences, scheduled calls,
// destruction and scene changes. One engine runs at a time (Engine::Current()).
//
// One frame (Step), in this order:
//  1. clock: unscaledDeltaTime = step, deltaTime = step × timeScale, time += deltaTime
//  2. input (modules), 3. pointer events (modules)
//  4. Start of components that have not started, then Update of every enabled component of
//     every active object, in creation order; objects created during the frame start next frame.
//     Only components whose class overrides Start or Update are visited (per-phase lists).
//  5. scheduled calls that came due, in due order; then sequences whose wait is over
//  6. animation (modules)
//  7. end of frame: pending destructions, then a pending scene load; drawing (modules);
//     sequences waiting for the end of the frame
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/listed.h"
#include "platform/core/sequence.h"

namespace lg {

namespace detail {
inline Engine* g_engine = nullptr;  // the running engine
inline size_t g_moduleTypes = 0;
template <class T>
size_t ModuleTypeId() {
  static const size_t id = g_moduleTypes++;
  return id;
}
[[noreturn]] void NoEngine();
}  // namespace detail

// The live objects in creation order (including those destroyed later this frame). Objects
// made while it is walked are met too.
class ObjectList {
 public:
  class iterator {
   public:
    using value_type = GameObject*;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    explicit iterator(GameObject* at) : at_(at) {}
    GameObject* operator*() const { return at_; }
    iterator& operator++();
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const iterator&) const = default;

   private:
    GameObject* at_ = nullptr;
  };
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  friend class Engine;
  GameObject* first_ = nullptr;
  GameObject* last_ = nullptr;
  size_t size_ = 0;
};

enum class Phase { Clock, Input, Pointer, Animation, Draw, Count };

// A subsystem that takes part in the frame (input, pointer events, animation, audio, drawing).
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void OnPhase(Phase) {}
  virtual void OnSceneUnloading() {}  // the old scene's objects are about to go
  virtual void OnSceneUnloaded() {}
};

using ModuleFactory = std::unique_ptr<EngineModule> (*)(Engine&);
// Every module registers a factory; each engine makes one of each when it is constructed.
struct ModuleRegistrar {
  ModuleRegistrar(int order, ModuleFactory factory);
};

// Loads scenes from assets; provided by the asset layer.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool Exists(std::string_view name) const = 0;
  virtual std::vector<std::string> BuildList() const = 0;
  // Builds every object of the scene. Throws AssetError and leaves nothing behind on failure.
  virtual void Instantiate(std::string_view name, Engine& engine) = 0;
  virtual void Prepare(std::string_view /*name*/) {}  // parse ahead for asynchronous loads
};

struct AsyncOperation {
  std::string scene;
  float progress = 0;                // 0 to 0.9 while loading, 1 once activated
  bool allowSceneActivation = true;  // held at 0.9 while false
  bool isDone = false;
  bool prepared = false;
};

struct EngineConfig {
  double fixedDeltaTime = 1.0 / 60.0;
  uint64_t seed = 1;
};

struct TimeState {
  double time = 0;          // game time, seconds
  double unscaledTime = 0;  // seconds since start
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  uint64_t frameCount = 0;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current() {
    if (!detail::g_engine) detail::NoEngine();
    return *detail::g_engine;
  }
  static Engine* CurrentOrNull() { return detail::g_engine; }

  // ---- the frame
  void Step();
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  // Steps until game-independent time reaches `seconds` since start.
  void RunUntil(double unscaledSeconds);
  const TimeState& time() const { return time_; }
  void SetTimeScale(float s) { time_.timeScale = s; }
  double fixedDeltaTime() const { return config_.fixedDeltaTime; }
  void SetFixedDeltaTime(double dt) { config_.fixedDeltaTime = dt; }
  // Fixed steps the runners take per displayed frame: 2 plays the game twice as fast with
  // exactly the same steps, so the same seed and input still give the same game.
  int stepsPerFrame() const { return stepsPerFrame_; }
  void SetStepsPerFrame(int n) { stepsPerFrame_ = n < 1 ? 1 : n; }

  // ---- objects
  // A new empty object in the current scene; active, at the origin, no components.
  GameObject* CreateObject(std::string name = "GameObject");
  // Adds a component without Awake (asset loading wires fields first, then calls Awaken).
  Component* AddComponentRaw(GameObject& go, const TypeInfo& type);
  // Awake, then OnEnable where enabled and active, for the object and its children.
  void Awaken(GameObject& go);
  void Destroy(Object* target, float delay = 0);
  // Destroys now, children first; used by scene changes and failed loads.
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);
  // Objects in creation order (live ones, including those destroyed later this frame).
  const ObjectList& objects() const { return objects_; }
  // Components whose class overrides OnGUI, by object creation order and then component order
  // (destroyed ones included until the end of the frame).
  const std::vector<Component*>& guiComponents() const { return gui_; }
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;

  // ---- sequences and scheduled calls (components use their own member functions)
  SequenceHandle StartSequence(Component& owner, std::string name, Sequence seq);
  void StopSequences(Component& owner, std::string_view name);
  void StopSequence(SequenceHandle h);
  void StopAllSequences(Component& owner);
  bool IsSequenceRunning(SequenceHandle h) const;
  void Invoke(Component& target, std::string_view method, float delay, float rate);
  bool IsInvoking(const Component& target, std::string_view method) const;
  bool IsInvokingAny(const Component& target) const;
  void CancelInvoke(const Component& target, std::string_view method);
  void CancelAllInvokes(const Component& target);

  // ---- scenes
  void SetSceneSource(SceneSource* source) { sceneSource_ = source; }
  SceneSource* sceneSource() const { return sceneSource_; }
  // Immediate load (start-up): throws AssetError when the scene cannot be built.
  void LoadSceneNow(std::string_view name);
  // Requested loads happen at the end of the frame; an unknown scene is logged and ignored.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  AsyncOperation* LoadSceneAsync(std::string_view name);
  const std::string& activeScene() const { return activeScene_; }
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- modules
  // Looked up once per type and engine, then cached.
  template <class T>
  T* GetModule() const {
    const size_t id = detail::ModuleTypeId<T>();
    if (id < moduleCache_.size() && moduleCache_[id].known) {
      return static_cast<T*>(moduleCache_[id].module);
    }
    T* found = nullptr;
    for (const auto& m : modules_) {
      if ((found = dynamic_cast<T*>(m.get()))) break;
    }
    if (id >= moduleCache_.size()) moduleCache_.resize(id + 1);
    moduleCache_[id] = {found, true};
    return found;
  }
  void AddModule(std::unique_ptr<EngineModule> m) {
    modules_.push_back(std::move(m));
    moduleCache_.clear();
  }

  // Called by Sequence awaiters.
  bool SuspendSequence(SequenceRecord* rec, int kind, float seconds, Sequence* child,
                       SequenceHandle other);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  void Register(Object& o);
  void Unregister(Object& o);
  void SetActiveInternal(GameObject& go, bool on);
  void RefreshActive(GameObject& go, bool parentActive);
  void EnableComponent(Component& c, bool on);
  void DestroyNow(GameObject& go);
  void FreeWithoutCallbacks() noexcept;  // teardown's last resort: frees every object
  void DestroyComponentNow(Component& c);
  void ProcessInvokes();
  void ResumeSequences(int kind);
  void Resume(SequenceRecord& rec);
  void FinishSequence(SequenceRecord& rec);
  void CleanSequences();
  void EndOfFrame();
  void PerformSceneLoad(const std::string& name);
  void CompactLists();
  void Link(GameObject* go);
  void Unlink(GameObject* go);
  void ListComponent(Component* c);
  void UnlistComponent(Component* c);
  void StartPass(size_t count);
  void UpdatePass(size_t count);
  static uint32_t& StartPlace(Component* c) { return c->startPlace_; }
  static uint32_t& UpdatePlace(Component* c) { return c->updatePlace_; }

  EngineConfig config_;
  TimeState time_;
  int stepsPerFrame_ = 1;
  Engine* previous_ = nullptr;
  std::vector<detail::Slot> slots_;
  std::vector<uint32_t> freeSlots_;

  // The engine owns every object in `objects_`; destroyed ones wait in `dead_` for the end of
  // the frame, and live objects that lost components in `trimmed_`.
  ObjectList objects_;
  std::vector<GameObject*> dead_;
  std::vector<GameObject*> trimmed_;
  bool listsDirty_ = false;

  // Per-phase lists in creation order. `starting_`: components not yet started whose class
  // overrides Start or Update; `updating_`: those that override Update; `gui_`: OnGUI.
  // Destroyed entries turn null and are closed up outside the passes.
  std::vector<Component*> starting_;
  std::vector<Component*> updating_;
  std::vector<Component*> gui_;
  size_t updatingHoles_ = 0;
  bool inPass_ = false;

  struct PendingDestroy {
    Handle target;
    double due;
  };
  std::vector<PendingDestroy> pendingDestroy_;

  struct ScheduledCall {
    Handle target;
    const MethodInfo* method;
    std::string name;
    double due;
    float rate;  // < 0: once
    uint64_t order;
    bool cancelled = false;
  };
  std::vector<ScheduledCall> invokes_;
  uint64_t invokeOrder_ = 0;

  std::vector<std::unique_ptr<SequenceRecord>> sequences_;
  uint64_t nextSequenceId_ = 1;

  // Scratch lists of the frame's passes, kept so that a frame allocates nothing once warm.
  struct DueCall {
    double due;
    uint64_t order;
  };
  std::vector<DueCall> dueCalls_;
  std::vector<PendingDestroy> dueDestroys_;
  std::vector<SequenceRecord*> readySequences_;

  SceneSource* sceneSource_ = nullptr;
  std::string activeScene_;
  std::string pendingScene_;
  std::unique_ptr<AsyncOperation> asyncOp_;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<EngineModule>> modules_;
  struct CachedModule {
    EngineModule* module = nullptr;
    bool known = false;
  };
  mutable std::vector<CachedModule> moduleCache_;
};

inline ObjectList::iterator& ObjectList::iterator::operator++() {
  at_ = at_->nextObject_;
  return *this;
}

// The game clock as the components see it.
class Time {
 public:
  static float deltaTime() { return Engine::Current().time().deltaTime; }
  static float unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
  static float time() { return static_cast<float>(Engine::Current().time().time); }
  static float unscaledTime() { return static_cast<float>(Engine::Current().time().unscaledTime); }
  static float timeScale() { return Engine::Current().time().timeScale; }
  static void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
  static uint64_t frameCount() { return Engine::Current().time().frameCount; }
};

// Free functions in the spirit of the engines our designers know.
inline void Destroy(Object* target, float delay = 0) { Engine::Current().Destroy(target, delay); }
inline void DontDestroyOnLoad(GameObject* go) { Engine::Current().DontDestroyOnLoad(go); }

class SceneManager {
 public:
  static void LoadScene(std::string_view name) { Engine::Current().LoadScene(name); }
  static void LoadScene(int index) { Engine::Current().LoadScene(index); }
  static AsyncOperation* LoadSceneAsync(std::string_view name) {
    return Engine::Current().LoadSceneAsync(name);
  }
  static const std::string& ActiveSceneName() { return Engine::Current().activeScene(); }
};

class Application {
 public:
  static void Quit() { Engine::Current().Quit(); }
};

}  // namespace lg
