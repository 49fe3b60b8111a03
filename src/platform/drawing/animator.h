// Animation state machines from assets/anim/NAME.anim.json (format: assets/anim/README.md).
//
// An AnimatorController is the shared, read-only asset: parameters, states with their clips
// (sprite frames and curves over a length, looping or held at the end), hooks and transitions.
// An Animator component runs one controller on its object: it keeps the parameter values and
// the current state, and in the Animation phase of every frame it advances by
// deltaTime × speed × the state's speed, takes at most one transition, calls the state hooks
// and writes the current clip to its targets (sprites and colours of SpriteRenderers, local
// position / rotation / scale, active flags of the animator's object or its children).
//
// Hooks are components deriving from StateHook, named in a state's "hooks" list. Each animator
// adds one instance per listed hook to its own object (so Ref, Invoke and sequences work on them
// and dumps list them with their fields) and calls OnStateEnter / OnStateExit as states change,
// OnStateUpdate every frame while the state is current. All hook calls happen inside the
// Animation phase; Play and Restart switch the state at once and deliver their exit/enter calls
// at the next animation step. The step that enters a state (the entry state included) shows its
// first frame; its clip advances from the next step on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/drawing/render.h"

namespace lg {

class Animator;

// ---- the asset ------------------------------------------------------------------------------

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
  std::string name;
  int id = 0;  // Animator::StringToHash(name)
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1; ints: a whole number
};

// What a curve drives. Rotation is in euler degrees about the local axes.
enum class AnimatedProperty {
  PositionX,
  PositionY,
  PositionZ,
  RotationX,
  RotationY,
  RotationZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  Active,  // on while the value is >= 0.5; stepped, never interpolated
};

struct AnimatorFrames {
  std::string target;  // child path from the animator's object; "" is the object itself
  std::vector<const Sprite*> sprites;  // spread evenly over the state's length
};

struct AnimatorCurve {
  struct Key {
    float time = 0;  // seconds from the state's start
    float value = 0;
  };
  std::string target;
  AnimatedProperty property = AnimatedProperty::PositionX;
  std::vector<Key> keys;  // ascending times; linear in between, flat outside

  float Evaluate(float t) const;
  // The same value at every time.
  bool Constant() const;
};

struct AnimatorHookSpec {
  const TypeInfo* type = nullptr;  // a StateHook subclass
  Json fields;                     // the entry less "type", read into each instance
  std::string location;            // for messages: "states[2] (die): hooks[0] (JumpAction)"
};

struct AnimatorState {
  std::string name;
  float length = 0;  // seconds; 0: no clip, ended at once
  bool loop = false;
  float speed = 1;
  std::vector<AnimatorFrames> frames;
  std::vector<AnimatorCurve> curves;
  std::vector<AnimatorHookSpec> hooks;
  std::vector<int> transitions;  // indices into the controller's, "any" ones first
};

struct AnimatorCondition {
  enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
  int parameter = 0;  // index into the controller's parameters
  Op op = Op::Equal;
  float value = 1;  // bools: 0 or 1; unused for triggers
};

struct AnimatorTransition {
  int from = -1;  // state index; -1: any state
  int to = 0;
  bool exitTime = false;  // also wait for the end of the clip (each loop end when looping)
  std::vector<AnimatorCondition> conditions;
};

class AnimatorController {
 public:
  std::string name;
  std::string file;  // as shown in messages: "assets/anim/zombie.anim.json"
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int entry = 0;

  int FindState(std::string_view stateName) const;  // -1 when absent
  int FindParameter(int id) const;                  // -1 when absent

  // Parsed once per asset generation and cached by name; nullptr when there is no such file.
  // Controllers live for the run, so animators keep theirs when the asset folders change.
  // Throws AssetError (one line naming the file and the field) when the file is malformed.
  static const AnimatorController* Load(std::string_view name);
  // Builds a controller from JSON; `file` names it in messages. Throws AssetError.
  static AnimatorController Parse(const Json& j, std::string name, std::string file);
};

// An animator by asset name; null for none.
template <>
struct Codec<const AnimatorController*> {
  static void Read(const AnimatorController*& v, const Json& j, ReadContext& ctx);
  static Json Write(const AnimatorController* const& v);
};

// ---- hooks ----------------------------------------------------------------------------------

// Base of the components that sit on animation states (JumpAction, EatAction, …). They live on
// the animator's object; `animator.gameObject()` is the animated object. Called whether or not
// the hook is enabled.
class StateHook : public Component {
 public:
  virtual void OnStateEnter(Animator&) {}
  virtual void OnStateExit(Animator&) {}
  virtual void OnStateUpdate(Animator&) {}
};

// ---- the component --------------------------------------------------------------------------

// A field that dumps show and assets may not set.
template <class T>
struct ReadOnly {
  T value;
};
template <class T>
struct Codec<ReadOnly<T>> {
  static void Read(ReadOnly<T>&, const Json&, ReadContext& ctx) {
    ctx.Fail("is read-only: it is written to dumps, not read from assets");
  }
  static Json Write(const ReadOnly<T>& v) {
    if constexpr (std::is_same_v<T, Json>) {
      return v.value;
    } else {
      return Codec<T>::Write(v.value);
    }
  }
};

// Runs `controller` on its object. Set parameters by id (StringToHash once, at set-up) on
// per-frame paths; the string overloads are for convenience. Unknown parameters and parameters
// of another type are logged once per animator and ignored. Without a controller every call is
// a no-op. A disabled animator, or one on an inactive object, stands still and keeps its state.
// Assigning another controller starts it from its entry state with default values; the old
// hooks are removed (at the end of the frame) without an exit call.
class alignas(64) Animator : public Component {
  LG_COMPONENT(Animator)
 public:
  static void Describe(TypeBuilder& t);
  void CheckValues(const ValueCheck& check) const;

  // The largest playback factor an asset may ask for (of the animator or of a state).
  static constexpr float kMaxSpeed = 100;

  const AnimatorController* controller = nullptr;
  float speed = 1;  // playback factor; 0 halts the clip (transitions on conditions still run)

  // The id of a parameter name, the same for the whole run.
  static int StringToHash(std::string_view name);

  void SetBool(int id, bool value);
  void SetInteger(int id, int value);
  void SetFloat(int id, float value);
  // Stays set until a transition that tests it is taken (or ResetTrigger).
  void SetTrigger(int id);
  void ResetTrigger(int id);
  bool GetBool(int id) const;
  int GetInteger(int id) const;
  float GetFloat(int id) const;
  bool HasParameter(int id) const;

  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

  // Jumps to a state from its start; an unknown name is logged and ignored. The hooks of the
  // state left get their exit and those of the new state their enter at the next animation
  // step (also when the state is the current one: it is re-entered).
  void Play(std::string_view stateName);
  // Play(entry state). Parameter values, pending triggers included, are kept.
  void Restart();

  // The current state's name ("" without a controller).
  const std::string& currentState() const;
  // Clip time over length since the state was entered: the whole part counts completed loops;
  // a non-looping state goes past 1 while it holds its last frame. 1 for a state without a clip.
  float normalizedTime() const;
  bool IsInState(std::string_view stateName) const;
  // The hook instances of a state, e.g. for tests; empty for an unknown state.
  void GetHooks(std::string_view stateName, std::vector<StateHook*>& out) const;

  // One animation step by `dt` seconds of game time (before the speed factors). The Animation
  // module calls it every frame; tests may call it directly.
  void Advance(float dt);

  void Awake() override;
  void OnDestroy() override;

  // The engine's animator list: destroyed entries turn null; this closes the gaps.
  static void CompactList(std::vector<Animator*>& list);

 private:
  static uint32_t& ListPlace(Animator* a) { return a->listPlace_; }
  uint32_t listPlace_ = kUnlisted;
  // A resolved target of one frames track or curve of one state.
  struct Binding {
    Ref<GameObject> object;
    Ref<SpriteRenderer> renderer;
  };
  enum class HookCall { Enter, Exit, Update };

  // Parameter values and the entry state for `controller`, when it changed; touches nothing
  // but this component, so the const getters may call it too.
  void EnsureValues();
  // Also the hook instances and targets (adds components to the object).
  void EnsureBound();
  void Unbind();
  int Index(int id, AnimatorParameterType type, const char* what) const;
  void Warn(int id, const char* what) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ClipEnded(double before) const;
  void CallHooks(int state, HookCall call);
  void ApplyClip();
  void FullStep(float dt);  // Advance past the quiet span
  // Where the last full step left quietState_ and its span.
  void FindQuietSpan();
  ReadOnly<std::string> stateForDump() const { return {currentState()}; }
  ReadOnly<float> timeForDump() const { return {normalizedTime()}; }
  ReadOnly<Json> parametersForDump() const;
  template <class T>
  void IgnoreDumpOnly(T) {}

  // What a step between frame changes reads comes first: with the component's own fields and
  // the controller it fills the animator's first two cache lines.
  const AnimatorController* valuesFor_ = nullptr;
  const AnimatorController* boundFor_ = nullptr;
  int state_ = -1;
  int hooked_ = -1;  // the state whose hooks last got OnStateEnter
  // The transition test: the state whose transitions on conditions alone all failed, and
  // whether a parameter was written since.
  int checkedState_ = -1;
  bool valuesChanged_ = true;
  bool reenter_ = false;
  bool awaking_ = false;
  double time_ = 0;  // seconds of clip time since the state was entered
  // The clip times from the last full step on over which a step only moves the clock: its
  // state has no hooks and no transition that waits for the clip's end, its conditions were
  // tested and no value changed since, and the clip writes nothing (-1: no such span).
  int quietState_ = -1;
  double quietFrom_ = 0, quietUntil_ = 0;

  std::vector<float> values_;          // by parameter index; bools and triggers 0 or 1
  std::vector<Ref<StateHook>> hooks_;  // state by state
  std::vector<int> hookStart_;         // per state into hooks_, plus the end
  std::vector<Binding> bindings_;      // state by state: frames tracks, then curves
  std::vector<int> bindingStart_;      // per state into bindings_, plus the end
  std::vector<bool> constantCurves_;   // by state: no curve of it varies over time
  // The last clip write: its state (-1: none, or write every step), and the clip times from it
  // on over which the state's sprite frames stay the same.
  int appliedState_ = -1;
  double appliedFrom_ = 0, appliedUntil_ = 0;
  mutable std::vector<int> warned_;  // parameter ids already reported
};

}  // namespace lg
