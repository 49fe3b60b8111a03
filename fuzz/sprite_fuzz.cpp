// Feeds a sprite to the sprite reader: the input is the picture (PNG when it starts with PNG's
// signature, else SVG), optionally a line "%%" and its sidecar (NAME.sprite.json), and another
// "%%" and a material (NAME.material.json). The reader takes the picture's size from its
// header and the pixels-per-unit and pivot from the sidecar, which is what the atlas pages are
// packed and drawn from; decoding the pixels is SDL_image's and not fuzzed here. Bad content
// must end in AssetError or a placeholder; anything else is a finding. A sprite that loads is
// put on a renderer with the material, and its quad is made.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_folder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/render.h"
#include "platform/loading/asset_database.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lg::Log::SetEcho(false);
  std::string_view parts[3] = {std::string_view(reinterpret_cast<const char*>(data), size)};
  bool present[3] = {true, false, false};
  for (int i = 1; i < 3; ++i) {
    const size_t split = parts[i - 1].find("\n%%\n");
    if (split == std::string_view::npos) break;
    parts[i] = parts[i - 1].substr(split + 4);
    parts[i - 1] = parts[i - 1].substr(0, split);
    present[i] = true;
  }
  const fs::path& dir = lg::fuzz::ScratchFolder("sprite");
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  fs::create_directories(dir / "sprites", ec);
  fs::create_directories(dir / "materials", ec);
  const bool png =
      parts[0].size() >= 8 && std::memcmp(parts[0].data(), "\x89PNG\r\n\x1a\n", 8) == 0;
  lg::fuzz::Put(dir / (png ? "sprites/fuzz.png" : "sprites/fuzz.svg"), parts[0]);
  if (present[1]) lg::fuzz::Put(dir / "sprites/fuzz.sprite.json", parts[1]);
  if (present[2]) lg::fuzz::Put(dir / "materials/fuzz.material.json", parts[2]);
  // A new generation, so this input is read afresh.
  lg::AssetDatabase::Instance().SetFolders({dir});
  {
    lg::Engine engine(lg::EngineConfig{1.0 / 30.0, 1});
    try {
      const lg::Sprite* sprite = lg::Sprite::Load("fuzz");
      lg::GameObject* go = engine.CreateObject("sprite");
      go->transform().localScale = {2, -1, 1};
      auto* renderer = go->AddComponent<lg::SpriteRenderer>();
      renderer->sprite = sprite;
      if (present[2]) renderer->material = lg::Material::Load("fuzz");
      engine.Step();
      renderer->Quad();
    } catch (const lg::AssetError&) {
    }
  }
  // Kept sprites would grow the heap by the run, and each run's leak check with it.
  lg::Sprite::FreeReplaced();
  lg::Log::Clear();
  return 0;
}
