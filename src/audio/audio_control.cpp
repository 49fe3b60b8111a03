/*
 * Ties two toggles and two sliders of a settings panel to the shared AudioManager. Start copies
 * the manager's state into the controls; after that, listeners added in OnEnable carry each change
 * back. A control that is not set is skipped throughout, so a panel may have only some of them.
 */
#include "audio/audio_control.h"

namespace game {

LG_REGISTER_COMPONENT(AudioControl);

void AudioControl::Describe(TypeBuilder& t) {
  t.field("musicToggle", &AudioControl::musicToggle);
  t.field("soundToggle", &AudioControl::soundToggle);
  t.field("musicSlider", &AudioControl::musicSlider);
  t.field("soundSlider", &AudioControl::soundSlider);
  t.method("OnMusicChanged", &AudioControl::OnMusicChanged);
  t.method("OnSoundChanged", &AudioControl::OnSoundChanged);
  t.method("OnMusicVolume", &AudioControl::OnMusicVolume);
  t.method("OnSoundVolume", &AudioControl::OnSoundVolume);
}

// Start and the handlers use this pointer unchecked, so Awake has to run before them.
void AudioControl::Awake() { am = &AudioManager::GetInstance(); }

void AudioControl::OnEnable() {
  if (Toggle* t = musicToggle.get())
    t->onValueChanged.AddListener([this](bool on) { OnMusicChanged(on); });
  if (Toggle* t = soundToggle.get())
    t->onValueChanged.AddListener([this](bool on) { OnSoundChanged(on); });
  if (Slider* s = musicSlider.get())
    s->onValueChanged.AddListener([this](float v) { OnMusicVolume(v); });
  if (Slider* s = soundSlider.get())
    s->onValueChanged.AddListener([this](float v) { OnSoundVolume(v); });
}

// Undoes OnEnable: the listeners capture this, and without the removal a second enable would make
// one change call its handler twice.
void AudioControl::OnDisable() {
  if (Toggle* t = musicToggle.get()) t->onValueChanged.RemoveAllListeners();
  if (Toggle* t = soundToggle.get()) t->onValueChanged.RemoveAllListeners();
  if (Slider* s = musicSlider.get()) s->onValueChanged.RemoveAllListeners();
  if (Slider* s = soundSlider.get()) s->onValueChanged.RemoveAllListeners();
}

void AudioControl::Start() {
  am->Clear();
  if (Toggle* t = musicToggle.get()) t->SetIsOn(am->musicOn);
  if (Toggle* t = soundToggle.get()) t->SetIsOn(am->soundOn);
  if (Slider* s = musicSlider.get()) s->SetValue(am->musicVolume());
  if (Slider* s = soundSlider.get()) s->SetValue(am->soundVolume());
  // Called directly, so the sliders match the flags even if setting a toggle reported no change.
  GreyOffRows();
}

void AudioControl::GreyOffRows() {
  // Only the ability to drag changes; the slider keeps its value while its sound is off.
  if (Slider* s = musicSlider.get()) s->interactable = am->musicOn;
  if (Slider* s = soundSlider.get()) s->interactable = am->soundOn;
}

// Each reads its control rather than the argument: both carry the same value.
void AudioControl::OnMusicChanged(bool) {
  Toggle* t = musicToggle.get();
  if (!t) return;
  // The flag must be stored before GreyOffRows, which reads it from the manager.
  am->musicOn = t->isOn;
  GreyOffRows();
  if (t->isOn) {
    am->ResumeMusic();
  } else {
    am->PauseMusic();
  }
}

void AudioControl::OnSoundChanged(bool) {
  Toggle* t = soundToggle.get();
  if (!t) return;
  am->soundOn = t->isOn;
  GreyOffRows();
  if (t->isOn) {
    am->ResumeAllSounds();
  } else {
    am->PauseAllSounds();
  }
}

void AudioControl::OnMusicVolume(float) {
  // Volume is passed on whatever musicOn says; muting is left to pause and resume.
  if (Slider* s = musicSlider.get()) am->SetMusicVolume(s->value);
}

void AudioControl::OnSoundVolume(float) {
  if (Slider* s = soundSlider.get()) am->SetSoundVolume(s->value);
}

}  // namespace game
