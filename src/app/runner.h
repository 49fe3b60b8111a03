// The two ways to run the game, and what they share. main() picks one: RunHeadless with
// --headless, RunWindow otherwise. Exit status: 0 the run completed; 1 an asset could not be
// read (or the run failed); 2 a bad option or input script. Reasons go to stderr, one line.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/core/engine.h"
#include "platform/loading/scene_loader.h"
#include "platform/storage/store.h"

namespace app {

int RunHeadless(const Options& options);
int RunWindow(const Options& options);  // window_runner.cpp (the SDL backend)
// Frames the window has drawn so far (read by the browser page's test interface).
long FramesShown();

// Saves the current frame as a PNG, whole or not at all; empty on success, else why not.
// Provided by the SDL backend (screenshot.cpp).
std::string CaptureScreenshot(const std::string& file);
// Texts measured as the SDL backend draws them, for as long as the handle is held.
std::shared_ptr<void> InstallTextMetrics();

// ---- start-up shared by both runners; each step throws StartupError (exit status 1 or 2) --

class StartupError : public std::runtime_error {
 public:
  StartupError(const std::string& what, int status) : std::runtime_error(what), status(status) {}
  int status;
};

// Where an installed game keeps its assets, from the program's folder (PREFIX/bin).
inline constexpr const char* kInstalledAssets = "share/lawnguard/assets";
// The game's own asset folders, found from the program's folder: assets/ (and
// generated-assets/) beside it in a build tree, else ../share/lawnguard/assets when
// installed. Empty when neither is there.
std::vector<std::filesystem::path> GameAssetFolders(const std::filesystem::path& programFolder);
// The game's asset folders, then each --assets DIR in order.
void ConfigureAssets(const Options& options);
// The --store file, else `defaultFile` (the user's data folder), else memory only; made the
// current PlayerPrefs store.
std::unique_ptr<lg::KeyValueStore> OpenStore(
    const Options& options, const std::optional<std::filesystem::path>& defaultFile);
// Engine settings from --dt and --seed.
lg::EngineConfig MakeEngineConfig(const Options& options);
// Makes `loader` the engine's scene source and loads --scene (a name, or a .scene.json file
// registered with the loader) or the first scene of the build list.
void LoadFirstScene(lg::Engine& engine, lg::SceneLoader& loader, const Options& options);

// An application event ("OnApplicationPause", "OnApplicationFocus") to every object, as the
// app's lifecycle reports it; the objects are taken first, so handlers may create or destroy.
void SendToAll(lg::Engine& engine, const char* message, bool arg);

}  // namespace app
