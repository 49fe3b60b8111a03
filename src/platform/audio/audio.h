// The audio model: clips with their length, sources with clip, volume, loop, play, pause and
// stop. Playback advances in game time (frozen while the time scale is 0). A backend device
// makes the sound; headless runs set no device, and the system's event record is what they
// produce for dumps and tests.
//
// Events: Play is recorded for every Play() and for UnPause() of a paused source; Pause only
// when a playing source actually pauses; Stop whenever a playing (or paused) source stops:
// Stop(), a non-looping clip reaching its end, or the source being destroyed. So every start
// is matched by exactly one Stop, whichever of the natural end and a destruction comes first.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace lg {

struct AudioClip {
  std::string name;
  std::filesystem::path file;  // empty for the silent stand-in of a missing sound
  float length = 0;            // seconds, from the file's header
  bool missing = false;
  mutable void* backendData = nullptr;

  // assets/audio/NAME.wav|ogg, cached until the asset folders change (clips handed out stay
  // valid for the whole run). A missing or unreadable sound gives a silent clip (missing, length
  // 0) and one log line per name.
  static const AudioClip* Load(std::string_view name);
  // The length in seconds of a WAV or OGG file; throws std::runtime_error naming the problem.
  static float ReadLength(const std::filesystem::path& file);
};

class AudioSource : public Component {
  LG_COMPONENT(AudioSource)
 public:
  static void Describe(TypeBuilder& t);
  const AudioClip* clip = nullptr;
  float volume = 1;  // linear gain; direct writes reach the device at the next frame
  bool loop = false;
  bool music = false;  // reported with events: music or sound

  // A paused source continues; any other starts from the beginning of its clip.
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  void SetVolume(float v);                                 // reaches the device at once
  bool isPlaying() const { return playing_ && !paused_; }  // false while paused
  bool isPaused() const { return paused_; }
  float time() const { return position_; }  // seconds into the clip

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  bool playing_ = false;
  bool paused_ = false;
  float position_ = 0;
  float deviceVolume_ = 1;  // the volume the device was last told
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
  // Clock: advances playing sources by deltaTime; a looping clip wraps, any other stops at
  // its end (recorded as Stop). Also hands changed volumes to the device.
  void OnPhase(Phase phase) override;
  void ClearEvents() { events_.clear(); }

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
