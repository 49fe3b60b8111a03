// Reading assets/anim/NAME.anim.json into an AnimatorController (format: assets/anim/README.md).
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/drawing/animator.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/asset_json.h"

namespace lg {

namespace {

// ParseCurves scans this table to turn a curve's "property" string into its enum value. The match
// is exact, case included, so a new property needs a row here as well as its place in the enum and
// in the error text of ParseCurves.
struct PropertyName {
  const char* name;
  AnimatedProperty property;
};
constexpr PropertyName kProperties[] = {
    {"localPosition.x", AnimatedProperty::PositionX},
    {"localPosition.y", AnimatedProperty::PositionY},
    {"localPosition.z", AnimatedProperty::PositionZ},
    {"localRotation.x", AnimatedProperty::RotationX},
    {"localRotation.y", AnimatedProperty::RotationY},
    {"localRotation.z", AnimatedProperty::RotationZ},
    {"localScale.x", AnimatedProperty::ScaleX},
    {"localScale.y", AnimatedProperty::ScaleY},
    {"localScale.z", AnimatedProperty::ScaleZ},
    {"color.r", AnimatedProperty::ColorR},
    {"color.g", AnimatedProperty::ColorG},
    {"color.b", AnimatedProperty::ColorB},
    {"color.a", AnimatedProperty::ColorA},
    {"active", AnimatedProperty::Active},
};

// Rejects members outside `known`, so a typo is an error rather than a silent default.
void CheckMembers(const Json& j, ReadContext& ctx, std::initializer_list<std::string_view> known) {
  // The parser counts on Expected and Fail not returning: here the loop below needs an object, and
  // ParseOp ends on a Fail without a return value.
  if (!j.is_object()) ctx.Expected("an object", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (auto k : known) ok |= (k == it.key());
    if (!ok) {
      std::string list;
      for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
      // Extends the path so that the message points at the unknown member. Error paths need no
      // matching Pop, as the parse ends there.
      ctx.Push(it.key());
      ctx.Fail("unknown field (known: " + list + ")");
    }
  }
}

// Reads member `key` when present; returns whether it was.
template <class T>
bool ReadMember(const Json& j, const char* key, T& out, ReadContext& ctx) {
  // An absent member leaves `out` untouched, so the default its caller gave it stands. An explicit
  // null counts as present and goes to the codec.
  auto it = j.find(key);
  if (it == j.end()) return false;
  ctx.Push(key);
  Codec<T>::Read(out, *it, ctx);
  ctx.Pop();
  return true;
}

// Despite its name it accepts a missing member and hands back an empty array, so callers simply
// loop zero times. A member that is present must be an array; null is refused too. The result
// refers into `j` or to the static, so `j` must outlive it.
const Json& RequireArray(const Json& j, const char* key, ReadContext& ctx) {
  static const Json kEmpty = Json::array();
  auto it = j.find(key);
  if (it == j.end()) return kEmpty;
  if (!it->is_array()) {
    ctx.Push(key);
    ctx.Expected("an array", *it);
  }
  return *it;
}

// Must run before the transitions are read, because ParseCondition resolves parameter names
// against the finished list.
void ParseParameters(const Json& list, AnimatorController& c, ReadContext& ctx) {
  for (size_t i = 0; i < list.size(); ++i) {
    ctx.Push("parameters");
    ctx.PushIndex(i);
    const Json& pj = list[i];
    CheckMembers(pj, ctx, {"name", "type", "default"});
    AnimatorParameter p;
    if (!ReadMember(pj, "name", p.name, ctx) || p.name.empty()) {
      ctx.Push("name");
      ctx.Fail("a parameter needs a name");
    }
    // Compares ids rather than names, so two names sharing an id are refused as well and a look-up
    // by id has at most one match.
    if (c.FindParameter(Animator::StringToHash(p.name)) >= 0) {
      ctx.Push("name");
      ctx.Fail("parameter `" + p.name + "` is declared twice");
    }
    std::string type;
    if (!ReadMember(pj, "type", type, ctx)) {
      ctx.Push("type");
      ctx.Fail("missing: one of bool, int, float, trigger");
    }
    if (type == "bool") {
      p.type = AnimatorParameterType::Bool;
    } else if (type == "int") {
      p.type = AnimatorParameterType::Int;
    } else if (type == "float") {
      p.type = AnimatorParameterType::Float;
    } else if (type == "trigger") {
      p.type = AnimatorParameterType::Trigger;
    } else {
      ctx.Push("type");
      ctx.Fail("expected one of bool, int, float, trigger, got \"" + type + "\"");
    }
    // Read after the type, which decides the codec. Without a default the value stays 0: false,
    // zero or unset.
    if (auto it = pj.find("default"); it != pj.end()) {
      ctx.Push("default");
      switch (p.type) {
        case AnimatorParameterType::Bool: {
          bool b = false;
          Codec<bool>::Read(b, *it, ctx);
          p.defaultValue = b ? 1.0f : 0.0f;
          break;
        }
        case AnimatorParameterType::Int: {
          int v = 0;
          Codec<int>::Read(v, *it, ctx);
          // Each kind is held as a float, so ints are converted here and again in ParseCondition.
          p.defaultValue = static_cast<float>(v);
          break;
        }
        case AnimatorParameterType::Float:
          Codec<float>::Read(p.defaultValue, *it, ctx);
          break;
        case AnimatorParameterType::Trigger:
          ctx.Fail("a trigger has no default (it starts unset)");
      }
      ctx.Pop();
    }
    p.id = Animator::StringToHash(p.name);
    c.parameters.push_back(std::move(p));
    // One Pop for the index and one for "parameters", so that the next entry's path starts afresh.
    ctx.Pop();
    ctx.Pop();
  }
}

// Far above any real clip (ours have at most 8), and what keeps a clip's per-frame look-up
// and its sprites' memory small.
constexpr size_t kMaxFramesPerClip = 1024;
// Evaluate walks the keys from the front on each call, so this also bounds the cost of one
// evaluation.
constexpr size_t kMaxKeysPerCurve = 1024;

void ParseFrames(const Json& list, AnimatorState& s, ReadContext& ctx) {
  for (size_t i = 0; i < list.size(); ++i) {
    ctx.Push("frames");
    ctx.PushIndex(i);
    const Json& fj = list[i];
    CheckMembers(fj, ctx, {"target", "sprites"});
    AnimatorFrames f;
    ReadMember(fj, "target", f.target, ctx);
    if (!ReadMember(fj, "sprites", f.sprites, ctx) || f.sprites.empty()) {
      ctx.Push("sprites");
      ctx.Fail("needs at least one sprite name");
    }
    if (f.sprites.size() > kMaxFramesPerClip) {
      ctx.Push("sprites");
      ctx.Fail("holds at most " + std::to_string(kMaxFramesPerClip) + " frames, got " +
               std::to_string(f.sprites.size()));
    }
    // From here on a track holds no null sprite pointers, and the message names the index of the
    // offending entry.
    for (size_t k = 0; k < f.sprites.size(); ++k) {
      if (!f.sprites[k]) {
        ctx.Push("sprites");
        ctx.PushIndex(k);
        ctx.Fail("expected a sprite name, got null");
      }
    }
    s.frames.push_back(std::move(f));
    ctx.Pop();
    ctx.Pop();
  }
}

void ParseCurves(const Json& list, AnimatorState& s, ReadContext& ctx) {
  for (size_t i = 0; i < list.size(); ++i) {
    ctx.Push("curves");
    ctx.PushIndex(i);
    const Json& cj = list[i];
    CheckMembers(cj, ctx, {"target", "property", "keys"});
    AnimatorCurve c;
    ReadMember(cj, "target", c.target, ctx);
    std::string prop;
    // A missing property leaves `prop` empty, which matches no table row and ends in the same
    // error as a misspelt one.
    ReadMember(cj, "property", prop, ctx);
    bool found = false;
    for (const auto& p : kProperties) {
      if (prop == p.name) {
        c.property = p.property;
        found = true;
      }
    }
    if (!found) {
      ctx.Push("property");
      ctx.Fail(
          "expected localPosition.x|y|z, localRotation.x|y|z (degrees), localScale.x|y|z, "
          "color.r|g|b|a or active, got \"" +
          prop + "\"");
    }
    ctx.Push("keys");
    auto kit = cj.find("keys");
    // The end test comes first because the other two dereference the iterator. An empty list is
    // refused, so a parsed curve has at least one key.
    if (kit == cj.end() || !kit->is_array() || kit->empty()) {
      ctx.Fail("expected a list of [time, value] pairs");
    }
    if (kit->size() > kMaxKeysPerCurve) {
      ctx.Fail("holds at most " + std::to_string(kMaxKeysPerCurve) + " keys, got " +
               std::to_string(kit->size()));
    }
    for (size_t k = 0; k < kit->size(); ++k) {
      ctx.PushIndex(k);
      const Json& kj = (*kit)[k];
      Vec2 pair;
      // A key is written as a two-number list: x is the time, y the value.
      Codec<Vec2>::Read(pair, kj, ctx);
      // Equal times are allowed and make a step. With keys [0,0], [1,0], [1,5], [2,5] the value is
      // 0 just before t = 1 and 5 at t = 1.
      if (pair.x < 0 || (!c.keys.empty() && pair.x < c.keys.back().time)) {
        ctx.Fail("key times must be >= 0 and in ascending order");
      }
      c.keys.push_back({pair.x, pair.y});
      ctx.Pop();
    }
    ctx.Pop();
    s.curves.push_back(std::move(c));
    ctx.Pop();
    ctx.Pop();
  }
}

void ParseHooks(const Json& list, AnimatorState& s, ReadContext& ctx) {
  for (size_t i = 0; i < list.size(); ++i) {
    ctx.Push("hooks");
    ctx.PushIndex(i);
    const Json& hj = list[i];
    // Only the shape is checked here, not the member names, since the allowed fields depend on the
    // hook type.
    if (!hj.is_object()) ctx.Expected("{\"type\": HookName, <field>: value, …}", hj);
    std::string type;
    if (!ReadMember(hj, "type", type, ctx)) {
      ctx.Push("type");
      ctx.Fail("missing: the hook's component type");
    }
    AnimatorHookSpec h;
    h.type = TypeRegistry::Find(type);
    // A type without a factory is refused like an unknown one, because the check below has to
    // create an instance.
    if (!h.type || !h.type->factory) {
      ctx.Push("type");
      ctx.Fail("no component type `" + type + "`");
    }
    // A scratch instance checks the kind and the fields now, so that a bad file fails when it
    // is loaded rather than when an animator first runs it.
    std::unique_ptr<Component> probe = h.type->factory();
    if (!dynamic_cast<StateHook*>(probe.get())) {
      ctx.Push("type");
      ctx.Fail("`" + type + "` is not a state hook (it must derive from StateHook)");
    }
    h.fields = hj;
    // "type" selects the class and is not one of its fields, so it is taken out of the copy before
    // the fields are read.
    h.fields.erase("type");
    {
      ReadContext probeCtx = ctx;  // references are resolved per animator, not here
      ReadFields(*probe, h.type->fields, h.fields, probeCtx);
    }
    // Stored as text because `ctx` is gone when an animator reads the fields into its own
    // instance. It relies on Parse having put the state's index and name in ctx.location.
    h.location = ctx.location + ": hooks[" + std::to_string(i) + "] (" + type + ")";
    s.hooks.push_back(std::move(h));
    ctx.Pop();
    ctx.Pop();
  }
}

AnimatorCondition::Op ParseOp(const std::string& op, ReadContext& ctx) {
  using Op = AnimatorCondition::Op;
  if (op == "==") return Op::Equal;
  if (op == "!=") return Op::NotEqual;
  if (op == "<") return Op::Less;
  if (op == "<=") return Op::LessEqual;
  if (op == ">") return Op::Greater;
  if (op == ">=") return Op::GreaterEqual;
  ctx.Push("op");
  ctx.Fail("expected one of ==, !=, <, <=, >, >=, got \"" + op + "\"");
}

AnimatorCondition ParseCondition(const Json& j, const AnimatorController& c, ReadContext& ctx) {
  CheckMembers(j, ctx, {"param", "op", "value"});
  std::string param;
  ReadMember(j, "param", param, ctx);
  AnimatorCondition cond;
  // The condition keeps the index, not the id, so the parameter list must not be reordered after
  // parsing.
  cond.parameter = c.FindParameter(Animator::StringToHash(param));
  if (cond.parameter < 0) {
    ctx.Push("param");
    ctx.Fail("no parameter `" + param + "` (declare it under `parameters`)");
  }
  const AnimatorParameter& p = c.parameters[static_cast<size_t>(cond.parameter)];
  std::string op = "==";
  bool hasOp = ReadMember(j, "op", op, ctx);
  auto vit = j.find("value");
  switch (p.type) {
    case AnimatorParameterType::Trigger:
      // The struct's default op and value stay in place for a trigger. When both members are
      // given, the error names "op".
      if (hasOp || vit != j.end()) {
        ctx.Push(hasOp ? "op" : "value");
        ctx.Fail("a trigger condition takes no op or value (it holds while the trigger is set)");
      }
      break;
    case AnimatorParameterType::Bool: {
      cond.op = ParseOp(op, ctx);
      if (cond.op != AnimatorCondition::Op::Equal && cond.op != AnimatorCondition::Op::NotEqual) {
        ctx.Push("op");
        ctx.Fail("a bool is compared with == or != only");
      }
      // Op and value are both optional for a bool: {"param": "dead"} becomes Equal with 1, which
      // holds while `dead` is true.
      bool b = true;
      ReadMember(j, "value", b, ctx);
      cond.value = b ? 1.0f : 0.0f;
      break;
    }
    case AnimatorParameterType::Int:
    case AnimatorParameterType::Float: {
      cond.op = ParseOp(op, ctx);
      // Numbers have no implied value, unlike bools, so leaving it out is an error.
      if (vit == j.end()) {
        ctx.Push("value");
        ctx.Fail("missing: the number to compare `" + param + "` with");
      }
      ctx.Push("value");
      if (p.type == AnimatorParameterType::Int) {
        int v = 0;
        Codec<int>::Read(v, *vit, ctx);
        cond.value = static_cast<float>(v);
      } else {
        Codec<float>::Read(cond.value, *vit, ctx);
      }
      ctx.Pop();
      break;
    }
  }
  return cond;
}

// Returns -1 only for "any" where allowAny is set. Elsewhere "any" is looked up like other names
// and fails, since Parse lets no state have that name.
int RequireState(const AnimatorController& c, const Json& j, const char* key, ReadContext& ctx,
                 bool allowAny) {
  std::string name;
  if (!ReadMember(j, key, name, ctx)) {
    ctx.Push(key);
    ctx.Fail("missing: a state name");
  }
  if (allowAny && name == "any") return -1;
  int s = c.FindState(name);
  if (s < 0) {
    ctx.Push(key);
    ctx.Fail("no state `" + name + "`");
  }
  return s;
}

// Controllers are held by pointer, so their addresses stay the same while the map and the vector
// change. std::less<> lets Load search with a string_view without building a string.
struct Cache {
  uint64_t generation = 0;
  std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> byName;
  std::vector<std::unique_ptr<AnimatorController>> retired;  // animators may still point here
};
Cache& Controllers() {
  static Cache cache;
  return cache;
}

}  // namespace

// Finds the first key later than `t` and interpolates from the one before it. With keys (1, 10)
// and (3, 20), t = 2 gives 10 + 10 × 1 / 2 = 15.
float AnimatorCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& b = keys[i];
    if (t < b.time) {
      const Key& a = keys[i - 1];
      // Holds the earlier key's value until the next key's time is reached.
      if (property == AnimatedProperty::Active) return a.value;
      // The division cannot be by zero: `t` is at or past a.time and before b.time, so the two
      // times differ.
      return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
    }
  }
  return keys.back().value;
}

bool AnimatorCurve::Constant() const {
  // No keys evaluate to 0 and a single key to its own value, whatever the time.
  if (keys.size() <= 1) return true;
  // Between two keys of -0 the sum comes out as +0.
  const float v = keys.front().value;
  return !std::signbit(v) &&
         std::all_of(keys.begin(), keys.end(), [v](const Key& k) { return k.value == v; });
}

// While Parse is still adding states this sees only the earlier ones, which is how it detects a
// duplicate name.
int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(int id) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// The order matters: parameters, states, entry, then transitions, as the later parts refer to the
// earlier ones by name and are stored as indices. An error throws, so no half-built controller is
// returned.
AnimatorController AnimatorController::Parse(const Json& j, std::string name, std::string file) {
  AnimatorController c;
  c.name = std::move(name);
  c.file = std::move(file);
  ReadContext ctx;
  ctx.file = c.file;
  CheckMembers(j, ctx, {"parameters", "entry", "states", "transitions"});

  ParseParameters(RequireArray(j, "parameters", ctx), c, ctx);

  const Json& states = RequireArray(j, "states", ctx);
  if (states.empty()) {
    ctx.Push("states");
    ctx.Fail("needs at least one state");
  }
  for (size_t i = 0; i < states.size(); ++i) {
    const Json& sj = states[i];
    AnimatorState s;
    // Replaces the previous state's location. The name is added below once it is known to be valid
    // and unique, giving for example "states[2] (die)".
    ctx.location = "states[" + std::to_string(i) + "]";
    CheckMembers(sj, ctx, {"name", "length", "loop", "speed", "frames", "curves", "hooks"});
    if (!ReadMember(sj, "name", s.name, ctx) || s.name.empty() || s.name == "any") {
      ctx.Push("name");
      ctx.Fail("a state needs a name other than \"any\"");
    }
    if (c.FindState(s.name) >= 0) {
      ctx.Push("name");
      ctx.Fail("state `" + s.name + "` is declared twice");
    }
    ctx.location += " (" + s.name + ")";
    ReadMember(sj, "length", s.length, ctx);
    ReadMember(sj, "loop", s.loop, ctx);
    ReadMember(sj, "speed", s.speed, ctx);
    // Written as a negated test so that NaN fails too; `length < 0` would let it through. The
    // speed check works the same way.
    if (!(s.length >= 0)) {
      ctx.Push("length");
      ctx.Fail("expected seconds >= 0");
    }
    if (!(s.speed >= 0 && s.speed <= Animator::kMaxSpeed)) {
      ctx.Push("speed");
      ctx.Fail("expected a factor from 0 to " +
               std::to_string(static_cast<int>(Animator::kMaxSpeed)));
    }
    ParseFrames(RequireArray(sj, "frames", ctx), s, ctx);
    ParseCurves(RequireArray(sj, "curves", ctx), s, ctx);
    ParseHooks(RequireArray(sj, "hooks", ctx), s, ctx);
    // Has to follow the frames and curves. A length of 0 remains valid for a state that does not
    // loop and has at most hooks.
    if (s.length <= 0 && (s.loop || !s.frames.empty() || !s.curves.empty())) {
      ctx.Push("length");
      ctx.Fail("a looping state or one with frames or curves needs a length > 0");
    }
    c.states.push_back(std::move(s));
  }
  // Otherwise errors in the entry or the transitions would carry the last state's location.
  ctx.location.clear();

  // Without an "entry" member the index stays 0, the first state, which exists because an empty
  // list was refused above.
  if (j.contains("entry")) c.entry = RequireState(c, j, "entry", ctx, false);

  const Json& transitions = RequireArray(j, "transitions", ctx);
  for (size_t i = 0; i < transitions.size(); ++i) {
    const Json& tj = transitions[i];
    ctx.Push("transitions");
    ctx.PushIndex(i);
    CheckMembers(tj, ctx, {"from", "to", "conditions", "exitTime"});
    AnimatorTransition t;
    t.from = RequireState(c, tj, "from", ctx, true);
    t.to = RequireState(c, tj, "to", ctx, false);
    ReadMember(tj, "exitTime", t.exitTime, ctx);
    const Json& conds = RequireArray(tj, "conditions", ctx);
    for (size_t k = 0; k < conds.size(); ++k) {
      ctx.Push("conditions");
      ctx.PushIndex(k);
      t.conditions.push_back(ParseCondition(conds[k], c, ctx));
      ctx.Pop();
      ctx.Pop();
    }
    // With neither there would be nothing for the transition to wait for.
    if (t.conditions.empty() && !t.exitTime) {
      ctx.Fail("a transition needs conditions, \"exitTime\": true, or both");
    }
    c.transitions.push_back(std::move(t));
    ctx.Pop();
    ctx.Pop();
  }
  // "any" transitions first, each group in file order.
  for (auto& s : c.states) {
    // The states sit in one contiguous vector, so the distance from its start is the state's
    // index.
    int self = static_cast<int>(&s - c.states.data());
    // For 0: a→b, 1: any→c and 2: a→d, state a gets [1, 0, 2] and b gets [1]. State c gets [1] as
    // well: an "any" transition is also listed in its own target.
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < c.transitions.size(); ++i) {
        int from = c.transitions[i].from;
        if ((pass == 0 && from == -1) || (pass == 1 && from == self)) {
          s.transitions.push_back(static_cast<int>(i));
        }
      }
    }
  }
  return c;
}

const AnimatorController* AnimatorController::Load(std::string_view name) {
  auto& cache = Controllers();
  auto& db = AssetDatabase::Instance();
  // When the generation changes, all cached controllers move to `retired`, so pointers handed out
  // earlier stay valid. The map then holds only moved-from nulls and must be cleared before the
  // look-up below.
  if (cache.generation != db.generation()) {
    for (auto& [n, c] : cache.byName) cache.retired.push_back(std::move(c));
    cache.byName.clear();
    cache.generation = db.generation();
  }
  if (auto it = cache.byName.find(name); it != cache.byName.end()) return it->second.get();
  auto path = db.Find("anim", name, {".anim.json"});
  // A missing file is not remembered, so the next call searches for it again.
  if (!path) return nullptr;
  std::string display = AssetDatabase::Display(*path);
  Json j = ReadAssetJson(*path, display);
  // Parsing finishes before the cache is touched. If it throws, nothing is stored and the next
  // Load tries again.
  auto c = std::make_unique<AnimatorController>(Parse(j, std::string(name), display));
  // Taken before `c` is moved into the map; the move passes on ownership and leaves the controller
  // at the same address.
  const AnimatorController* out = c.get();
  cache.byName.emplace(std::string(name), std::move(c));
  return out;
}

void Codec<const AnimatorController*>::Read(const AnimatorController*& v, const Json& j,
                                            ReadContext& ctx) {
  // Set first, so that null in the JSON means no animator and a failed read leaves no old pointer
  // behind.
  v = nullptr;
  if (j.is_null()) return;
  if (!j.is_string()) ctx.Expected("an animator name", j);
  std::string name = j.get<std::string>();
  v = AnimatorController::Load(name);  // a malformed file throws its own one-line error
  if (!v) ctx.Fail("no animator `" + name + "` (assets/anim/" + name + ".anim.json)");
}

// Writes the name that Read passes to Load, not the file path, so a dumped value can be read back.
Json Codec<const AnimatorController*>::Write(const AnimatorController* const& v) {
  return v ? Json(v->name) : Json(nullptr);
}

}  // namespace lg
