// The one description table per class: fields by name (read from assets, written to dumps)
// and operations callable by name (messages, scheduled calls, UI handlers). Built once at
// start-up; nothing here is used on a per-frame path.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace lg {

using Json = nlohmann::ordered_json;

class Component;
class GameObject;
class AssetDatabase;
class Sequence;

// Raised for an asset (or record text) that cannot be read. The message is one line.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

const char* JsonTypeName(const Json& j);

// Where a read happens, for error messages, and what it may resolve against.
class ReadContext {
 public:
  std::string file;      // e.g. "assets/scenes/Stage1.scene.json"
  std::string location;  // e.g. "objects[3] (GameController)"
  AssetDatabase* assets = nullptr;
  bool strict = true;  // unknown members are errors (assets) or ignored (record reader)

  // Object paths are resolved once the whole tree exists.
  std::function<GameObject*(std::string_view path)> findObject;
  std::vector<std::function<void()>> deferred;

  void Push(std::string name) { fieldPath_.push_back(std::move(name)); }
  void PushIndex(size_t i) { fieldPath_.push_back("[" + std::to_string(i) + "]"); }
  void Pop() { fieldPath_.pop_back(); }
  std::string FieldPath() const;
  [[noreturn]] void Fail(std::string_view problem) const;
  [[noreturn]] void Expected(std::string_view what, const Json& got) const;
  // Runs the deferred reference resolutions, each with the error context it was read in.
  void ResolveDeferred();
  // Registers a resolution that reports errors at the current field.
  void Defer(std::function<void(const ReadContext&)> fn);

 private:
  std::vector<std::string> fieldPath_;
};

// Codec<T>: how a value of type T is read from JSON and written to a dump.
template <class T, class Enable = void>
struct Codec;

template <class R>
struct FieldInfo {
  std::string name;
  std::function<void(R&, const Json&, ReadContext&)> read;
  std::function<Json(const R&)> write;
};

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::vector<FieldInfo<R>>& out) : out_(out) {}

  template <class C, class F>
  void field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<R, C> || std::is_same_v<R, C>);
    out_.push_back(
        {name,
         [member](R& r, const Json& j, ReadContext& ctx) {
           Codec<F>::Read(static_cast<C&>(r).*member, j, ctx);
         },
         [member](const R& r) { return Codec<F>::Write(static_cast<const C&>(r).*member); }});
  }

  // A field read and written through accessors (a property with a setter that reacts).
  template <class C, class F>
  void property(const char* name, F (C::*getter)() const, void (C::*setter)(F)) {
    out_.push_back({name,
                    [getter, setter](R& r, const Json& j, ReadContext& ctx) {
                      std::decay_t<F> v = (static_cast<C&>(r).*getter)();
                      Codec<std::decay_t<F>>::Read(v, j, ctx);
                      (static_cast<C&>(r).*setter)(v);
                    },
                    [getter](const R& r) {
                      return Codec<std::decay_t<F>>::Write((static_cast<const C&>(r).*getter)());
                    }});
  }

 protected:
  std::vector<FieldInfo<R>>& out_;
};

template <class T>
concept DescribedRecord = requires(RecordBuilder<T>& b) {
  T::Describe(b);
};

template <DescribedRecord R>
const std::vector<FieldInfo<R>>& RecordFields() {
  static const std::vector<FieldInfo<R>> fields = [] {
    std::vector<FieldInfo<R>> v;
    RecordBuilder<R> b(v);
    R::Describe(b);
    return v;
  }();
  return fields;
}

// Reads the members of `j` into fields of `r`; unknown members fail in strict contexts.
template <class R>
void ReadFields(R& r, const std::vector<FieldInfo<R>>& fields, const Json& j, ReadContext& ctx,
                std::initializer_list<std::string_view> reserved = {}) {
  if (!j.is_object()) ctx.Expected("an object", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo<R>* f = nullptr;
    for (const auto& candidate : fields) {
      if (candidate.name == it.key()) {
        f = &candidate;
        break;
      }
    }
    if (!f) {
      bool isReserved = false;
      for (auto name : reserved) isReserved |= (name == it.key());
      if (!isReserved && ctx.strict) {
        ctx.Push(it.key());
        ctx.Fail("unknown field");
      }
      continue;
    }
    ctx.Push(f->name);
    f->read(r, it.value(), ctx);
    ctx.Pop();
  }
}

template <class R>
Json WriteFields(const R& r, const std::vector<FieldInfo<R>>& fields) {
  Json out = Json::object();
  for (const auto& f : fields) out[f.name] = f.write(r);
  return out;
}

template <DescribedRecord R>
struct Codec<R> {
  static void Read(R& v, const Json& j, ReadContext& ctx) {
    ReadFields(v, RecordFields<R>(), j, ctx);
  }
  static Json Write(const R& v) { return WriteFields(v, RecordFields<R>()); }
};

// ---- operations by name -------------------------------------------------------------------

// The optional argument of an operation called by name (UI bindings, messages).
using Arg = std::variant<std::monostate, bool, int, float, std::string>;

struct MethodInfo {
  std::string name;
  int arity = 0;
  std::function<void(Component&, const Arg&)> call;
};

template <class A>
std::decay_t<A> ArgAs(const Arg& a);

class TypeInfo;

// A component's own rules on the values an asset gave it. Run when the component is built from
// an asset, once every override is applied and every reference resolved; a broken rule stops
// the load with one line naming the file, the object, the field and its value.
class ValueCheck {
 public:
  // Must throw: reports `field` (a path such as "waves[1].percentage") and the problem.
  using FailFn = std::function<void(const std::string& field, const std::string& problem)>;
  explicit ValueCheck(FailFn fail) : fail_(std::move(fail)) {}

  template <class T>
  void Require(bool ok, const std::string& field, const T& value, std::string_view rule) const {
    if (!ok) fail_(field, std::string(rule) + ", got " + Codec<T>::Write(value).dump());
  }

 private:
  FailFn fail_;
};

using CheckFn = std::function<void(const Component&, const ValueCheck&)>;

class TypeBuilder : public RecordBuilder<Component> {
 public:
  TypeBuilder(std::vector<FieldInfo<Component>>& fields, std::vector<MethodInfo>& methods,
              CheckFn* check = nullptr)
      : RecordBuilder<Component>(fields), methods_(methods), check_(check) {}

  template <class C>
  void method(const char* name, void (C::*m)()) {
    methods_.push_back({name, 0, [m](Component& c, const Arg&) { (static_cast<C&>(c).*m)(); }});
  }
  template <class C, class A>
  void method(const char* name, void (C::*m)(A)) {
    methods_.push_back(
        {name, 1, [m](Component& c, const Arg& a) { (static_cast<C&>(c).*m)(ArgAs<A>(a)); }});
  }
  // An operation that is a sequence: calling it by name starts it on the component.
  template <class C>
  void method(const char* name, Sequence (C::*m)());

  // The type's value rules (see ValueCheck); a subclass that sets its own replaces the base's.
  template <class C>
  void check(void (C::*fn)(const ValueCheck&) const) {
    if (check_) {
      *check_ = [fn](const Component& c, const ValueCheck& v) {
        (static_cast<const C&>(c).*fn)(v);
      };
    }
  }

 private:
  std::vector<MethodInfo>& methods_;
  CheckFn* check_;
};

// Which per-frame calls a component class overrides; the frame visits only those.
enum PhaseBits : unsigned { kOverridesStart = 1, kOverridesUpdate = 2, kOverridesOnGUI = 4 };

// From the member pointers &T::Start, &T::Update, &T::OnGUI: a class that does not declare
// one of them names Component's own.
template <class S, class U, class G>
constexpr unsigned PhaseMask(S, U, G) {
  using Base = void (Component::*)();
  return (std::is_same_v<S, Base> ? 0u : kOverridesStart) |
         (std::is_same_v<U, Base> ? 0u : kOverridesUpdate) |
         (std::is_same_v<G, Base> ? 0u : kOverridesOnGUI);
}

class TypeInfo {
 public:
  using Factory = std::unique_ptr<Component> (*)();

  template <class T>
  static TypeInfo Make(const char* name, unsigned phases) {
    TypeInfo t;
    t.name = name;
    t.phases = phases;
    if constexpr (!std::is_abstract_v<T>) {
      t.factory = [] { return std::unique_ptr<Component>(new T()); };
    }
    TypeBuilder b(t.fields, t.methods, &t.check);
    T::Describe(b);
    t.Index();
    return t;
  }

  std::string name;
  Factory factory = nullptr;
  unsigned phases = 0;  // PhaseBits
  std::vector<FieldInfo<Component>> fields;
  std::vector<MethodInfo> methods;
  CheckFn check;  // empty: any value that reads is accepted

  const MethodInfo* FindMethod(std::string_view n) const;
  const FieldInfo<Component>* FindField(std::string_view n) const;

  // Whether the class converts to each type that GetComponent has asked for, by the id that
  // type got (0 not asked yet, 1 yes, -1 no). The factory makes exactly this class, so the
  // answer holds for every component of it and a lookup skips the classes that do not fit.
  mutable std::vector<int8_t> casts;

 private:
  void Index();
  std::unordered_map<std::string, size_t> methodIndex_;
};

class TypeRegistry {
 public:
  static void Register(const TypeInfo& t);
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();
};

struct TypeRegistrar {
  explicit TypeRegistrar(const TypeInfo& t) { TypeRegistry::Register(t); }
};

// ---- codecs of plain values ---------------------------------------------------------------

// A whole number the field can hold: a value out of its range would wrap, not fail.
template <class T>
void CheckWholeNumberFits(const Json& j, ReadContext& ctx) {
  if (!j.is_number_integer() && !j.is_number_unsigned()) ctx.Expected("a whole number", j);
  using Limits = std::numeric_limits<T>;
  const bool fits = j.is_number_unsigned()
                        ? j.get<uint64_t>() <= static_cast<uint64_t>(Limits::max())
                        : j.get<int64_t>() >= static_cast<int64_t>(Limits::min()) &&
                              (j.get<int64_t>() < 0 || static_cast<uint64_t>(j.get<int64_t>()) <=
                                                           static_cast<uint64_t>(Limits::max()));
  if (!fits) {
    ctx.Fail("expected a whole number from " + std::to_string(Limits::min()) + " to " +
             std::to_string(Limits::max()) + ", got " + j.dump());
  }
}

// A number the floating-point field can hold: a larger one would become infinity.
template <class T = float>
void CheckFloatFits(const Json& j, ReadContext& ctx) {
  if (!std::isfinite(static_cast<T>(j.get<double>()))) {
    ctx.Fail("expected a number within the field's range, got " + j.dump());
  }
}

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& v, const Json& j, ReadContext& ctx) {
    if (!j.is_number()) ctx.Expected("a number", j);
    if constexpr (std::is_integral_v<T>) {
      CheckWholeNumberFits<T>(j, ctx);
    } else {
      CheckFloatFits<T>(j, ctx);
    }
    v = j.get<T>();
  }
  static Json Write(const T& v) { return v; }
};

template <>
struct Codec<bool> {
  static void Read(bool& v, const Json& j, ReadContext& ctx) {
    if (!j.is_boolean()) ctx.Expected("true or false", j);
    v = j.get<bool>();
  }
  static Json Write(const bool& v) { return v; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& v, const Json& j, ReadContext& ctx) {
    CheckWholeNumberFits<std::underlying_type_t<E>>(j, ctx);
    v = static_cast<E>(j.get<int64_t>());
  }
  static Json Write(const E& v) { return static_cast<int64_t>(v); }
};

template <>
struct Codec<std::string> {
  static void Read(std::string& v, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) ctx.Expected("a string", j);
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
};

template <>
struct Codec<Vec2> {
  static void Read(Vec2& v, const Json& j, ReadContext& ctx);
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vec3> {
  static void Read(Vec3& v, const Json& j, ReadContext& ctx);
  static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Color> {
  static void Read(Color& v, const Json& j, ReadContext& ctx);
  static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) ctx.Expected("an array", j);
    v.clear();
    v.resize(j.size());  // sized first: deferred references keep pointers into it
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.PushIndex(i);
      Codec<T>::Read(v[i], j[i], ctx);
      ctx.Pop();
    }
  }
  static Json Write(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(Codec<T>::Write(e));
    return out;
  }
};

template <class T, size_t N>
struct Codec<std::array<T, N>> {
  static void Read(std::array<T, N>& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array() || j.size() > N) ctx.Expected("an array of at most " + std::to_string(N), j);
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.PushIndex(i);
      Codec<T>::Read(v[i], j[i], ctx);
      ctx.Pop();
    }
  }
  static Json Write(const std::array<T, N>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(Codec<T>::Write(e));
    return out;
  }
};

// Fills a record from JSON text by member name: missing members keep their values, unknown
// members are ignored. Throws AssetError on syntax or type errors.
template <DescribedRecord R>
void FromJson(std::string_view text, R& out, std::string_view source = "text") {
  ReadContext ctx;
  ctx.file = std::string(source);
  ctx.strict = false;
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) ctx.Fail("not valid JSON");
  Codec<R>::Read(out, j, ctx);
}

template <class A>
std::decay_t<A> ArgAs(const Arg& a) {
  using T = std::decay_t<A>;
  if constexpr (std::is_same_v<T, std::string>) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
  } else if constexpr (std::is_same_v<T, bool>) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return false;
  } else {
    if (auto* f = std::get_if<float>(&a)) return static_cast<T>(*f);
    if (auto* i = std::get_if<int>(&a)) return static_cast<T>(*i);
    if (auto* b = std::get_if<bool>(&a)) return static_cast<T>(*b ? 1 : 0);
    return T{};
  }
}

}  // namespace lg

// In a component's class body: declares its description table.
#define LG_COMPONENT(Class)                  \
 public:                                     \
  static const ::lg::TypeInfo& StaticType(); \
  const ::lg::TypeInfo& Type() const override { return StaticType(); }

// In the component's source file (inside its namespace): builds and registers the table.
#define LG_REGISTER_COMPONENT(Class)                                            \
  const ::lg::TypeInfo& Class::StaticType() {                                   \
    static const ::lg::TypeInfo info = ::lg::TypeInfo::Make<Class>(             \
        #Class, ::lg::PhaseMask(&Class::Start, &Class::Update, &Class::OnGUI)); \
    return info;                                                                \
  }                                                                             \
  static const ::lg::TypeRegistrar lg_registrar_##Class(Class::StaticType())
