/*
 * Finds scene files, checks their top level and builds their objects in the engine. A scene name
 * is looked up first among the files added by AddSceneFile, then in the asset database. Prepare
 * can parse a scene ahead and keep the result in prepared_; Instantiate uses that result up, or
 * parses on the spot when there is none. ReadBuildList throws on a bad list or a missing scene,
 * while BuildList logs a bad list and returns an empty one.
 */
#include "platform/loading/scene_loader.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/loading/asset_json.h"
#include "platform/loading/prefab.h"
#include "platform/loading/prefab_builder.h"

namespace lg {

namespace {
constexpr std::string_view kSceneExt = ".scene.json";

void CheckScene(const Json& j, const std::string& file) {
  ReadContext ctx;
  ctx.file = file;
  // Both members are optional, but a wrong type is refused here, since later code takes name as a
  // string and walks objects by index.
  if (!j.is_object()) ctx.Expected("{\"name\": …, \"objects\": […]}", j);
  static constexpr std::array<std::string_view, 2> kKeys = {"name", "objects"};
  detail::CheckKeys(j, kKeys, ctx);
  if (auto it = j.find("name"); it != j.end() && !it->is_string()) {
    ctx.Push("name");
    ctx.Expected("a string", *it);
  }
  if (auto it = j.find("objects"); it != j.end() && !it->is_array()) {
    ctx.Push("objects");
    ctx.Expected("an array", *it);
  }
}

// Loads the templates a scene names directly, so that an asynchronous load reads them ahead.
void PreloadTemplates(const Json& node) {
  // Nodes of another shape are passed over without an error; this walk only loads templates and
  // builds nothing.
  if (!node.is_object()) return;
  if (auto it = node.find("prefab"); it != node.end() && it->is_string()) {
    Prefab::Load(it->get<std::string>());
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const auto& child : *it) PreloadTemplates(child);
  }
}
}  // namespace

GameObject* FindByScenePath(const Engine& engine, std::string_view path) {
  return detail::FindFromRoots(detail::LiveRoots(engine), path);
}

std::string SceneLoader::AddSceneFile(const std::filesystem::path& file) {
  std::string display = file.string();
  Json j = ReadAssetJson(file, display);
  CheckScene(j, display);
  std::string name;
  if (j.contains("name")) {
    name = j["name"].get<std::string>();
  } else {
    name = file.filename().string();
    // Stage1.scene.json loses 11 of its 17 characters and becomes Stage1; stem() would leave
    // Stage1.scene, so it serves only other file names.
    if (name.size() > kSceneExt.size() && name.ends_with(kSceneExt)) {
      name.resize(name.size() - kSceneExt.size());
    } else {
      name = file.stem().string();
    }
  }
  // Keeps only the path, so Parse reads the file again; adding the same name again replaces the
  // earlier file.
  extra_[name] = file;
  return name;
}

bool SceneLoader::Exists(std::string_view name) const {
  if (extra_.count(name)) return true;
  return db_.Find("scenes", name, {kSceneExt}).has_value();
}

std::vector<std::string> SceneLoader::ReadNames(std::string& display) const {
  auto path = db_.Find("scenes", "build", {".json"});
  if (!path) throw AssetError("assets/scenes/build.json: not found in any asset folder");
  display = AssetDatabase::Display(*path);
  Json j = ReadAssetJson(*path, display);
  ReadContext ctx;
  ctx.file = display;
  std::vector<std::string> names;
  Codec<std::vector<std::string>>::Read(names, j, ctx);
  return names;
}

std::string SceneLoader::MissingEntry(const std::vector<std::string>& names, size_t i,
                                      const std::string& display) {
  // i counts from 0, so the first name in the list is reported as entry 0.
  return display + ": entry " + std::to_string(i) + " `" + names[i] + "`: no scenes/" + names[i] +
         std::string(kSceneExt) + " in any asset folder";
}

std::vector<std::string> SceneLoader::ReadBuildList() const {
  std::string display;
  std::vector<std::string> names = ReadNames(display);
  for (size_t i = 0; i < names.size(); ++i) {
    if (!Exists(names[i])) throw AssetError(MissingEntry(names, i, display));
  }
  return names;
}

std::vector<std::string> SceneLoader::BuildList() const {
  // Having no list gives an empty result without a log line, whereas ReadNames would throw.
  if (!db_.Find("scenes", "build", {".json"})) return {};
  try {
    std::string display;
    return ReadNames(display);
  } catch (const AssetError& e) {
    Log::Write(e.what());
    return {};
  }
}

SceneLoader::Parsed SceneLoader::Parse(std::string_view name) const {
  Parsed out;
  std::filesystem::path path;
  if (auto it = extra_.find(name); it != extra_.end()) {
    path = it->second;
    out.file = path.string();
  } else {
    auto found = db_.Find("scenes", name, {kSceneExt});
    if (!found) {
      // A scene the build list promises is the list's fault: name it and the entry.
      std::string display;
      std::vector<std::string> names;
      try {
        // Errors in the list are dropped here: names stays empty and the missing scene itself is
        // reported below.
        if (db_.Find("scenes", "build", {".json"})) names = ReadNames(display);
      } catch (const AssetError&) {
      }
      auto at = std::find(names.begin(), names.end(), name);
      if (at != names.end()) {
        throw AssetError(MissingEntry(names, static_cast<size_t>(at - names.begin()), display));
      }
      throw AssetError("scene `" + std::string(name) + "` not found");
    }
    path = *found;
    out.file = AssetDatabase::Display(path);
  }
  out.json = ReadAssetJson(path, out.file);
  CheckScene(out.json, out.file);
  return out;
}

void SceneLoader::Prepare(std::string_view name) {
  Parsed parsed = Parse(name);
  if (auto it = parsed.json.find("objects"); it != parsed.json.end()) {
    for (const auto& node : *it) PreloadTemplates(node);
  }
  // Stored last, so an exception above leaves prepared_ unchanged.
  prepared_[std::string(name)] = std::move(parsed);
}

void SceneLoader::Instantiate(std::string_view name, Engine& engine) {
  Parsed parsed;
  if (auto it = prepared_.find(name); it != prepared_.end()) {
    parsed = std::move(it->second);
    // Removed before building, so one Prepare serves one Instantiate, even a failed one.
    prepared_.erase(it);
  } else {
    parsed = Parse(name);
  }

  // Paths look at the new scene's roots first, then at the roots that survive the load; the
  // old scene's objects are about to go and must not be found.
  detail::TreeBuilder* builder = nullptr;
  // The builder is captured by reference because TreeBuilder takes find in its constructor; find
  // must not be called until the pointer is set below.
  auto find = [&builder, &engine](std::string_view path) -> GameObject* {
    if (auto* go = detail::FindFromRoots(builder->roots(), path)) return go;
    std::vector<GameObject*> surviving = detail::LiveRoots(engine);
    std::erase_if(surviving, [](GameObject* go) { return !go->isPersistent(); });
    return detail::FindFromRoots(surviving, path);
  };
  detail::TreeBuilder b(engine, find);
  builder = &b;
  ReadContext& ctx = b.SceneContext(parsed.file);
  try {
    if (auto it = parsed.json.find("objects"); it != parsed.json.end()) {
      for (size_t i = 0; i < it->size(); ++i) b.BuildSceneObject((*it)[i], ctx, i);
    }
    // Comes after the loop, so that a path can lead to an object later in the list.
    b.Resolve();
  } catch (...) {
    // Takes down the roots built so far, so that a failed load does not leave half a scene behind,
    // then passes the same error on.
    for (auto* go : b.roots()) engine.DestroyImmediate(go);
    throw;
  }
}

}  // namespace lg
