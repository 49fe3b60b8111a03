// Feeds a scene file to the loader, with the game's own assets beside it. An input may carry
// a template too: the scene text, a line "%%", then assets/prefabs/P.prefab.json. Bad content
// must end in AssetError (one line); anything else (a crash, a sanitizer report, another
// exception) is a finding. A loaded scene runs two frames.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_folder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/render.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/prefab.h"
#include "platform/loading/scene_loader.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
  static const fs::path& dir = []() -> const fs::path& {
    const fs::path& d = lg::fuzz::ScratchFolder("scene");
    fs::create_directories(d / "scenes");
    fs::create_directories(d / "prefabs");
    lg::Log::SetEcho(false);
    return d;
  }();
  return dir;
}

using lg::fuzz::Put;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find("\n%%\n");
  const fs::path& dir = Folder();
  Put(dir / "scenes/Fuzz.scene.json", input.substr(0, split));
  std::error_code ec;
  if (split == std::string_view::npos) {
    fs::remove(dir / "prefabs/P.prefab.json", ec);
  } else {
    Put(dir / "prefabs/P.prefab.json", input.substr(split + 4));
  }
  // A new generation, so the template of this input is read afresh.
  lg::AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS, dir});
  {
    lg::Engine engine(lg::EngineConfig{1.0 / 60.0, 1});
    lg::SceneLoader loader;
    engine.SetSceneSource(&loader);
    try {
      engine.LoadSceneNow("Fuzz");
      engine.Step();
      engine.Step();
    } catch (const lg::AssetError&) {
    }
  }
  lg::Prefab::FreeReplaced();
  lg::Sprite::FreeReplaced();
  lg::Log::Clear();
  return 0;
}
