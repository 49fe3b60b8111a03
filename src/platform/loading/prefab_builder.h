// Builds object trees from scene and template nodes without waking them; shared by
// Instantiate and the scene loader. Internal to the asset layer.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loading/prefab.h"

namespace lg::detail {

using Finder = std::function<GameObject*(std::string_view path)>;

// The members an object node and a template-instance node may have.
inline constexpr std::array<std::string_view, 8> kObjectKeys = {
    "name", "tag", "active", "position", "rotation", "scale", "components", "children"};
inline constexpr std::array<std::string_view, 8> kInstanceKeys = {
    "prefab", "name", "tag", "active", "position", "rotation", "scale", "overrides"};

// Templates inside templates (inside templates …), counted from the outermost.
inline constexpr size_t kMaxTemplateDepth = 32;
// Objects one instantiation or scene load may build: a few small templates that each hold
// several copies of the next would otherwise ask for millions.
inline constexpr size_t kMaxBuiltObjects = 50000;

bool IsTemplateInstance(const Json& node);
// Fails on the first member of `node` that is not in `allowed`.
void CheckKeys(const Json& node, std::span<const std::string_view> allowed, ReadContext& ctx);

// `path` from one of `roots`: its first segment names the root, the rest is a child path.
// Active roots are tried first.
GameObject* FindFromRoots(const std::vector<GameObject*>& roots, std::string_view path);
// Every live root object of the engine, in creation order.
std::vector<GameObject*> LiveRoots(const Engine& engine);

class TreeBuilder {
 public:
  // `sceneFind` resolves paths that no template root answers (and every scene path).
  TreeBuilder(Engine& engine, Finder sceneFind);
  ~TreeBuilder();
  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;

  // The context of a scene file: its paths resolve through `sceneFind`.
  ReadContext& SceneContext(std::string file);
  // A scene object (plain node or template instance) as a new root.
  GameObject* BuildSceneObject(const Json& node, ReadContext& sceneCtx, size_t index);
  // A copy of a template's tree under `parent` (nullptr: a new root).
  GameObject* BuildPrefab(const Prefab& prefab, GameObject* parent);
  // Resolves the deferred object paths, inner templates first, then runs the value checks of
  // the components built.
  void Resolve();
  // The top objects built so far (a template copy may have a parent), including a partly
  // built one after an error.
  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  struct Layer;
  struct LayerView;
  struct Scope;
  struct Instance;

  // `parentRel` is the parent's path from the template root; nullptr for the root itself.
  GameObject* BuildPlain(const Json& node, GameObject* parent, Scope& scope,
                         const std::string& location, const std::string* parentRel);
  GameObject* BuildInstance(const Json& node, GameObject* parent, Scope& outer,
                            const std::string& location, const std::string* parentRel);
  GameObject* BuildTemplate(const Prefab& prefab, GameObject* parent,
                            std::vector<LayerView> layers);
  GameObject* NewObject(const std::string& name, GameObject* parent);
  void AddComponents(const Json& list, GameObject& go, Scope& scope, const std::string& location,
                     const std::string& relPath);

  Engine& engine_;
  Finder sceneFind_;
  std::vector<GameObject*> roots_;
  std::vector<std::unique_ptr<Instance>> contexts_;  // in creation order
  std::deque<Layer> layers_;
  std::vector<std::function<void()>> checks_;  // value checks of the components built
  size_t built_ = 0;                           // objects made so far
  int depth_ = 0;                              // nested template instances being built
  int plainDepth_ = 0;                         // object nodes being built; 1 is a root
};

}  // namespace lg::detail
