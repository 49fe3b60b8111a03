// The one player of all music and sound. Lives on its own object "AudioManager" that survives
// scene loads (with FollowWithCamera and the music source); every sound effect gets a source
// of its own on that object, kept in the pool `sounds` until its clip's length of game time has
// passed (one-shots) or until StopSound/Clear (loops). A loop also ends with its owner object
// and with its scene: no loop outlives what plays it. Nothing starts while the time scale is 0
// or while the matching switch is off. The settings last for the run only.
// Reach it through AudioManager::GetInstance(); a destroyed manager is made anew with the
// initial settings.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace game {
using namespace lg;

class AudioManager : public Component {
  LG_COMPONENT(AudioManager)
 public:
  static void Describe(TypeBuilder& t);
  static AudioManager& GetInstance();
  static AudioManager* Live() { return instance.get(); }  // the manager, if one was made

  bool musicOn = true;  // music may play
  bool soundOn = true;  // sound effects may play

  // Linear gains handed unchanged to the sources; setting an equal value does nothing.
  float musicVolume() const { return _musicVolume; }
  void SetMusicVolume(float value);  // reaches the music source at once
  float soundVolume() const { return _soundVolume; }
  void SetSoundVolume(float value);  // reaches every pooled source and every later one

  Ref<GameObject> obj;                   // the manager's own object; every source sits on it
  Ref<AudioSource> mainMusic;            // the one music source, marked `music`
  std::vector<Ref<AudioSource>> sounds;  // pool of sound sources not yet removed

  void PlayMusic(const AudioClip* music, bool loop = true);
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();
  // A new source on `obj`, pooled; a one-shot one is removed after its clip's length, a loop
  // when it is stopped, when its scene is left, or when `owner` (the object whose sound it
  // is) is destroyed.
  AudioSource* PlaySound(const AudioClip* sound, bool loop = false, GameObject* owner = nullptr);
  // These take the source PlaySound returned; an emptied reference (after Clear) does nothing.
  void StopSound(Ref<AudioSource> sound);  // silent at once, and out of the pool
  void PauseSound(Ref<AudioSource> sound);
  void ResumeSound(Ref<AudioSource> sound);
  void PauseAllSounds();
  void ResumeAllSounds();
  void Clear();
  void StopLoops();  // every looping sound in the pool
  // The app in the background: the music pauses there and goes on when the app is back.
  void OnApplicationPause(bool paused);

 private:
  static inline Ref<AudioManager> instance;
  float _musicVolume = 1;
  float _soundVolume = 1;
  bool pausedInBackground_ = false;

  bool MayStart(bool on) const { return on && Time::timeScale() != 0; }
  Sequence DoDestroy(Ref<AudioSource> sound, float delay);
  // By clip name, for bindings in assets (buttons, messages).
  void PlayMusicNamed(std::string clip) { PlayMusic(AudioClip::Load(clip), true); }
  void PlaySoundNamed(std::string clip) { PlaySound(AudioClip::Load(clip), false); }
};

// On an object that owns looping sounds: ends them when the object goes.
class SoundLoops : public Component {
  LG_COMPONENT(SoundLoops)
 public:
  static void Describe(TypeBuilder&) {}
  std::vector<Ref<AudioSource>> loops;
  void OnDestroy() override;
};

// A one-shot sound through the manager; a clip left empty in a template plays nothing.
void PlayOneShot(const AudioClip* clip);

}  // namespace game
