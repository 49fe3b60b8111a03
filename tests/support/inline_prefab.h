// Object templates written inline in a test: a Prefab built from a JSON text, kept for the
// test program's life (the engine holds templates by pointer).
#pragma once

#include <deque>
#include <string>

#include "platform/drawing/camera.h"
#include "platform/loading/prefab.h"

namespace game::testing {

inline const lg::Prefab* InlinePrefab(const std::string& name, const std::string& json) {
  static std::deque<lg::Prefab> kept;
  lg::Prefab& p = kept.emplace_back();
  p.name = name;
  p.file = "inline:" + name;
  p.root = lg::Json::parse(json);
  return &p;
}

// The stage's view: x from about -4.2 to 6.4, y from -3 to 3 at 1280 x 720.
inline lg::Camera* MakeStageCamera(lg::Engine& engine) {
  lg::GameObject* go = engine.CreateObject("Main Camera");
  go->tag = "MainCamera";
  go->transform().SetPosition({1.1f, 0, -1});
  auto* cam = static_cast<lg::Camera*>(engine.AddComponentRaw(*go, lg::Camera::StaticType()));
  engine.Awaken(*go);
  return cam;
}

}  // namespace game::testing
