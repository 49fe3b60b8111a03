// The stage's pause: ButtonPause (the pause button; the last one created is the Instance)
// stops the game clock, the sounds and the music and starts them again; StageMenu is the
// in-stage menu panel (resume, restart, back to the map), which resumes the game whenever it
// closes, also when its scene is left. The stage pauses itself the same way when the app
// goes to the background or the window loses focus, and stays paused on return.
#pragma once

#include "audio/audio_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace game {
using namespace lg;

class ButtonPause : public Component {
  LG_COMPONENT(ButtonPause)
 public:
  static void Describe(TypeBuilder& t);
  static ButtonPause* Instance() { return _instance.get(); }

  const AudioClip* pauseSound = nullptr;
  bool isStop = false;
  AudioManager* am = nullptr;
  Ref<GameObject> menu;        // the in-stage menu an interruption opens (optional)
  Ref<GameObject> pausedMark;  // shown while paused, so a still lawn reads as paused

  void Awake() override;
  void OnClick();
  void pauseGame();
  void resumeGame();

  // Interruptions: the app going to the background, the window losing focus.
  void OnApplicationPause(bool paused);
  void OnApplicationFocus(bool focused);

 private:
  static inline Ref<ButtonPause> _instance;
  void Interrupt();
};

class StageMenu : public Component {
  LG_COMPONENT(StageMenu)
 public:
  static void Describe(TypeBuilder& t);
  void RestartStage();
  void BackToHome();
  void OnDisable() override;
};

}  // namespace game
