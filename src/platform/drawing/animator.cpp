// The Animator component and the Animation module that steps every animator once a frame.
#include "platform/drawing/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/core/log.h"

namespace lg {

namespace {

// Clip ends compare with this slack, so that 48 steps of 1/60 s end a 0.8 s clip.
constexpr double kTimeSlack = 1e-5;

// The animators of the running engine, stepped in the Animation phase in creation order.
class AnimationSystem : public EngineModule {
 public:
  static AnimationSystem* Get() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetModule<AnimationSystem>() : nullptr;
  }

  void OnPhase(Phase phase) override {
    if (phase != Phase::Animation) return;
    if (holes > 0) {
      Animator::CompactList(animators);
      holes = 0;
    }
    const float dt = Engine::Current().time().deltaTime;
    // Animators added by hooks during the pass start next frame; removed ones turn null.
    const size_t n = animators.size();
    constexpr size_t kAhead = 4;  // animators in flight: each step waits on hardly any load
    for (size_t i = 0; i < n; ++i) {
      if (i + 2 * kAhead < n) {
        if (const auto* far = reinterpret_cast<const char*>(animators[i + 2 * kAhead])) {
          __builtin_prefetch(far);
          __builtin_prefetch(far + 64);  // the step's fields fill two lines
        }
      }
      if (i + kAhead < n) {
        if (const Animator* ahead = animators[i + kAhead]) __builtin_prefetch(&ahead->gameObject());
      }
      Animator* a = animators[i];
      if (a && a->isActiveAndEnabled()) a->Advance(dt);
    }
  }

  std::vector<Animator*> animators;
  size_t holes = 0;  // null entries
};

const ModuleRegistrar kRegistrar(60, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<AnimationSystem>();
});

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// The sprite of n spread over `length` at clip time `local` (>= 0). Compared as a double
// first: a huge time (a runaway speed set by code) must not reach an integer cast out of range.
size_t FrameAt(double local, size_t n, float length) {
  const double slot = std::floor((local + kTimeSlack) * static_cast<double>(n) / length);
  return slot >= 0 && slot < static_cast<double>(n) ? static_cast<size_t>(slot) : n - 1;
}

// The first clip time after `local` that shows another sprite than `i` (FrameAt(local)), by
// the same arithmetic, so the frames change exactly where they would if computed every step.
// FrameAt grows with the time, so every time from `local` to the result shows `i`.
double FrameEnd(double local, size_t i, size_t n, float length) {
  if (i + 1 >= n) return std::numeric_limits<double>::infinity();  // the last one holds
  double end = static_cast<double>(i + 1) * length / static_cast<double>(n) - kTimeSlack;
  if (!(end > local)) end = local;
  // The estimate is off by a few units in the last place at most.
  while (end > local && FrameAt(std::nextafter(end, local), n, length) != i)
    end = std::nextafter(end, local);
  while (FrameAt(end, n, length) == i) {
    const double next = std::nextafter(end, std::numeric_limits<double>::infinity());
    if (next == end) return end;
    end = next;
  }
  return end;
}

// The time into the clip at state time `t`: into the current loop, or held at the end.
double ClipLocal(const AnimatorState& s, double t) {
  if (s.loop) return std::max(0.0, t - std::floor((t + kTimeSlack) / s.length) * s.length);
  return std::min(t, static_cast<double>(s.length));
}

bool Compare(float a, AnimatorCondition::Op op, float b) {
  using Op = AnimatorCondition::Op;
  switch (op) {
    case Op::Equal:
      return a == b;
    case Op::NotEqual:
      return a != b;
    case Op::Less:
      return a < b;
    case Op::LessEqual:
      return a <= b;
    case Op::Greater:
      return a > b;
    case Op::GreaterEqual:
      return a >= b;
  }
  return false;
}

GameObject* FindTarget(GameObject& self, const std::string& path) {
  return path.empty() ? &self : self.transform().Find(path);
}

}  // namespace

LG_REGISTER_COMPONENT(Animator);

void Animator::Describe(TypeBuilder& t) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
  t.check(&Animator::CheckValues);
  t.property("state", &Animator::stateForDump, &Animator::IgnoreDumpOnly<ReadOnly<std::string>>);
  t.property("normalizedTime", &Animator::timeForDump, &Animator::IgnoreDumpOnly<ReadOnly<float>>);
  t.property("parameters", &Animator::parametersForDump, &Animator::IgnoreDumpOnly<ReadOnly<Json>>);
}

void Animator::CheckValues(const ValueCheck& check) const {
  check.Require(speed >= 0 && speed <= kMaxSpeed, "speed", speed,
                "expected a factor from 0 to " + std::to_string(static_cast<int>(kMaxSpeed)));
}

namespace {
struct ParameterNames {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;  // by id - 1
};
ParameterNames& Names() {
  static ParameterNames table;
  return table;
}
}  // namespace

int Animator::StringToHash(std::string_view name) {
  auto& t = Names();
  std::string key(name);
  auto it = t.ids.find(key);
  if (it != t.ids.end()) return it->second;
  t.names.push_back(key);
  int id = static_cast<int>(t.names.size());
  t.ids.emplace(std::move(key), id);
  return id;
}

// ---- lifecycle ------------------------------------------------------------------------------

void Animator::Awake() {
  if (auto* system = AnimationSystem::Get()) ListAdd(system->animators, this, ListPlace);
  // Loaded from an asset: the controller is already set, so the hooks join the object now and
  // are woken by the Awaken pass that is running this Awake.
  awaking_ = true;
  EnsureBound();
  awaking_ = false;
}

void Animator::OnDestroy() {
  if (auto* system = AnimationSystem::Get()) {
    if (ListNullOut(system->animators, this, ListPlace)) ++system->holes;
  }
  Unbind();
}

void Animator::CompactList(std::vector<Animator*>& list) { ListCompact(list, ListPlace); }

void Animator::EnsureValues() {
  if (valuesFor_ == controller) return;
  valuesFor_ = controller;
  values_.clear();
  if (controller) {
    for (const auto& p : controller->parameters) values_.push_back(p.defaultValue);
  }
  state_ = controller ? controller->entry : -1;
  time_ = 0;
  hooked_ = -1;
  reenter_ = false;
  valuesChanged_ = true;
  appliedState_ = -1;
  quietState_ = -1;
}

void Animator::EnsureBound() {
  EnsureValues();
  if (boundFor_ == controller) return;
  Unbind();
  boundFor_ = controller;
  if (!controller) return;
  GameObject& self = gameObject();
  Engine& engine = Engine::Current();

  auto missing = [&](const AnimatorState& s, const std::string& path, const char* what) {
    Log::Write(controller->file + ": state `" + s.name + "`: " + what + " `" +
               (path.empty() ? self.name : path) + "` not found under " + self.name);
  };
  for (const auto& s : controller->states) {
    bindingStart_.push_back(static_cast<int>(bindings_.size()));
    constantCurves_.push_back(std::all_of(s.curves.begin(), s.curves.end(),
                                          [](const AnimatorCurve& c) { return c.Constant(); }));
    for (const auto& f : s.frames) {
      GameObject* go = FindTarget(self, f.target);
      Binding b{go, go ? go->GetComponent<SpriteRenderer>() : nullptr};
      if (!b.renderer) missing(s, f.target, "a SpriteRenderer on");
      bindings_.push_back(b);
    }
    for (const auto& c : s.curves) {
      GameObject* go = FindTarget(self, c.target);
      Binding b{go, go ? go->GetComponent<SpriteRenderer>() : nullptr};
      bool colour =
          c.property >= AnimatedProperty::ColorR && c.property <= AnimatedProperty::ColorA;
      if (!go) missing(s, c.target, "the object");
      if (go && colour && !b.renderer) missing(s, c.target, "a SpriteRenderer on");
      bindings_.push_back(b);
    }
  }
  bindingStart_.push_back(static_cast<int>(bindings_.size()));

  for (const auto& s : controller->states) {
    hookStart_.push_back(static_cast<int>(hooks_.size()));
    for (const auto& hookDef : s.hooks) {
      Component* c = engine.AddComponentRaw(self, *hookDef.type);
      ReadContext ctx;
      ctx.file = controller->file;
      ctx.location = hookDef.location;
      ctx.findObject = [&self](std::string_view path) -> GameObject* {
        return path.empty() ? &self : self.transform().Find(path);
      };
      try {
        ReadFields(*c, hookDef.type->fields, hookDef.fields, ctx);
        ctx.ResolveDeferred();
      } catch (const AssetError& e) {
        Log::Write(e.what());  // the file was checked when loaded: only references fail here
      }
      hooks_.push_back(Ref<StateHook>(static_cast<StateHook*>(c)));
    }
  }
  hookStart_.push_back(static_cast<int>(hooks_.size()));
  if (!awaking_ && !hooks_.empty()) engine.Awaken(self);
}

void Animator::Unbind() {
  if (Engine* e = Engine::CurrentOrNull()) {
    for (auto& h : hooks_) {
      if (h) e->Destroy(h.get());
    }
  }
  hooks_.clear();
  hookStart_.clear();
  bindings_.clear();
  bindingStart_.clear();
  constantCurves_.clear();
  boundFor_ = nullptr;
  appliedState_ = -1;
  quietState_ = -1;
  hooked_ = -1;
}

// ---- parameters -----------------------------------------------------------------------------

void Animator::Warn(int id, const char* what) const {
  if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
  warned_.push_back(id);
  const auto& names = Names().names;
  std::string name = id > 0 && static_cast<size_t>(id) <= names.size()
                         ? names[static_cast<size_t>(id) - 1]
                         : "#" + std::to_string(id);
  std::string line = "Animator on " + gameObject().name + ": ";
  int i = controller->FindParameter(id);
  if (i < 0) {
    line += std::string("no ") + what + " parameter `" + name + "`";
  } else {
    line += "parameter `" + name + "` is " +
            TypeName(controller->parameters[static_cast<size_t>(i)].type) + ", not " + what;
  }
  Log::Write(line + " in " + controller->file);
}

int Animator::Index(int id, AnimatorParameterType type, const char* what) const {
  if (!controller) return -1;
  int i = controller->FindParameter(id);
  if (i < 0 || controller->parameters[static_cast<size_t>(i)].type != type) {
    Warn(id, what);
    return -1;
  }
  return i;
}

void Animator::SetBool(int id, bool value) {
  EnsureValues();
  int i = Index(id, AnimatorParameterType::Bool, "bool");
  if (i >= 0) {
    values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
    valuesChanged_ = true;
  }
}

void Animator::SetInteger(int id, int value) {
  EnsureValues();
  int i = Index(id, AnimatorParameterType::Int, "int");
  if (i >= 0) {
    values_[static_cast<size_t>(i)] = static_cast<float>(value);
    valuesChanged_ = true;
  }
}

void Animator::SetFloat(int id, float value) {
  EnsureValues();
  int i = Index(id, AnimatorParameterType::Float, "float");
  if (i >= 0) {
    values_[static_cast<size_t>(i)] = value;
    valuesChanged_ = true;
  }
}

void Animator::SetTrigger(int id) {
  EnsureValues();
  int i = Index(id, AnimatorParameterType::Trigger, "trigger");
  if (i >= 0) {
    values_[static_cast<size_t>(i)] = 1;
    valuesChanged_ = true;
  }
}

void Animator::ResetTrigger(int id) {
  EnsureValues();
  int i = Index(id, AnimatorParameterType::Trigger, "trigger");
  if (i >= 0) {
    values_[static_cast<size_t>(i)] = 0;
    valuesChanged_ = true;
  }
}

bool Animator::GetBool(int id) const {
  const_cast<Animator*>(this)->EnsureValues();
  int i = Index(id, AnimatorParameterType::Bool, "bool");
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

int Animator::GetInteger(int id) const {
  const_cast<Animator*>(this)->EnsureValues();
  int i = Index(id, AnimatorParameterType::Int, "int");
  return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}

float Animator::GetFloat(int id) const {
  const_cast<Animator*>(this)->EnsureValues();
  int i = Index(id, AnimatorParameterType::Float, "float");
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

bool Animator::HasParameter(int id) const {
  return controller && controller->FindParameter(id) >= 0;
}

ReadOnly<Json> Animator::parametersForDump() const {
  Json out = Json::object();
  if (!controller) return {out};
  const_cast<Animator*>(this)->EnsureValues();
  for (size_t i = 0; i < controller->parameters.size(); ++i) {
    const auto& p = controller->parameters[i];
    float v = values_[i];
    switch (p.type) {
      case AnimatorParameterType::Int:
        out[p.name] = static_cast<int>(v);
        break;
      case AnimatorParameterType::Float:
        out[p.name] = v;
        break;
      default:
        out[p.name] = v != 0;
    }
  }
  return {out};
}

// ---- states ---------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName) {
  EnsureValues();
  if (!controller) return;
  int s = controller->FindState(stateName);
  if (s < 0) {
    Log::Write("Animator on " + gameObject().name + ": Play: no state `" + std::string(stateName) +
               "` in " + controller->file);
    return;
  }
  state_ = s;
  time_ = 0;
  reenter_ = true;
}

void Animator::Restart() {
  EnsureValues();
  if (!controller) return;
  state_ = controller->entry;
  time_ = 0;
  reenter_ = true;
}

const std::string& Animator::currentState() const {
  static const std::string kNone;
  const_cast<Animator*>(this)->EnsureValues();
  return state_ >= 0 ? controller->states[static_cast<size_t>(state_)].name : kNone;
}

float Animator::normalizedTime() const {
  const_cast<Animator*>(this)->EnsureValues();
  if (state_ < 0) return 0;
  float length = controller->states[static_cast<size_t>(state_)].length;
  return length > 0 ? static_cast<float>(time_ / length) : 1.0f;
}

bool Animator::IsInState(std::string_view stateName) const {
  return !stateName.empty() && currentState() == stateName;
}

void Animator::GetHooks(std::string_view stateName, std::vector<StateHook*>& out) const {
  if (!controller || boundFor_ != controller) return;
  int s = controller->FindState(stateName);
  if (s < 0) return;
  for (int i = hookStart_[static_cast<size_t>(s)]; i < hookStart_[static_cast<size_t>(s) + 1];
       ++i) {
    if (auto* h = hooks_[static_cast<size_t>(i)].get()) out.push_back(h);
  }
}

// ---- the step -------------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    float v = values_[static_cast<size_t>(c.parameter)];
    if (controller->parameters[static_cast<size_t>(c.parameter)].type ==
        AnimatorParameterType::Trigger) {
      if (v == 0) return false;
    } else if (!Compare(v, c.op, c.value)) {
      return false;
    }
  }
  return true;
}

// Whether the clip ended during the step that took the clip time from `before` to time_: a
// non-looping clip has ended once it reached its length, a looping one at each loop end.
bool Animator::ClipEnded(double before) const {
  const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
  if (s.length <= 0) return true;
  if (!s.loop) return time_ + kTimeSlack >= s.length;
  return std::floor((time_ + kTimeSlack) / s.length) > std::floor((before + kTimeSlack) / s.length);
}

void Animator::CallHooks(int state, HookCall call) {
  const int begin = hookStart_[static_cast<size_t>(state)];
  const int end = hookStart_[static_cast<size_t>(state) + 1];
  for (int i = begin; i < end; ++i) {
    StateHook* h = hooks_[static_cast<size_t>(i)].get();
    if (!h) continue;
    switch (call) {
      case HookCall::Enter:
        h->OnStateEnter(*this);
        break;
      case HookCall::Exit:
        h->OnStateExit(*this);
        break;
      case HookCall::Update:
        h->OnStateUpdate(*this);
        break;
    }
    // A hook may have switched the controller; the old indices mean nothing then.
    if (boundFor_ != controller || hookStart_.empty()) return;
  }
}

void Animator::Advance(float dt) {
  // A quiet step moves the clock by the same sum as the full step below.
  if (quietState_ >= 0 && quietState_ == state_ && hooked_ == state_ && !reenter_ &&
      checkedState_ == state_ && !valuesChanged_ && valuesFor_ == controller &&
      boundFor_ == controller) {
    const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
    const double next = time_ + std::max(0.0, static_cast<double>(dt) * speed * s.speed);
    if (next >= quietFrom_ && next <= quietUntil_) {
      time_ = next;
      return;
    }
  }
  FullStep(dt);
}

void Animator::FullStep(float dt) {
  quietState_ = -1;
  EnsureBound();
  if (!controller || state_ < 0) return;
  // A hook may call Play or Restart (delivered next step) or switch the controller.
  auto interrupted = [this] { return reenter_ || boundFor_ != controller; };

  const double before = time_;
  if (reenter_ || hooked_ != state_) {
    // A state entered since the last step (entry, Play, Restart) shows its start this frame.
    reenter_ = false;
    const int left = hooked_;
    hooked_ = -1;
    if (left >= 0) CallHooks(left, HookCall::Exit);
    if (interrupted()) return;
    hooked_ = state_;
    CallHooks(state_, HookCall::Enter);
    if (interrupted()) return;
  } else {
    const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
    time_ += std::max(0.0, static_cast<double>(dt) * speed * s.speed);
  }

  // Conditions read only the parameter values: those that failed in this state stay failed
  // until a value changes, and only the ones that also wait for the clip's end are tested.
  const bool recheck = valuesChanged_ || checkedState_ != state_;
  checkedState_ = state_;
  valuesChanged_ = false;
  for (int ti : controller->states[static_cast<size_t>(state_)].transitions) {
    const AnimatorTransition& t = controller->transitions[static_cast<size_t>(ti)];
    if (t.from < 0 && t.to == state_) continue;  // "any" never re-enters the state it leads to
    if (t.exitTime ? !ClipEnded(before) : !recheck) continue;
    if (!ConditionsHold(t)) continue;
    for (const auto& c : t.conditions) {
      if (controller->parameters[static_cast<size_t>(c.parameter)].type ==
          AnimatorParameterType::Trigger) {
        values_[static_cast<size_t>(c.parameter)] = 0;
      }
    }
    checkedState_ = -1;
    hooked_ = -1;
    CallHooks(state_, HookCall::Exit);
    if (interrupted()) return;
    state_ = t.to;
    time_ = 0;
    hooked_ = state_;
    CallHooks(state_, HookCall::Enter);
    if (interrupted()) return;
    break;
  }

  // Most states have no hooks: nothing to call, nothing that could interrupt.
  if (hookStart_[static_cast<size_t>(state_)] != hookStart_[static_cast<size_t>(state_) + 1]) {
    CallHooks(state_, HookCall::Update);
    if (interrupted()) return;
  }
  ApplyClip();
  FindQuietSpan();
}

// A step from the current time to any time up to the span's end, in this state, would take
// no transition (only exit-time ones test anything while no value changes), call no hook and
// write nothing: ApplyClip returns at once while the clip time stays within the last write's
// span. The clip time grows with the state time within a loop, so checking the span's end by
// ApplyClip's own arithmetic covers every time in between.
void Animator::FindQuietSpan() {
  quietState_ = -1;
  if (!controller || state_ < 0 || reenter_ || boundFor_ != controller || hooked_ != state_ ||
      checkedState_ != state_ || valuesChanged_)
    return;
  const auto st = static_cast<size_t>(state_);
  if (hookStart_[st] != hookStart_[st + 1]) return;
  const AnimatorState& s = controller->states[st];
  for (int ti : s.transitions) {
    if (controller->transitions[static_cast<size_t>(ti)].exitTime) return;
  }
  double until = std::numeric_limits<double>::infinity();
  if (!s.frames.empty() || !s.curves.empty()) {
    if (appliedState_ != state_) return;  // its curves vary: written every step
    const double local = ClipLocal(s, time_);
    if (!(local >= appliedFrom_ && local < appliedUntil_)) return;
    double loop = 0;
    if (s.loop) {
      loop = std::floor((time_ + kTimeSlack) / s.length);
      const double start = loop * s.length;
      until = std::min(start + appliedUntil_, start + s.length - kTimeSlack);
    } else {
      until = appliedUntil_;
    }
    if (std::isfinite(until)) {
      until -= 1e-9 * (1 + std::abs(until));  // well inside the rounding of the sums above
      if (!(until >= time_)) return;
      if (s.loop && std::floor((until + kTimeSlack) / s.length) != loop) return;
      const double end = ClipLocal(s, until);
      if (!(end >= appliedFrom_ && end < appliedUntil_)) return;
    }
  }
  quietState_ = state_;
  quietFrom_ = time_;
  quietUntil_ = until;
}

void Animator::ApplyClip() {
  const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
  if (s.frames.empty() && s.curves.empty()) return;
  const double local = ClipLocal(s, time_);
  // Written again only once a sprite frame changes: the clip time stays in the span where the
  // last write showed the same frames, in the same state, and no curve of the state varies.
  const bool still = constantCurves_[static_cast<size_t>(state_)];
  if (still && appliedState_ == state_ && local >= appliedFrom_ && local < appliedUntil_) return;
  appliedState_ = still ? state_ : -1;
  appliedFrom_ = local;
  appliedUntil_ = std::numeric_limits<double>::infinity();

  const float t = static_cast<float>(local + kTimeSlack);  // keys at step boundaries count
  const Binding* b = bindings_.data() + bindingStart_[static_cast<size_t>(state_)];

  for (const auto& f : s.frames) {
    const Binding& bind = *b++;
    SpriteRenderer* r = bind.renderer.get();
    if (!r) continue;
    const size_t n = f.sprites.size();
    const size_t i = FrameAt(local, n, s.length);
    r->sprite = f.sprites[i];
    if (still) appliedUntil_ = std::min(appliedUntil_, FrameEnd(local, i, n, s.length));
  }

  for (const auto& c : s.curves) {
    const Binding& bind = *b++;
    GameObject* go = bind.object.get();
    if (!go) continue;
    const float v = c.Evaluate(t);
    Transform& tr = go->transform();
    switch (c.property) {
      case AnimatedProperty::PositionX:
        tr.localPosition.x = v;
        tr.NotifyMoved();
        break;
      case AnimatedProperty::PositionY:
        tr.localPosition.y = v;
        tr.NotifyMoved();
        break;
      case AnimatedProperty::PositionZ:
        tr.localPosition.z = v;
        tr.NotifyMoved();
        break;
      case AnimatedProperty::RotationX:
      case AnimatedProperty::RotationY:
      case AnimatedProperty::RotationZ: {
        Vec3 e = tr.localEulerAngles();
        if (c.property == AnimatedProperty::RotationX) e.x = v;
        if (c.property == AnimatedProperty::RotationY) e.y = v;
        if (c.property == AnimatedProperty::RotationZ) e.z = v;
        tr.SetLocalEulerAngles(e);
        break;
      }
      case AnimatedProperty::ScaleX:
        tr.localScale.x = v;
        break;
      case AnimatedProperty::ScaleY:
        tr.localScale.y = v;
        break;
      case AnimatedProperty::ScaleZ:
        tr.localScale.z = v;
        break;
      case AnimatedProperty::ColorR:
      case AnimatedProperty::ColorG:
      case AnimatedProperty::ColorB:
      case AnimatedProperty::ColorA: {
        SpriteRenderer* r = bind.renderer.get();
        if (!r) break;
        if (c.property == AnimatedProperty::ColorR) r->color.r = v;
        if (c.property == AnimatedProperty::ColorG) r->color.g = v;
        if (c.property == AnimatedProperty::ColorB) r->color.b = v;
        if (c.property == AnimatedProperty::ColorA) r->color.a = v;
        break;
      }
      case AnimatedProperty::Active:
        if (go->activeSelf() != (v >= 0.5f)) go->SetActive(v >= 0.5f);
        break;
    }
  }
}

}  // namespace lg
