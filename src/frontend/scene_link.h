// Scene changes for UI bindings: a button's handler calls Load with the scene's name as its
// argument, or Reload for the scene that is running.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace game {
using namespace lg;

class SceneLink : public Component {
  LG_COMPONENT(SceneLink)
 public:
  static void Describe(TypeBuilder& t);
  void Load(std::string scene) { SceneManager::LoadScene(scene); }
  void Reload() { SceneManager::LoadScene(SceneManager::ActiveSceneName()); }
};

}  // namespace game
