/*
 * Reads JSON into numbers, vectors and colours, and keeps the table of component types by name.
 * Readers push a part of the field path onto the ReadContext before going into a value and pop it
 * afterwards, so that a failure deep inside can name the spot when it throws. Work that has to
 * wait is queued with a copy of that position and run later by ResolveDeferred.
 */
#include "platform/loading/reflect.h"

#include <algorithm>
#include <map>

namespace lg {

const char* JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "a whole number";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

std::string ReadContext::FieldPath() const {
  std::string out;
  for (const auto& part : fieldPath_) {
    // An index part attaches directly to the name before it: the parts waves, [1], percentage give
    // waves[1].percentage.
    if (!out.empty() && part.front() != '[') out += '.';
    out += part;
  }
  return out;
}

// Throws, so a Pop after the failing read does not run and the path keeps its parts.
void ReadContext::Fail(std::string_view problem) const {
  std::string msg = file.empty() ? std::string("asset") : file;
  if (!location.empty()) msg += ": " + location;
  std::string field = FieldPath();
  if (!field.empty()) msg += ": field `" + field + "`";
  msg += ": ";
  msg += problem;
  throw AssetError(msg);
}

void ReadContext::Expected(std::string_view what, const Json& got) const {
  Fail("expected " + std::string(what) + ", got " + JsonTypeName(got));
}

void ReadContext::Defer(std::function<void(const ReadContext&)> fn) {
  auto savedPath = fieldPath_;
  auto savedLocation = location;
  // The position is copied because the readers will have popped it by the time this runs. The
  // closure holds this, so the context must stay at the same address until the queue is empty.
  deferred.push_back([this, fn = std::move(fn), savedPath, savedLocation] {
    auto keepPath = fieldPath_;
    auto keepLocation = location;
    fieldPath_ = savedPath;
    location = savedLocation;
    fn(*this);
    fieldPath_ = keepPath;
    location = keepLocation;
  });
}

void ReadContext::ResolveDeferred() {
  // Resolutions may defer more work (rare); run until none is left.
  while (!deferred.empty()) {
    // Taken out first because a resolution may push to deferred, which would invalidate a loop
    // running over it.
    auto batch = std::move(deferred);
    deferred.clear();
    for (auto& fn : batch) fn();
  }
}

namespace {
float ReadFloat(const Json& j, ReadContext& ctx) {
  if (!j.is_number()) ctx.Expected("a number", j);
  // 1e39 is a valid JSON number but beyond float, so it is refused here.
  CheckFloatFits(j, ctx);
  return j.get<float>();
}

void ReadFloats(float* out, size_t minCount, size_t maxCount, const Json& j, ReadContext& ctx,
                const char* what) {
  // Checked before any write, as out has room for maxCount only; after a shorter array the rest of
  // out keeps the caller's defaults.
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) ctx.Expected(what, j);
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.PushIndex(i);
    out[i] = ReadFloat(j[i], ctx);
    ctx.Pop();
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void Codec<Vec2>::Read(Vec2& v, const Json& j, ReadContext& ctx) {
  float f[2] = {v.x, v.y};
  ReadFloats(f, 2, 2, j, ctx, "[x, y]");
  v = {f[0], f[1]};
}

void Codec<Vec3>::Read(Vec3& v, const Json& j, ReadContext& ctx) {
  float f[3] = {0, 0, 0};
  ReadFloats(f, 2, 3, j, ctx, "[x, y] or [x, y, z]");
  v = {f[0], f[1], f[2]};
}

void Codec<Color>::Read(Color& v, const Json& j, ReadContext& ctx) {
  if (j.is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    std::string s = j.get<std::string>();
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    float c[4] = {1, 1, 1, 1};
    // Two digits per step: for #ff8800, i = 2 reads 88, which is 136, and stores 136 / 255 = 0.533
    // in c[1].
    for (size_t i = 0; ok && i + 1 < s.size(); i += 2) {
      int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
      if (hi < 0 || lo < 0)
        ok = false;
      else
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!ok) ctx.Fail("expected a colour like \"#ff8800\" or [r, g, b, a], got \"" + s + "\"");
    v = {c[0], c[1], c[2], c[3]};
    return;
  }
  float f[4] = {1, 1, 1, 1};
  ReadFloats(f, 3, 4, j, ctx, "[r, g, b] or [r, g, b, a]");
  v = {f[0], f[1], f[2], f[3]};
}

// ---- registry -----------------------------------------------------------------------------

void TypeInfo::Index() {
  // Stores positions, not pointers, so the index stays right when the TypeInfo is moved. Of
  // methods sharing a name the last wins, while FindField returns the first match.
  for (size_t i = 0; i < methods.size(); ++i) methodIndex_[methods[i].name] = i;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  auto it = methodIndex_.find(std::string(n));
  return it == methodIndex_.end() ? nullptr : &methods[it->second];
}

const FieldInfo<Component>* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields) {
    if (f.name == n) return &f;
  }
  return nullptr;
}

namespace {
// Created on first use, so registrars running during static initialisation find it ready whatever
// the order of source files.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
  static std::map<std::string, const TypeInfo*, std::less<>> types;
  return types;
}
}  // namespace

// Keeps only the address, so t must outlive the lookups; a repeated name replaces the earlier
// entry.
void TypeRegistry::Register(const TypeInfo& t) { Types()[t.name] = &t; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, t] : Types()) out.push_back(t);
  return out;
}

}  // namespace lg
