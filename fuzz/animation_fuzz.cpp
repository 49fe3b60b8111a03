// Feeds an animator file (assets/anim/NAME.anim.json) to its reader, with the game's own assets
// in place, so sprite and hook names resolve. Bad content must end in AssetError (one line);
// anything else is a finding. (Read through the parser rather than AnimatorController::Load,
// whose cache keeps every controller of the run.) A controller that loads runs on an object that
// has every child its tracks and curves name, for three seconds of frames, while its parameters
// change and each of its states is played once.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/animator.h"
#include "platform/drawing/render.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/asset_json.h"

namespace {

// The object at `path` below `root`, made with a sprite renderer where missing.
void MakePath(lg::Engine& engine, lg::GameObject* root, std::string_view path) {
  lg::GameObject* at = root;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string name(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty()) continue;
    lg::GameObject* next = at->transform().Find(name);
    if (!next) {
      next = engine.CreateObject(name);
      next->AddComponent<lg::SpriteRenderer>();
      next->transform().SetParent(at, false);
    }
    at = next;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lg::Log::SetEcho(false);
  static const bool assets = [] {
    lg::AssetDatabase::Instance().SetFolders({LAWNGUARD_SOURCE_ASSETS});
    return true;
  }();
  (void)assets;
  const std::string file = "assets/anim/Fuzz.anim.json";
  lg::AnimatorController parsed;  // outlives the engine, whose animators point at it
  try {
    parsed = lg::AnimatorController::Parse(
        lg::ParseAssetJson(std::string_view(reinterpret_cast<const char*>(data), size), file),
        "Fuzz", file);
  } catch (const lg::AssetError&) {
    lg::Log::Clear();
    return 0;
  }
  const lg::AnimatorController* controller = &parsed;
  {
    lg::Engine engine(lg::EngineConfig{1.0 / 30.0, 1});
    lg::GameObject* go = engine.CreateObject("animated");
    go->AddComponent<lg::SpriteRenderer>();
    for (const lg::AnimatorState& state : controller->states) {
      for (const auto& track : state.frames) MakePath(engine, go, track.target);
      for (const auto& curve : state.curves) MakePath(engine, go, curve.target);
    }
    auto* animator = go->AddComponent<lg::Animator>();
    animator->controller = controller;
    const auto& parameters = controller->parameters;
    for (int frame = 0; frame < 90; ++frame) {
      if (!parameters.empty()) {
        const lg::AnimatorParameter& p = parameters[frame % parameters.size()];
        const int value = (frame / static_cast<int>(parameters.size())) % 3 - 1;  // -1, 0, 1
        switch (p.type) {
          case lg::AnimatorParameterType::Bool:
            animator->SetBool(p.id, value > 0);
            break;
          case lg::AnimatorParameterType::Int:
            animator->SetInteger(p.id, value * 100);
            break;
          case lg::AnimatorParameterType::Float:
            animator->SetFloat(p.id, value * 0.5f);
            break;
          case lg::AnimatorParameterType::Trigger:
            animator->SetTrigger(p.id);
            break;
        }
      }
      if (frame % 10 == 5 && !controller->states.empty()) {
        animator->Play(controller->states[(frame / 10) % controller->states.size()].name);
      }
      engine.Step();
    }
  }
  lg::Log::Clear();
  return 0;
}
