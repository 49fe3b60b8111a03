/*
 * Turns the command line into a ready engine: asset folders, save store, engine settings, then the
 * first scene. The folders must be set before the scene is loaded, since the loader reads assets.
 * Whatever stops the start becomes a StartupError carrying the exit status, so a runner only has
 * to print and return it. SendToAll stands apart from this and serves the running game.
 */
#include <system_error>

#include "app/runner.h"
#include "platform/loading/asset_database.h"

namespace app {

using namespace lg;

std::vector<std::filesystem::path> GameAssetFolders(const std::filesystem::path& programFolder) {
  namespace fs = std::filesystem;
  // With an error_code, is_directory answers false for a folder it cannot examine instead of
  // throwing, so the search goes on.
  std::error_code ec;
  // Beside the program in a build tree (the build links assets/ to the sources and writes
  // generated-assets/), or in the install layout's share folder, which holds both in one.
  for (const fs::path& dir : {programFolder / "assets", programFolder / ".." / kInstalledAssets}) {
    // The scenes subfolder is the test, so an assets folder without one is passed over.
    if (!fs::is_directory(dir / "scenes", ec)) continue;
    std::vector<fs::path> folders{dir.lexically_normal()};
    // Looked for beside whichever assets folder matched, and listed after it.
    if (fs::path gen = dir.parent_path() / "generated-assets"; fs::is_directory(gen, ec)) {
      folders.push_back(gen.lexically_normal());
    }
    return folders;
  }
  return {};
}

void ConfigureAssets(const Options& options) {
  std::vector<std::filesystem::path> folders;
  if (!options.programFolder.empty()) folders = GameAssetFolders(options.programFolder);
  std::error_code ec;
  // Missing game folders are accepted as soon as one --assets is given; those folders then serve
  // alone.
  if (folders.empty() && options.assets.empty()) {
    throw StartupError("no game assets beside the program: looked in " +
                           (std::filesystem::path(options.programFolder) / "assets").string() +
                           " and " +
                           (std::filesystem::path(options.programFolder) / ".." / kInstalledAssets)
                               .lexically_normal()
                               .string(),
                       1);
  }
  for (const auto& dir : options.assets) {
    if (!std::filesystem::is_directory(dir, ec)) {
      throw StartupError("--assets: no folder `" + dir + "`", 2);
    }
    folders.emplace_back(dir);
  }
  // Reached only when every --assets folder exists, so a refused option leaves the database's
  // folders as they were.
  AssetDatabase::Instance().SetFolders(std::move(folders));
}

std::unique_ptr<KeyValueStore> OpenStore(const Options& options,
                                         const std::optional<std::filesystem::path>& defaultFile) {
  std::unique_ptr<KeyValueStore> store;
  if (!options.store.empty()) {
    // Asked first, so the refusal is the run's one line and not also the store's log line.
    if (std::string why = KeyValueStore::WhyNotAStore(options.store); !why.empty()) {
      throw StartupError("--store " + options.store + ": " + why + "; left alone", 2);
    }
    store = std::make_unique<KeyValueStore>(options.store);
  } else if (defaultFile) {
    // The game still plays when its usual save place is taken; the log says why.
    store = std::make_unique<KeyValueStore>(*defaultFile);
    if (!store->problem().empty()) store = std::make_unique<KeyValueStore>();
  } else {
    store = std::make_unique<KeyValueStore>();
  }
  // PlayerPrefs gets a bare pointer while ownership goes to the caller, who must hold the store
  // for as long as prefs are used.
  PlayerPrefs::SetCurrent(store.get());
  return store;
}

EngineConfig MakeEngineConfig(const Options& options) {
  EngineConfig config;
  config.fixedDeltaTime = options.dt;
  // Without --seed the config keeps its own default.
  if (options.seed) config.seed = *options.seed;
  return config;
}

void LoadFirstScene(Engine& engine, SceneLoader& loader, const Options& options) {
  engine.SetSceneSource(&loader);
  try {
    std::string name = options.scene;
    if (name.empty()) {
      auto list = loader.ReadBuildList();
      if (list.empty()) throw StartupError("assets/scenes/build.json lists no scene", 1);
      name = list.front();
    } else if (name.ends_with(".json") || name.find('/') != std::string::npos) {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(name, ec)) {
        throw StartupError("--scene: no file `" + name + "`", 1);
      }
      // From here on the name is the one the loader registered, not the path. "Stage1" skips this
      // branch, while "a.json" and "dir/a" are taken as files.
      name = loader.AddSceneFile(name);
    }
    if (!loader.Exists(name)) throw StartupError("scene `" + name + "` not found", 1);
    engine.LoadSceneNow(name);
  } catch (const AssetError& e) {
    // Failures in reading the build list, the scene file or the scene itself all end as status 1;
    // a StartupError thrown above passes through unchanged.
    throw StartupError(e.what(), 1);
  }
}

}  // namespace app

namespace app {

void SendToAll(lg::Engine& engine, const char* message, bool arg) {
  // Handles, not pointers: an object destroyed by an earlier handler resolves to null below and is
  // skipped. Objects created meanwhile do not get the message.
  std::vector<lg::Handle> targets;
  targets.reserve(engine.objects().size());
  for (lg::GameObject* go : engine.objects()) targets.push_back(go->handle());
  for (lg::Handle h : targets) {
    if (auto* go = lg::Ref<lg::GameObject>::FromHandle(h).get()) go->SendMessage(message, arg);
  }
}

}  // namespace app
