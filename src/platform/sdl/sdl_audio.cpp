#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include "platform/core/log.h"
#include "platform/loading/asset_database.h"

namespace lg::sdl {

namespace {
constexpr int kInitialChannels = 32;

#if defined(__linux__) && !defined(__ANDROID__)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes a dozen lines of its own to stderr when it finds no sound card; SDL then says
// the same in one line, which we log. The library is the one SDL's ALSA driver loaded, if any.
void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return;
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"))) {
    set(IgnoreAlsaError);
  }
  dlclose(lib);
}
#else
void QuietAlsa() {}
#endif
constexpr int kRate = 44100;

void LimitMix(void* limiter, Uint8* stream, int bytes) {
  constexpr int kChannels = 2;
  const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
  static_cast<PeakLimiter*>(limiter)->Process(reinterpret_cast<float*>(stream), frames, kChannels);
}
}  // namespace

int MixVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * kMixHeadroom * MIX_MAX_VOLUME + 0.5f);
}

SdlAudioDevice::SdlAudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write(std::string("no audio device (") + SDL_GetError() + "); playing silently");
    return;
  }
  QuietAlsa();
  Mix_Init(MIX_INIT_OGG);
  // Floats first, so the limiter sees the real sum; 16-bit (clipping at full scale) otherwise.
  if (Mix_OpenAudio(kRate, AUDIO_F32SYS, 2, 1024) != 0 &&
      Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Write(std::string("no audio device (") + Mix_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_F32SYS && channels == 2) {
    limiter_ = std::make_unique<PeakLimiter>(rate);
    Mix_SetPostMix(LimitMix, limiter_.get());
  }
  owner_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!open_) return;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (const AudioClip* c : loaded_) {
    Mix_FreeChunk(static_cast<Mix_Chunk*>(c->backendData));
    c->backendData = nullptr;
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::ChannelOf(const AudioSource& s) const {
  // A channel whose sound ended may since have been given to another source.
  for (size_t ch = 0; ch < owner_.size(); ++ch) {
    if (owner_[ch] == s.id()) return static_cast<int>(ch);
  }
  return -1;
}

int SdlAudioDevice::PlayChunk(void* chunk, bool loop) {
  auto* c = static_cast<Mix_Chunk*>(chunk);
  int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (ch < 0) {  // every channel busy: grow the mixer and try once more
    owner_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(owner_.size()) * 2)),
                  0);
    ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  }
  return ch;
}

void SdlAudioDevice::OnPlay(AudioSource& s, bool resumed) {
  if (!open_ || !s.clip || s.clip->missing || s.clip->file.empty()) return;
  int ch = ChannelOf(s);
  if (resumed && ch >= 0 && Mix_Paused(ch)) {
    Mix_Resume(ch);
    return;
  }
  if (ch >= 0) {
    Mix_HaltChannel(ch);
    owner_[static_cast<size_t>(ch)] = 0;
  }
  if (!s.clip->backendData) {
    // Read through the asset database, the one place that reads asset bytes.
    std::string why;
    const auto bytes = AssetDatabase::ReadWhole(s.clip->file, kSoundLimit, why);
    SDL_RWops* rw =
        bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
      Log::Write("cannot load sound " + s.clip->file.string() + ": " +
                 (bytes ? Mix_GetError() : why.c_str()));
      return;
    }
    s.clip->backendData = chunk;
    loaded_.push_back(s.clip);
  }
  ch = PlayChunk(s.clip->backendData, s.loop);
  if (ch < 0) return;
  // A finished channel is free for Mix_PlayChannel but may still be listed for its old source.
  for (auto& o : owner_) {
    if (o == s.id()) o = 0;
  }
  owner_[static_cast<size_t>(ch)] = s.id();
  Mix_Volume(ch, MixVolume(s.volume));
}

void SdlAudioDevice::OnPause(AudioSource& s) {
  if (int ch = open_ ? ChannelOf(s) : -1; ch >= 0) Mix_Pause(ch);
}

void SdlAudioDevice::OnStop(AudioSource& s) {
  if (int ch = open_ ? ChannelOf(s) : -1; ch >= 0) {
    Mix_HaltChannel(ch);
    owner_[static_cast<size_t>(ch)] = 0;
  }
}

void SdlAudioDevice::OnVolume(AudioSource& s) {
  if (int ch = open_ ? ChannelOf(s) : -1; ch >= 0) Mix_Volume(ch, MixVolume(s.volume));
}

}  // namespace lg::sdl
