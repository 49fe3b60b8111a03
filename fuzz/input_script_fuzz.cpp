// Feeds an input script to the reader; a script that reads is played into a small scene (a
// camera and a button). A bad script must end in ScriptError (one line); anything else is a
// finding.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/input_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/ui/ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lg::Log::SetEcho(false);
  std::vector<app::ScriptAction> script;
  try {
    script = app::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                   "fuzz.txt");
  } catch (const app::ScriptError&) {
    return 0;
  }
  {
    lg::Engine engine(lg::EngineConfig{0.1, 1});
    lg::GameObject* cam = engine.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<lg::Camera>();
    lg::GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<lg::Canvas>();
    lg::GameObject* button = engine.CreateObject("btn");
    button->transform().SetParent(canvas, false);
    button->AddComponent<lg::RectTransform>();
    button->AddComponent<lg::Button>();
    auto owned = std::make_unique<app::ScriptPlayer>(script);
    app::ScriptPlayer& player = *owned;
    engine.AddModule(std::move(owned));
    // Long enough for the script's first seconds; later actions cost time, not coverage.
    for (int i = 0; i < 40; ++i) {
      player.BeforeStep(engine.time().unscaledTime + engine.fixedDeltaTime());
      engine.Step();
    }
  }
  lg::Log::Clear();
  return 0;
}
