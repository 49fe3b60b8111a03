// Main menu handlers: scene changes by name, quitting, the click sound; and MainView, a panel
// shown at most once per run (the notice on the main menu).
#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace game {
using namespace lg;

class MenuListener : public Component {
  LG_COMPONENT(MenuListener)
 public:
  static void Describe(TypeBuilder& t);
  const AudioClip* clickSound = nullptr;

  void OnStageButton(std::string sceneName);
  void OnQuitBtn();
  void PlayClickSound();
};

class MainView : public Component {
  LG_COMPONENT(MainView)
 public:
  static void Describe(TypeBuilder& t);
  static inline bool isClose = false;  // hidden once in this run

  void OnEnable() override;
  void OnDisable() override { isClose = true; }
  void Hide() { gameObject().SetActive(false); }
};

// Shows and hides its own object, for buttons that open and close panels.
class PanelSwitch : public Component {
  LG_COMPONENT(PanelSwitch)
 public:
  static void Describe(TypeBuilder& t);
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
};

// The music of a menu screen: started when the screen starts, unless it is playing already
// (the loading screen's tune goes on through the main menu and the map).
class SceneMusic : public Component {
  LG_COMPONENT(SceneMusic)
 public:
  static void Describe(TypeBuilder& t);
  const AudioClip* music = nullptr;

  void Start() override;
};

}  // namespace game
