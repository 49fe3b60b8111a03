// The audio model: clips with their length, sources with clip, volume, loop, play, pause and
// stop. Playback advances in game time. A backend device makes the sound; the headless device
// records every event for dumps and tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace lg {

struct AudioClip {
  std::string name;
  std::filesystem::path file;  // empty for the silent stand-in of a missing sound
  float length = 0;            // seconds, from the file's header
  bool missing = false;
  mutable void* backendData = nullptr;

  // assets/audio/NAME.wav|ogg, cached. A missing sound gives a silent clip and one log line.
  static const AudioClip* Load(std::string_view name);
};

class AudioSource : public Component {
  LG_COMPONENT(AudioSource)
 public:
  static void Describe(TypeBuilder& t);
  const AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;
  bool music = false;  // reported with events: music or sound

  // A paused source continues; any other starts from the beginning of its clip.
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  float time() const { return position_; }  // seconds into the clip

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  bool playing_ = false;
  bool paused_ = false;
  float position_ = 0;
};

struct AudioEvent {
  double time;  // game time
  enum class Kind { Play, Pause, Stop } kind;
  std::string clip;
  bool loop;
  bool music;
};

// What actually makes the sound. Events reach the device as they happen.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void OnPlay(AudioSource& s, bool resumed) = 0;
  virtual void OnPause(AudioSource& s) = 0;
  virtual void OnStop(AudioSource& s) = 0;
  virtual void OnVolume(AudioSource& s) = 0;
};

class AudioSystem : public EngineModule {
 public:
  static AudioSystem* Get();
  void SetDevice(AudioDevice* d) { device_ = d; }
  AudioDevice* device() const { return device_; }
  const std::vector<AudioEvent>& events() const { return events_; }
  void OnPhase(Phase phase) override;  // advances playing sources by deltaTime

  std::vector<AudioSource*> sources;

 private:
  friend class AudioSource;
  void Record(AudioEvent::Kind kind, const AudioSource& s);
  AudioDevice* device_ = nullptr;
  std::vector<AudioEvent> events_;
};

template <>
struct Codec<const AudioClip*> {
  static void Read(const AudioClip*& v, const Json& j, ReadContext& ctx);
  static Json Write(const AudioClip* const& v);
};

}  // namespace lg
