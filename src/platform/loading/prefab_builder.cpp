/*
 * Turns the Json nodes of scenes and templates into GameObject trees in two phases. Building
 * recurses through BuildPlain and BuildInstance, creating objects and reading component fields,
 * while the ReadContext of the scene or template copy collects object paths for later. Resolve,
 * called once building is done, looks those paths up and then runs the value checks. Overrides
 * travel down the recursion as layers, outermost first, retargeted at each nested template until a
 * matching component takes them. Contexts, layers and checks point at one another and into the
 * Json, so the builder and the Json must last until Resolve returns.
 */
#include "platform/loading/prefab_builder.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/loading/asset_database.h"

namespace lg::detail {

// One "overrides" entry of a template instance, read in the context it was written in.
struct TreeBuilder::Layer {
  ReadContext* ctx;
  std::string location;  // "objects[2] (Zombie).overrides `ZombieMove`"
  std::string target;    // path from the instance root it was written for; "" is the root
  std::string type;
  // Points into the Json of the node that holds the override, not a copy; AddComponents and the
  // deferred value checks both read it.
  const Json* fields;
  // Set when a component takes the layer. It keeps a second component of the same type from taking
  // it too, and lets BuildInstance report an override that matched nothing.
  bool used = false;
};

// A layer as a nested instance sees it: its target made relative to that instance's root.
struct TreeBuilder::LayerView {
  Layer* layer;
  std::string target;
};

// What the nodes of one scene or template copy are built with. Layer targets are relative to that
// copy's root, the same form as the `rel` paths BuildPlain computes.
struct TreeBuilder::Scope {
  ReadContext* ctx;
  std::vector<LayerView> layers;  // outermost first
};

// Held by unique_ptr in contexts_, so references to `ctx` stay valid while that vector grows. For
// a template, `root` is filled in only after its whole tree is built.
struct TreeBuilder::Instance {
  ReadContext ctx;
  GameObject* root = nullptr;  // nullptr for a scene context
};

namespace {

std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }

std::string JoinPath(const std::string& a, const std::string& b) {
  return a.empty() ? b : a + "/" + b;
}

// Runs before the node has been checked, so it accepts any Json: a non-object gets just its index,
// such as "children[3]".
std::string Label(const char* list, size_t i, const Json& node) {
  std::string out = std::string(list) + "[" + std::to_string(i) + "]";
  if (node.is_object()) {
    auto name = node.find("name");
    auto prefab = node.find("prefab");
    if (name != node.end() && name->is_string()) {
      out += " (" + name->get<std::string>() + ")";
    } else if (prefab != node.end() && prefab->is_string()) {
      out += " (" + prefab->get<std::string>() + ")";
    }
  }
  return out;
}

// Path relative to a template root; the root's own name may open the path.
GameObject* FindRelative(GameObject* root, std::string_view path) {
  if (path.empty()) return nullptr;
  // A child path wins over the root's own name. For a root "Zombie", the path "Zombie/head" is
  // first tried as a child called "Zombie"; if that finds nothing, the first segment is dropped
  // and "head" is looked up.
  if (auto* go = root->transform().Find(path)) return go;
  size_t slash = path.find('/');
  if (path.substr(0, slash) != root->name) return nullptr;
  return slash == std::string_view::npos ? root : root->transform().Find(path.substr(slash + 1));
}

void ApplyTransform(const Json& node, GameObject& go, ReadContext& ctx) {
  Transform& t = go.transform();
  // Only keys that are present change anything. BuildInstance relies on this when it applies the
  // instance node over a finished template root: what it leaves out keeps the template's value.
  if (auto it = node.find("tag"); it != node.end()) {
    ctx.Push("tag");
    Codec<std::string>::Read(go.tag, *it, ctx);
    ctx.Pop();
  }
  if (auto it = node.find("position"); it != node.end()) {
    ctx.Push("position");
    Codec<Vec3>::Read(t.localPosition, *it, ctx);
    ctx.Pop();
  }
  if (auto it = node.find("rotation"); it != node.end()) {
    ctx.Push("rotation");
    Vec3 euler;
    Codec<Vec3>::Read(euler, *it, ctx);
    t.localRotation = Quat::Euler(euler);
    ctx.Pop();
  }
  if (auto it = node.find("scale"); it != node.end()) {
    ctx.Push("scale");
    Vec3 s;
    Codec<Vec3>::Read(s, *it, ctx);
    if (it->size() == 2) s.z = 1;  // a 2D scale leaves depth alone
    t.localScale = s;
    ctx.Pop();
  }
}

void ApplyActive(const Json& node, GameObject& go, ReadContext& ctx) {
  auto it = node.find("active");
  if (it == node.end()) return;
  bool on = true;
  ctx.Push("active");
  Codec<bool>::Read(on, *it, ctx);
  ctx.Pop();
  go.SetActive(on);
}

std::string ReadName(const Json& node, ReadContext& ctx, const std::string& fallback) {
  auto it = node.find("name");
  if (it == node.end()) return fallback;
  std::string name;
  ctx.Push("name");
  Codec<std::string>::Read(name, *it, ctx);
  ctx.Pop();
  return name;
}

// Reads a component's members, leaving out the keys that `skip` claims for an outer layer.
template <class Skip>
void ReadComponentJson(Component& c, const Json& j, ReadContext& ctx, Skip skip) {
  Json own = Json::object();
  for (auto it = j.begin(); it != j.end(); ++it) {
    // The skip test comes before "enabled" is handled, so an outer layer can claim that key like
    // any field. Unlike the fields, which are gathered in `own` for ReadFields, "enabled" is
    // applied at once.
    if (it.key() == "type" || skip(it.key())) continue;
    if (it.key() == "enabled") {
      bool on = true;
      ctx.Push("enabled");
      Codec<bool>::Read(on, it.value(), ctx);
      ctx.Pop();
      c.SetEnabled(on);
      continue;
    }
    own[it.key()] = it.value();
  }
  ReadFields(c, c.Type().fields, own, ctx);
}

}  // namespace

// False for anything but an object, so a malformed child goes to BuildPlain, which reports it.
bool IsTemplateInstance(const Json& node) { return node.is_object() && node.contains("prefab"); }

void CheckKeys(const Json& node, std::span<const std::string_view> allowed, ReadContext& ctx) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
      ctx.Fail("unknown key `" + it.key() + "`");
    }
  }
}

GameObject* FindFromRoots(const std::vector<GameObject*>& roots, std::string_view path) {
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Pass 0 takes active roots, pass 1 inactive ones. A root with the right name but without the
  // rest of the path does not end the search, so with two roots "Canvas" the second may still
  // answer "Canvas/title".
  for (int pass = 0; pass < 2; ++pass) {
    for (auto* go : roots) {
      if (go->IsDestroying() || go->name != first) continue;
      if (go->activeInHierarchy() != (pass == 0)) continue;
      GameObject* hit = rest.empty() ? go : go->transform().Find(rest);
      if (hit) return hit;
    }
  }
  return nullptr;
}

std::vector<GameObject*> LiveRoots(const Engine& engine) {
  std::vector<GameObject*> out;
  for (auto* go : engine.objects()) {
    if (!go->IsDestroying() && !go->transform().parent()) out.push_back(go);
  }
  return out;
}

// ---- TreeBuilder --------------------------------------------------------------------------

TreeBuilder::TreeBuilder(Engine& engine, Finder sceneFind)
    : engine_(engine), sceneFind_(std::move(sceneFind)) {}

// Defined here because Layer and Instance are incomplete types in the header, and destroying the
// containers needs them complete.
TreeBuilder::~TreeBuilder() = default;

ReadContext& TreeBuilder::SceneContext(std::string file) {
  auto inst = std::make_unique<Instance>();
  inst->ctx.file = std::move(file);
  inst->ctx.assets = &AssetDatabase::Instance();
  inst->ctx.findObject = [this](std::string_view path) {
    return sceneFind_ ? sceneFind_(path) : nullptr;
  };
  contexts_.push_back(std::move(inst));
  return contexts_.back()->ctx;
}

GameObject* TreeBuilder::BuildSceneObject(const Json& node, ReadContext& sceneCtx, size_t index) {
  Scope scope{&sceneCtx, {}};
  std::string location = Label("objects", index, node);
  if (IsTemplateInstance(node)) return BuildInstance(node, nullptr, scope, location, nullptr);
  return BuildPlain(node, nullptr, scope, location, nullptr);
}

GameObject* TreeBuilder::BuildPrefab(const Prefab& prefab, GameObject* parent) {
  return BuildTemplate(prefab, parent, {});
}

void TreeBuilder::Resolve() {
  // Inner templates first; an override never shares a field with what it overrides, so the
  // order only matters for readable errors.
  for (auto it = contexts_.rbegin(); it != contexts_.rend(); ++it) (*it)->ctx.ResolveDeferred();
  // The checks run after the paths are resolved, so they see the object fields filled in. Moving
  // the list out first means that a second Resolve does not repeat them.
  auto checks = std::move(checks_);
  checks_.clear();
  for (auto& check : checks) check();
}

GameObject* TreeBuilder::NewObject(const std::string& name, GameObject* parent) {
  GameObject* go = engine_.CreateObject(name);
  if (parent) go->transform().SetParent(parent, false);
  // Recorded as soon as the object exists, before any of its keys are read, so that a caller
  // catching an error finds the partial tree in roots(). Roots of nested instances are built at
  // depth 2 or more and are not listed.
  if (plainDepth_ == 1) roots_.push_back(go);
  return go;
}

GameObject* TreeBuilder::BuildTemplate(const Prefab& prefab, GameObject* parent,
                                       std::vector<LayerView> layers) {
  auto inst = std::make_unique<Instance>();
  Instance* raw = inst.get();
  raw->ctx.file = prefab.file;
  raw->ctx.assets = &AssetDatabase::Instance();
  raw->ctx.findObject = [this, raw](std::string_view path) -> GameObject* {
    if (raw->root) {
      if (auto* go = FindRelative(raw->root, path)) return go;
    }
    return sceneFind_ ? sceneFind_(path) : nullptr;
  };
  // Stored before the build starts, so contexts of inner templates land behind this one and the
  // reverse walk in Resolve reaches them first.
  contexts_.push_back(std::move(inst));
  Scope scope{&raw->ctx, std::move(layers)};
  raw->root = BuildPlain(prefab.root, parent, scope, "", nullptr);
  // BuildPlain names an object without "name" "GameObject"; a template root takes the template's
  // name instead. BuildInstance may rename it again afterwards.
  if (!prefab.root.contains("name")) raw->root->name = prefab.name;
  return raw->root;
}

GameObject* TreeBuilder::BuildPlain(const Json& node, GameObject* parent, Scope& scope,
                                    const std::string& location, const std::string* parentRel) {
  // Counts this node as open until the function is left, by return or by exception. NewObject
  // reads the count to recognize a top object.
  struct DepthGuard {
    int& d;
    explicit DepthGuard(int& v) : d(++v) {}
    ~DepthGuard() { --d; }
  } guard(plainDepth_);

  ReadContext& ctx = *scope.ctx;
  ctx.location = location;
  if (!node.is_object()) ctx.Expected("an object node", node);
  CheckKeys(node, kObjectKeys, ctx);
  std::string name = ReadName(node, ctx, "GameObject");
  // The root's path is "" whatever its name, so a child "Barr" is "Barr" and its child "txt" is
  // "Barr/txt". Override targets are compared with these paths.
  std::string rel = parentRel ? JoinPath(*parentRel, name) : std::string();
  // Counted over the builder's whole life, not per template: object 50000 is still built, the next
  // one fails.
  if (++built_ > kMaxBuiltObjects) {
    ctx.Fail("more than " + std::to_string(kMaxBuiltObjects) +
             " objects in one build (templates that hold many copies of each other?)");
  }
  GameObject* go = NewObject(name, parent);
  ApplyTransform(node, *go, ctx);

  if (auto it = node.find("components"); it != node.end()) {
    AddComponents(*it, *go, scope, location, rel);
  }
  if (auto it = node.find("children"); it != node.end()) {
    ctx.location = location;
    if (!it->is_array()) {
      ctx.Push("children");
      ctx.Expected("an array", *it);
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& child = (*it)[i];
      std::string childLocation = Join(location, Label("children", i, child));
      if (IsTemplateInstance(child)) {
        BuildInstance(child, go, scope, childLocation, &rel);
      } else {
        BuildPlain(child, go, scope, childLocation, &rel);
      }
    }
  }
  // Building the children moved the shared context's location, so it is set back before errors
  // about "active" can be reported.
  ctx.location = location;
  ApplyActive(node, *go, ctx);
  return go;
}

void TreeBuilder::AddComponents(const Json& list, GameObject& go, Scope& scope,
                                const std::string& location, const std::string& relPath) {
  ReadContext& ctx = *scope.ctx;
  ctx.location = location;
  if (!list.is_array()) {
    ctx.Push("components");
    ctx.Expected("an array", list);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& cj = list[i];
    std::string at = Join(location, "components[" + std::to_string(i) + "]");
    ctx.location = at;
    if (!cj.is_object()) ctx.Expected("a component {\"type\": …}", cj);
    auto typeIt = cj.find("type");
    if (typeIt == cj.end()) ctx.Fail("component without `type`");
    if (!typeIt->is_string()) {
      ctx.Push("type");
      ctx.Expected("a component type name", *typeIt);
    }
    const std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) ctx.Fail("unknown component type `" + typeName + "`");
    if (!type->factory) ctx.Fail("component type `" + typeName + "` cannot be created");
    ctx.location = at + " (" + typeName + ")";
    Component* c = engine_.AddComponentRaw(go, *type);

    // Overrides aimed at the first component of this type on this object.
    std::vector<Layer*> mine;
    for (auto& view : scope.layers) {
      if (!view.layer->used && view.target == relPath && view.layer->type == typeName) {
        view.layer->used = true;
        mine.push_back(view.layer);
      }
    }
    // A key is read once, from the outermost layer that sets it.
    auto setOutside = [&mine](const std::string& key, size_t before) {
      for (size_t k = 0; k < before; ++k) {
        if (mine[k]->fields->contains(key)) return true;
      }
      return false;
    };
    // Example with mine[0] = {hp: 300}, mine[1] = {hp: 200, speed: 2} and a component {hp: 100,
    // speed: 1, range: 5}: the component's node supplies range 5, mine[1] supplies speed 2 and
    // mine[0] supplies hp 300. Reading each key once also keeps a replaced object path from being
    // deferred.
    ReadComponentJson(*c, cj, ctx,
                      [&](const std::string& key) { return setOutside(key, mine.size()); });
    for (size_t k = mine.size(); k-- > 0;) {
      Layer& layer = *mine[k];
      // The layer's context belongs to an outer file whose build is still in progress, so its
      // location is borrowed for error messages and then put back.
      std::string saved = layer.ctx->location;
      layer.ctx->location = layer.location;
      ReadComponentJson(*c, *layer.fields, *layer.ctx,
                        [&](const std::string& key) { return setOutside(key, k); });
      layer.ctx->location = saved;
    }
    if (type->check) {
      // Runs later, from Resolve, so it copies `mine` and the location. The layers and the context
      // it refers to are owned by the builder and do not move.
      checks_.push_back([c, type, mine, &ctx, where = ctx.location] {
        // A bad value is reported where it was written: the outermost layer that sets the
        // field, or the component's own node.
        ValueCheck check([&](const std::string& field, const std::string& problem) {
          // Reduces a field path to its top-level key, the unit in which layers override:
          // "speeds[2].x" becomes "speeds".
          const std::string key = field.substr(0, field.find_first_of(".["));
          ReadContext* at = &ctx;
          std::string location = where;
          for (Layer* layer : mine) {
            if (layer->fields->contains(key)) {
              at = layer->ctx;
              location = layer->location;
              break;
            }
          }
          at->location = location;
          at->Push(field);
          at->Fail(problem);
        });
        type->check(*c, check);
      });
    }
  }
}

GameObject* TreeBuilder::BuildInstance(const Json& node, GameObject* parent, Scope& outer,
                                       const std::string& location, const std::string* parentRel) {
  ReadContext& ctx = *outer.ctx;
  ctx.location = location;
  CheckKeys(node, kInstanceKeys, ctx);
  // Callers have already tested IsTemplateInstance; the const lookup needs the key to exist.
  const Json& nameJson = node["prefab"];
  if (!nameJson.is_string()) {
    ctx.Push("prefab");
    ctx.Expected("a prefab name", nameJson);
  }
  const std::string prefabName = nameJson.get<std::string>();
  const Prefab* prefab = Prefab::Load(prefabName);
  if (!prefab) ctx.Fail("prefab `" + prefabName + "` not found");
  // depth_ is 0 at the first instance, so 32 can be open at once and the next fails.
  if (depth_ >= static_cast<int>(kMaxTemplateDepth)) {
    ctx.Fail("templates nested too deeply at `" + prefabName + "`");
  }

  // The final name is needed before building, because outer overrides address this instance by it:
  // the node's own "name", else the template root's, else the template's.
  std::string rootName = prefab->root.contains("name") && prefab->root["name"].is_string()
                             ? prefab->root["name"].get<std::string>()
                             : prefab->name;
  rootName = ReadName(node, ctx, rootName);
  std::string rel = parentRel ? JoinPath(*parentRel, rootName) : std::string();

  // Overrides from outside reach in first, then this node's own.
  std::vector<LayerView> inner;
  // With rel "Barr", the target "Barr" becomes "" and "Barr/txt" becomes "txt". The test for '/'
  // keeps "Barrel/txt" out, and layers aimed elsewhere are dropped for this subtree.
  for (const auto& view : outer.layers) {
    if (view.target == rel) {
      inner.push_back({view.layer, ""});
    } else if (rel.empty()) {
      inner.push_back(view);
    } else if (view.target.size() > rel.size() && view.target.compare(0, rel.size(), rel) == 0 &&
               view.target[rel.size()] == '/') {
      inner.push_back({view.layer, view.target.substr(rel.size() + 1)});
    }
  }
  std::vector<Layer*> own;
  if (auto it = node.find("overrides"); it != node.end()) {
    if (!it->is_object()) {
      ctx.Push("overrides");
      ctx.Expected("an object {\"ComponentType\": {\"field\": value}}", *it);
    }
    for (auto o = it->begin(); o != it->end(); ++o) {
      const std::string& key = o.key();
      // The last colon splits the key: "Barr/txt:Label" targets the first Label on "Barr/txt",
      // while "Label" alone targets the instance root.
      size_t colon = key.rfind(':');
      std::string path = colon == std::string::npos ? std::string() : key.substr(0, colon);
      std::string type = colon == std::string::npos ? key : key.substr(colon + 1);
      std::string where = Join(location, "overrides `" + key + "`");
      ctx.location = where;
      if (!TypeRegistry::Find(type)) ctx.Fail("unknown component type `" + type + "`");
      if (!o.value().is_object()) ctx.Expected("an object of fields", o.value());
      // A deque keeps its elements in place on push_back, so the Layer pointers held by views and
      // checks stay valid as nested instances add more.
      layers_.push_back({&ctx, where, path, type, &o.value()});
      own.push_back(&layers_.back());
      inner.push_back({&layers_.back(), path});
    }
    ctx.location = location;
  }

  ++depth_;
  GameObject* root = BuildTemplate(*prefab, parent, std::move(inner));
  --depth_;

  // The instance node's own settings win over the template root's.
  ctx.location = location;
  root->name = rootName;
  ApplyTransform(node, *root, ctx);
  ApplyActive(node, *root, ctx);
  // Only this node's own overrides are judged here. Layers from outside may target other subtrees,
  // and the instance that wrote them checks them once its own build ends.
  for (Layer* layer : own) {
    if (layer->used) continue;
    ctx.location = layer->location;
    ctx.Fail("no component `" + layer->type + "` on " +
             (layer->target.empty() ? "the root" : "`" + layer->target + "`") + " of prefab `" +
             prefabName + "`");
  }
  ctx.location = location;
  return root;
}

}  // namespace lg::detail
