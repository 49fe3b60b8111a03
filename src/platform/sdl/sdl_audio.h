// The audio device on SDL_mixer: one Mix_Chunk per clip (loaded on first play, kept in
// AudioClip::backendData), one mixer channel per playing source. Music goes through chunks too,
// so there is one code path. Without a sound card it logs once and stays silent.
// The mix runs in floats, so sums above full scale survive until the post-mix PeakLimiter
// (audio_mix.h) brings them down; each channel plays at MixVolume() of its source's volume.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_mix.h"

namespace lg::sdl {

// A source's volume (0..1) as an SDL_mixer channel volume (0..MIX_MAX_VOLUME), headroom included.
int MixVolume(float volume);

class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice();
  ~SdlAudioDevice() override;
  bool open() const { return open_; }

  void OnPlay(AudioSource& s, bool resumed) override;
  void OnPause(AudioSource& s) override;
  void OnStop(AudioSource& s) override;
  void OnVolume(AudioSource& s) override;

 private:
  int ChannelOf(const AudioSource& s) const;  // -1 when the source holds no channel
  int PlayChunk(void* chunk, bool loop);

  bool open_ = false;
  std::unique_ptr<PeakLimiter> limiter_;  // set when the device mixes in floats
  std::vector<uint64_t> owner_;           // source id per channel; 0 when free
  std::vector<const AudioClip*> loaded_;
};

}  // namespace lg::sdl
