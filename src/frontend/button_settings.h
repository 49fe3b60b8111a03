// Stage unlocking. ButtonSettings keeps the highest released stage number for the menus
// (refreshed from the stored "Level" when created) and runs the stage-end buttons;
// LevelManagerUnlocked on each stage button of the map locks or unlocks it once, when it
// starts, marks it when it is the newest stage released (the one to play next) or a stage
// already won (one after it released), and opens its
// stage, switching the video offer on.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace game {
using namespace lg;

class ButtonSettings : public Component {
  LG_COMPONENT(ButtonSettings)
 public:
  static void Describe(TypeBuilder& t);
  static inline int releasedLevelStatic = 1;  // stage 1 is always open

  int releasedLevel = 0;  // what ButtonNextLevel releases
  std::string nextLevel;  // the scene ButtonNextLevel opens

  void Awake() override;
  void ButtonNextLevel();
  void ButtonMenu();
};

class LevelManagerUnlocked : public Component {
  LG_COMPONENT(LevelManagerUnlocked)
 public:
  static void Describe(TypeBuilder& t);
  int Level = 1;             // this button's stage number
  Ref<lg::Image> Image;      // the lock drawn over the button
  Ref<GameObject> newest;    // optional: shown while Level is the highest released
  Ref<GameObject> finished;  // optional: shown once the stage is won (a later one released)
  std::string LevelString;   // the scene last opened through LevelSelect

  void Start() override;
  void LevelSelect(std::string _level);
};

}  // namespace game
