// The audio device on SDL_mixer: one Mix_Chunk per clip (loaded on first play, kept in
// AudioClip::backendData), one mixer channel per playing source. Music goes through chunks too,
// so there is one code path. Without a sound card it logs once and stays silent.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace lg::sdl {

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
  std::vector<uint64_t> owner_;  // source id per channel; 0 when free
  std::vector<const AudioClip*> loaded_;
};

}  // namespace lg::sdl
