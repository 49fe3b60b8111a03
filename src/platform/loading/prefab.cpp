#include "platform/loading/prefab.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/log.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/asset_json.h"
#include "platform/loading/prefab_builder.h"

namespace lg {

namespace {

struct PrefabCache {
  uint64_t generation = 0;
  std::map<std::string, std::unique_ptr<Prefab>, std::less<>> byName;
  // Fields keep pointers to templates for the whole run; replaced ones stay alive.
  std::vector<std::unique_ptr<Prefab>> retired;
  std::vector<std::string> loading;  // the chain being checked, to catch a template in itself
};

PrefabCache& Cache() {
  static PrefabCache cache;
  return cache;
}

// Shape checks at load time, so a typo surfaces when the scene is read, not mid-stage.
void CheckNode(const Json& node, ReadContext& ctx, const std::string& location);

// Keys must be fields of the type, and values must read as those fields: a template with a
// bad value fails when it is loaded (so a scene naming it fails to load), not at its first
// instance in the middle of a stage. Values go into a scratch component that is thrown away.
void CheckComponentKeys(const TypeInfo& type, const Json& fields, ReadContext& ctx,
                        bool allowType) {
  std::unique_ptr<Component> scratch = type.factory ? type.factory() : nullptr;
  const size_t deferredBefore = ctx.deferred.size();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    if (allowType && key == "type") continue;
    ctx.Push(key);
    if (key == "enabled") {
      if (!it.value().is_boolean()) ctx.Expected("true or false", it.value());
    } else if (const FieldInfo<Component>* field = type.FindField(key)) {
      if (scratch) field->read(*scratch, it.value(), ctx);
    } else {
      ctx.Fail("unknown field");
    }
    ctx.Pop();
  }
  // Object paths are resolved when an instance is built; drop what the scratch deferred.
  ctx.deferred.erase(ctx.deferred.begin() + static_cast<std::ptrdiff_t>(deferredBefore),
                     ctx.deferred.end());
}

void CheckInstance(const Json& node, ReadContext& ctx, const std::string& location) {
  ctx.location = location;
  detail::CheckKeys(node, detail::kInstanceKeys, ctx);
  const Json& nameJson = node["prefab"];
  if (!nameJson.is_string()) {
    ctx.Push("prefab");
    ctx.Expected("a prefab name", nameJson);
  }
  std::string name = nameJson.get<std::string>();
  auto& chain = Cache().loading;
  if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
    ctx.Fail("prefab `" + name + "` contains itself");
  }
  if (!Prefab::Load(name)) ctx.Fail("prefab `" + name + "` not found");
  ctx.location = location;
  if (auto it = node.find("overrides"); it != node.end()) {
    if (!it->is_object()) {
      ctx.Push("overrides");
      ctx.Expected("an object {\"ComponentType\": {\"field\": value}}", *it);
    }
    for (auto o = it->begin(); o != it->end(); ++o) {
      size_t colon = o.key().rfind(':');
      std::string typeName = colon == std::string::npos ? o.key() : o.key().substr(colon + 1);
      ctx.location = location + ".overrides `" + o.key() + "`";
      const TypeInfo* type = TypeRegistry::Find(typeName);
      if (!type) ctx.Fail("unknown component type `" + typeName + "`");
      if (!o.value().is_object()) ctx.Expected("an object of fields", o.value());
      CheckComponentKeys(*type, o.value(), ctx, false);
    }
  }
}

void CheckNode(const Json& node, ReadContext& ctx, const std::string& location) {
  ctx.location = location;
  if (!node.is_object()) ctx.Expected("an object node", node);
  detail::CheckKeys(node, detail::kObjectKeys, ctx);
  auto sub = [&](const std::string& s) { return location.empty() ? s : location + "." + s; };
  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array()) {
      ctx.Push("components");
      ctx.Expected("an array", *it);
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& c = (*it)[i];
      ctx.location = sub("components[" + std::to_string(i) + "]");
      if (!c.is_object()) ctx.Expected("a component {\"type\": …}", c);
      auto t = c.find("type");
      if (t == c.end()) ctx.Fail("component without `type`");
      if (!t->is_string()) {
        ctx.Push("type");
        ctx.Expected("a component type name", *t);
      }
      const TypeInfo* type = TypeRegistry::Find(t->get<std::string>());
      if (!type) ctx.Fail("unknown component type `" + t->get<std::string>() + "`");
      ctx.location += " (" + type->name + ")";
      CheckComponentKeys(*type, c, ctx, true);
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    ctx.location = location;
    if (!it->is_array()) {
      ctx.Push("children");
      ctx.Expected("an array", *it);
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& child = (*it)[i];
      std::string at = sub("children[" + std::to_string(i) + "]");
      if (detail::IsTemplateInstance(child)) {
        CheckInstance(child, ctx, at);
      } else {
        CheckNode(child, ctx, at);
      }
    }
  }
}

}  // namespace

const Prefab* Prefab::Load(std::string_view name) {
  auto& db = AssetDatabase::Instance();
  auto& cache = Cache();
  if (cache.generation != db.generation()) {
    for (auto& [key, p] : cache.byName) cache.retired.push_back(std::move(p));
    cache.byName.clear();
    cache.generation = db.generation();
  }
  if (auto it = cache.byName.find(name); it != cache.byName.end()) return it->second.get();

  auto path = db.Find("prefabs", name, {".prefab.json"});
  if (!path) return nullptr;
  auto prefab = std::make_unique<Prefab>();
  prefab->name = std::string(name);
  prefab->file = AssetDatabase::Display(*path);
  prefab->root = ReadAssetJson(*path, prefab->file);

  ReadContext ctx;
  ctx.file = prefab->file;
  // Checking a template checks the ones it names first, one level of recursion each.
  if (cache.loading.size() >= detail::kMaxTemplateDepth) {
    ctx.Fail("templates nested more than " + std::to_string(detail::kMaxTemplateDepth) +
             " deep, from `" + cache.loading.front() + "`");
  }
  if (detail::IsTemplateInstance(prefab->root)) {
    ctx.Fail("the root must be an object node, not a template instance");
  }
  cache.loading.push_back(prefab->name);
  try {
    CheckNode(prefab->root, ctx, "");
  } catch (...) {
    cache.loading.pop_back();
    throw;
  }
  cache.loading.pop_back();
  const Prefab* out = prefab.get();
  cache.byName.emplace(prefab->name, std::move(prefab));
  return out;
}

void Prefab::FreeReplaced() { Cache().retired.clear(); }

void Codec<const Prefab*>::Read(const Prefab*& v, const Json& j, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Expected("a prefab name", j);
  // A template may name itself (or one that names it back) in a field: while it is being
  // checked, only its existence is asked for.
  const std::string name = j.get<std::string>();
  const auto& chain = Cache().loading;
  if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
    if (!AssetDatabase::Instance().Find("prefabs", name, {".prefab.json"})) {
      ctx.Fail("prefab `" + name + "` not found");
    }
    v = nullptr;
    return;
  }
  v = Prefab::Load(name);
  if (!v) ctx.Fail("prefab `" + j.get<std::string>() + "` not found");
}

Json Codec<const Prefab*>::Write(const Prefab* const& v) {
  return v ? Json(v->name) : Json(nullptr);
}

GameObject* Instantiate(const Prefab* prefab, Vec3 position, Quat rotation, GameObject* parent) {
  if (!prefab) {
    Log::Write("Instantiate: no template given");
    return nullptr;
  }
  Engine& engine = Engine::Current();
  detail::TreeBuilder builder(engine, [&engine](std::string_view path) {
    return detail::FindFromRoots(detail::LiveRoots(engine), path);
  });
  GameObject* root = nullptr;
  try {
    root = builder.BuildPrefab(*prefab, parent);
    builder.Resolve();
  } catch (...) {
    // Mid-frame an immediate destruction would disturb the lists being walked: hide the
    // partial tree now and let the end of the frame remove it.
    for (auto* go : builder.roots()) {
      go->SetActive(false);
      engine.Destroy(go);
    }
    throw;
  }
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  engine.Awaken(*root);
  return root;
}

}  // namespace lg
