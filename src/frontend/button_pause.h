// The stage's pause: ButtonPause (the pause button; the last one created is the Instance) and
// StageMenu (the in-stage menu: resume, restart, audio, back to the map) each hold the game's
// one pause (GamePause), the menu for as long as it is open, also when its scene is left.
// Stopping the game and setting it going again asks the host for an advertisement and plays
// the pause sound. A lost focus or the app in the background holds the pause too, until the
// focus is back, and opens the menu so the stage is still paused on return; a focus lost to
// our own advertisement, or while the game stands still already, changes nothing.
// The button shows `pausedIcon` while the game stands still.
#pragma once

#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "core/game_pause.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/drawing/render.h"
#include "platform/ui/ui.h"

namespace game {
using namespace lg;

class ButtonPause : public Component {
  LG_COMPONENT(ButtonPause)
 public:
  static void Describe(TypeBuilder& t);
  static ButtonPause* Instance() { return _instance.get(); }

  const AudioClip* pauseSound = nullptr;
  bool isStop = false;  // the stage is paused by this button
  AudioManager* am = nullptr;
  Ref<GameObject> menu;                // the in-stage menu an interruption opens (optional)
  Ref<GameObject> pausedMark;          // shown while this button pauses, so a still lawn reads
  const Sprite* pausedIcon = nullptr;  // the button's picture while the game stands still

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnClick();
  void pauseGame();
  void resumeGame();

  // Interruptions: the app going to the background and back, the window's focus.
  void OnApplicationPause(bool paused);
  void OnApplicationFocus(bool focused);

  // `who`'s hold on the pause; the change of the game's state between running and still
  // asks the host for an advertisement and plays the pause sound.
  static void PauseFor(GamePause::Holder who);
  static void ResumeFor(GamePause::Holder who);

 private:
  static inline Ref<ButtonPause> _instance;
  static inline const AudioClip* sound_ = nullptr;  // the last button's pause sound
  Ref<Image> image_;
  const Sprite* icon_ = nullptr;  // the running picture
  bool shownPaused_ = false;

  void Interrupt();
  void Return();
};

// After a loss the menu reads as losing: `lostTitle` over it, no resume button, and the
// buttons of `lostOrder` from the top in the places the playing menu's buttons take.
class StageMenu : public Component {
  LG_COMPONENT(StageMenu)
 public:
  static void Describe(TypeBuilder& t);
  Ref<RectTransform> panel;
  Ref<Text> title;
  Ref<GameObject> resumeButton;
  std::vector<Ref<RectTransform>> lostOrder;  // top to bottom
  std::string lostTitle;

  void Awake() override;
  void RestartStage();
  void BackToHome();
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Look {
    std::string title;
    float panelHeight = 0;
    std::vector<float> y;  // of lostOrder's buttons
  };
  Look playing_;
  float resumeY_ = 0;
  bool lostShown_ = false;
  void ShowLost(bool lost);
};

}  // namespace game
