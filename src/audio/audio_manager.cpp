/*
 * Keeps one manager object alive across scenes and plays all music and sound through audio sources
 * on it. Music reuses a single source, while each sound gets a new one that is pooled in `sounds`
 * and leaves by a timed sequence, StopSound or Clear. A loop with an owner is also listed in a
 * SoundLoops on that owner, whose OnDestroy passes it back to StopSound, and an engine module ends
 * the loops when a scene unloads. Starts and resumes go through MayStart, so a barred sound is set
 * up but stays silent.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/follow_with_camera.h"

namespace game {

LG_REGISTER_COMPONENT(AudioManager);
LG_REGISTER_COMPONENT(SoundLoops);

namespace {
// A loop is a scene's sound (a zombie eating): leaving the scene ends every one, before its
// objects go, so nothing resumed on the way out plays one again.
class LoopsEndWithTheScene : public EngineModule {
 public:
  void OnSceneUnloading() override {
    // Live() instead of GetInstance(), so that unloading a scene never creates a manager just to
    // stop nothing.
    if (AudioManager* am = AudioManager::Live()) am->StopLoops();
  }
};
const ModuleRegistrar kRegistrar(9, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<LoopsEndWithTheScene>();
});
}  // namespace

void AudioManager::Describe(TypeBuilder& t) {
  t.field("musicOn", &AudioManager::musicOn);
  t.field("soundOn", &AudioManager::soundOn);
  // The volumes are bound through their setters, so a value written by name also reaches the
  // existing sources; a plain field would change only the number.
  t.property("musicVolume", &AudioManager::musicVolume, &AudioManager::SetMusicVolume);
  t.property("soundVolume", &AudioManager::soundVolume, &AudioManager::SetSoundVolume);
  t.field("obj", &AudioManager::obj);
  t.field("mainMusic", &AudioManager::mainMusic);
  t.field("sounds", &AudioManager::sounds);
  t.method("PlayMusic", &AudioManager::PlayMusicNamed);
  t.method("StopMusic", &AudioManager::StopMusic);
  t.method("PauseMusic", &AudioManager::PauseMusic);
  t.method("ResumeMusic", &AudioManager::ResumeMusic);
  t.method("PlaySound", &AudioManager::PlaySoundNamed);
  t.method("PauseAllSounds", &AudioManager::PauseAllSounds);
  t.method("ResumeAllSounds", &AudioManager::ResumeAllSounds);
  t.method("Clear", &AudioManager::Clear);
  t.method("OnApplicationPause", &AudioManager::OnApplicationPause);
}

AudioManager& AudioManager::GetInstance() {
  if (AudioManager* am = instance.get()) return *am;
  GameObject* go = Engine::Current().CreateObject("AudioManager");
  DontDestroyOnLoad(go);
  auto* am = go->AddComponent<AudioManager>();
  // Set before the other components are added: code they run that asks for the manager then finds
  // this one instead of building a second.
  instance = am;
  am->obj = go;
  go->AddComponent<FollowWithCamera>();
  auto* music = go->AddComponent<AudioSource>();
  music->music = true;
  am->mainMusic = music;
  return *am;
}

// ---- settings -------------------------------------------------------------------------------

void AudioManager::SetMusicVolume(float value) {
  if (value == _musicVolume) return;
  _musicVolume = value;
  if (AudioSource* m = mainMusic.get()) m->SetVolume(value);
}

void AudioManager::SetSoundVolume(float value) {
  if (value == _soundVolume) return;
  _soundVolume = value;
  for (const auto& s : sounds) {
    if (s) s->SetVolume(value);
  }
}

// ---- music ----------------------------------------------------------------------------------

void AudioManager::PlayMusic(const AudioClip* music, bool loop) {
  AudioSource* m = mainMusic.get();
  if (!m) return;
  m->Stop();
  m->clip = music;
  m->SetVolume(_musicVolume);
  m->loop = loop;
  // Clip, volume and loop flag are set even when starting is barred, so a later ResumeMusic plays
  // this track and not the former one.
  if (MayStart(musicOn)) m->Play();
}

void AudioManager::StopMusic() {
  if (mainMusic) mainMusic->Stop();
}

void AudioManager::PauseMusic() {
  if (mainMusic) mainMusic->Pause();
}

void AudioManager::ResumeMusic() {
  if (mainMusic && MayStart(musicOn)) mainMusic->Play();
}

// ---- sounds ---------------------------------------------------------------------------------

AudioSource* AudioManager::PlaySound(const AudioClip* sound, bool loop, GameObject* owner) {
  GameObject* holder = obj ? obj.get() : &gameObject();
  auto* s = holder->AddComponent<AudioSource>();
  s->clip = sound;
  s->SetVolume(_soundVolume);
  s->loop = loop;
  // Pooled before the MayStart check, so a sound that may not start now is still reached by volume
  // changes and by ResumeAllSounds.
  sounds.emplace_back(s);
  if (MayStart(soundOn)) s->Play();
  if (!loop) {
    // The wait counts from this call, not from the first note: a 2 s clip loses its source after 2
    // s of game time whether or not it was heard. A null clip waits 0 s.
    StartSequence(DoDestroy(s, sound ? sound->length : 0));
  } else if (owner) {
    auto* loops = owner->GetComponent<SoundLoops>();
    if (!loops) loops = owner->AddComponent<SoundLoops>();
    // Drops the references of loops that have already ended, so the list does not grow for as long
    // as the owner lives.
    std::erase_if(loops->loops, [](const Ref<AudioSource>& l) { return !l; });
    loops->loops.emplace_back(s);
  }
  return s;
}

// The reference is taken by value: erasing from the pool then cannot change the value being
// compared, even when the caller passes an element of `sounds`.
void AudioManager::StopSound(Ref<AudioSource> sound) {
  AudioSource* s = sound.get();
  if (!s) return;
  s->Stop();
  Destroy(s);
  std::erase(sounds, sound);
}

void AudioManager::StopLoops() {
  const std::vector<Ref<AudioSource>> pool = sounds;  // StopSound takes them out
  for (const auto& s : pool) {
    // One-shots are passed over; their own timers remove them.
    if (s && s->loop) StopSound(s);
  }
}

void AudioManager::PauseSound(Ref<AudioSource> sound) {
  if (sound) sound->Pause();
}

void AudioManager::ResumeSound(Ref<AudioSource> sound) {
  if (sound && MayStart(soundOn)) sound->Play();
}

void AudioManager::PauseAllSounds() {
  for (const auto& s : sounds) {
    if (s) s->Pause();
  }
}

void AudioManager::ResumeAllSounds() {
  if (!MayStart(soundOn)) return;
  // Plays every pooled source, including one held by PauseSound and one that was never allowed to
  // start.
  for (const auto& s : sounds) {
    if (s) s->Play();
  }
}

void AudioManager::OnApplicationPause(bool paused) {
  AudioSource* m = mainMusic.get();
  if (paused) {
    // The flag is set only if music was playing, so music stopped or paused beforehand stays
    // silent on return. A repeated pause call finds nothing playing and leaves the flag as it is.
    if (m && m->isPlaying()) {
      m->Pause();
      pausedInBackground_ = true;
    }
  } else if (std::exchange(pausedInBackground_, false)) {
    ResumeMusic();  // stays silent when a paused stage holds the clock at 0
  }
}

void AudioManager::Clear() {
  for (const auto& s : sounds) {
    if (s) Destroy(s.get());
  }
  sounds.clear();
}

// The wait is game time, so a sound started or paused during a pause outlives the pause.
// After Clear the reference is empty and no longer pooled: both steps do nothing.
Sequence AudioManager::DoDestroy(Ref<AudioSource> sound, float delay) {
  co_await WaitSeconds(delay);
  if (AudioSource* s = sound.get()) Destroy(s);
  std::erase(sounds, sound);
}

// StopSound changes the manager's pool but not `loops`, so walking the list here is sound. Loops
// that ended earlier are empty references, which StopSound ignores.
void SoundLoops::OnDestroy() {
  if (AudioManager* am = AudioManager::Live()) {
    for (const Ref<AudioSource>& l : loops) am->StopSound(l);
  }
  loops.clear();
}

void PlayOneShot(const AudioClip* clip) {
  // The clip is tested first, so an empty one does not even create the manager.
  if (clip) AudioManager::GetInstance().PlaySound(clip, false);
}

}  // namespace game
