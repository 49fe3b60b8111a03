// Object templates (prefabs): assets/prefabs/NAME.prefab.json holds one object tree
//   {"name", "tag", "active", "position", "rotation" (euler degrees), "scale",
//    "components": [{"type": "PlantShoot", "enabled": true, "<field>": value, …}],
//    "children": [ …same…, or a nested template instance ]}
// A nested instance is {"prefab": NAME, "name", "tag", "position", "rotation", "scale",
// "active", "overrides": {"<ComponentType>": {"<field>": value}}}; an override key may also be
// "Child/Path:ComponentType" to reach the first component of that type on a descendant.
// Object paths in a template are relative to its root ("head", "Barr/txt_info") and fall back
// to a scene-wide search whose first segment names a root object.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace lg {

class Prefab {
 public:
  std::string name;
  std::string file;  // as shown in messages: "assets/prefabs/Zombie.prefab.json"
  Json root;         // the root object node, checked for shape when loaded

  // Parsed once per asset generation and cached by name; nullptr when there is no such file.
  // Throws AssetError (one line naming the file) when it cannot be read: bad JSON, unknown
  // keys, component types or fields, a nested template that is missing or contains itself.
  static const Prefab* Load(std::string_view name);
  // Frees the templates that a change of asset folders replaced, which are otherwise kept for
  // the whole run. Only when nothing can still point at one: between the runs of a tool.
  static void FreeReplaced();
};

// A template by prefab name; null for a field left empty.
template <>
struct Codec<const Prefab*> {
  static void Read(const Prefab*& v, const Json& j, ReadContext& ctx);
  static Json Write(const Prefab* const& v);
};

// Builds a copy of the template and returns its root: fields applied, object paths resolved,
// then Awake (and OnEnable) run inside the call. The root takes `position` and `rotation` in
// world space under `parent`. On a bad template nothing usable is left behind (the partial
// tree is deactivated and destroyed at the end of the frame) and AssetError is thrown.
GameObject* Instantiate(const Prefab* prefab, Vec3 position, Quat rotation = {},
                        GameObject* parent = nullptr);

}  // namespace lg
