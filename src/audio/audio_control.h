// The audio settings panel: a music switch, a sound switch and two volume sliders bound to
// the audio manager. The panel shows the manager's settings when it first opens in a scene
// (which also clears the sounds left over from earlier scenes); every change acts at once. A
// row switched off shows its slider greyed, and the slider waits until the row is on again.
#pragma once

#include "audio/audio_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace game {
using namespace lg;

class AudioControl : public Component {
  LG_COMPONENT(AudioControl)
 public:
  static void Describe(TypeBuilder& t);
  Ref<Toggle> musicToggle;
  Ref<Toggle> soundToggle;
  Ref<Slider> musicSlider;  // gains: 1 is full volume
  Ref<Slider> soundSlider;
  AudioManager* am = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void OnMusicChanged(bool isOn);
  void OnSoundChanged(bool isOn);
  void OnMusicVolume(float value);
  void OnSoundVolume(float value);

 private:
  void GreyOffRows();
};

}  // namespace game
