// Scenes from assets: assets/scenes/NAME.scene.json holds {"name", "objects": [...]} where each
// object is an object tree or a template instance (see prefab.h); assets/scenes/build.json is
// the ordered list of scene names, index 0 the first scene of the game. Scene paths start with
// the name of a root object of the new scene or of one that survives scene loads.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/loading/asset_database.h"

namespace lg {

// A live object by scene path: the first segment names a root object (active ones first), the
// rest is a child path ("Canvas/Menu/btn_menu").
GameObject* FindByScenePath(const Engine& engine, std::string_view path);

class SceneLoader : public SceneSource {
 public:
  explicit SceneLoader(AssetDatabase& db = AssetDatabase::Instance()) : db_(db) {}

  // Makes a scene file outside the asset folders loadable under the name it declares (its
  // file name less ".scene.json" when it has none). Returns that name; throws AssetError.
  std::string AddSceneFile(const std::filesystem::path& file);

  bool Exists(std::string_view name) const override;
  // build.json's list; a missing or unreadable list is empty (an unreadable one is logged).
  std::vector<std::string> BuildList() const override;
  // The same, throwing AssetError when build.json is missing or malformed or lists a scene
  // that no asset folder has (naming the entry).
  std::vector<std::string> ReadBuildList() const;
  // Builds every object without waking it; on any error destroys what it built and throws.
  void Instantiate(std::string_view name, Engine& engine) override;
  void Prepare(std::string_view name) override;

 private:
  struct Parsed {
    std::string file;  // as shown in messages
    Json json;
  };
  Parsed Parse(std::string_view name) const;
  std::vector<std::string> ReadNames(std::string& display) const;
  static std::string MissingEntry(const std::vector<std::string>& names, size_t i,
                                  const std::string& display);

  AssetDatabase& db_;
  std::map<std::string, std::filesystem::path, std::less<>> extra_;
  std::map<std::string, Parsed, std::less<>> prepared_;
};

}  // namespace lg
