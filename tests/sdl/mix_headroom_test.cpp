// The game's own sounds through the game's gains: full music and sound volume, each source at
// MixVolume() on SDL_mixer's float mix, then the output limiter. Clips are converted the way
// SDL_mixer converts them for a 44.1 kHz stereo float device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_mix.h"
#include "platform/sdl/sdl_audio.h"

namespace lg {
namespace {

namespace fs = std::filesystem;
constexpr int kRate = 44100;

struct Clip {
  std::string name;
  std::vector<float> samples;  // stereo, interleaved
  float peak = 0, rms = 0;
};

bool LoadClip(const fs::path& file, Clip& out) {
  SDL_AudioSpec format;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.c_str(), &format, &data, &bytes)) return false;
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 2, kRate);
  std::vector<Uint8> buffer(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult));
  std::copy(data, data + bytes, buffer.begin());
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  const size_t count = static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(float);
  out.name = file.stem().string();
  out.samples.assign(reinterpret_cast<const float*>(buffer.data()),
                     reinterpret_cast<const float*>(buffer.data()) + count);
  double sum = 0;
  for (float s : out.samples) {
    out.peak = std::max(out.peak, std::fabs(s));
    sum += static_cast<double>(s) * s;
  }
  out.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<size_t>(count, 1))));
  return true;
}

bool IsMusic(const std::string& name) {
  return name.rfind("bgm_", 0) == 0 || name.rfind("music_", 0) == 0;
}

class MixHeadroom : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& e : fs::directory_iterator(fs::path(LAWNGUARD_GENERATED_ASSETS) / "audio")) {
      if (e.path().extension() != ".wav") continue;
      Clip c;
      ASSERT_TRUE(LoadClip(e.path(), c)) << e.path() << ": " << SDL_GetError();
      (IsMusic(c.name) ? music_ : sounds_).push_back(std::move(c));
    }
    ASSERT_FALSE(music_.empty());
    ASSERT_GE(sounds_.size(), 8u);
    // Loudest first: by peak in tenths of a dB, then by RMS.
    auto tenths = [](float v) { return std::lround(200 * std::log10(v)); };
    std::sort(sounds_.begin(), sounds_.end(), [&](const Clip& a, const Clip& b) {
      return tenths(a.peak) != tenths(b.peak) ? tenths(a.peak) > tenths(b.peak) : a.rms > b.rms;
    });
    std::sort(music_.begin(), music_.end(),
              [](const Clip& a, const Clip& b) { return a.peak > b.peak; });
  }

  // The sounds started together over the music from `offset` samples on, through the gains.
  std::vector<float> Mix(const Clip& music, size_t offset, size_t sounds) const {
    const float gain = static_cast<float>(sdl::MixVolume(1.0f)) / MIX_MAX_VOLUME;
    size_t len = 0;
    for (size_t i = 0; i < sounds; ++i) len = std::max(len, sounds_[i].samples.size());
    std::vector<float> out(len, 0.0f);
    for (size_t i = 0; i < sounds; ++i) {
      for (size_t n = 0; n < sounds_[i].samples.size(); ++n) out[n] += gain * sounds_[i].samples[n];
    }
    const std::vector<float>& m = music.samples;
    for (size_t n = 0; n < len; ++n) out[n] += gain * m[(offset + n) % m.size()];
    return out;
  }

  std::vector<Clip> music_, sounds_;
};

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST_F(MixHeadroom, MusicWithEightOfTheLoudestSoundsAtOnceNeverReachesFullScale) {
  const Clip& music = music_.front();
  for (size_t offset = 0; offset < music.samples.size(); offset += kRate / 2) {  // every 0.25 s
    std::vector<float> mix = Mix(music, offset, 8);
    PeakLimiter limiter(kRate);
    limiter.Process(mix.data(), static_cast<int>(mix.size() / 2), 2);
    ASSERT_LE(Peak(mix), kMixCeiling + 1e-6f) << music.name << " from sample " << offset;
  }
}

TEST_F(MixHeadroom, MusicWithTheLoudestSoundNeedsNoLimiting) {
  // The headroom alone carries ordinary play: the limiter stays out of it.
  for (const Clip& music : music_) {
    for (size_t offset = 0; offset < music.samples.size(); offset += kRate / 2) {
      ASSERT_LE(Peak(Mix(music, offset, 1)), kMixCeiling)
          << music.name << " with " << sounds_.front().name;
    }
  }
}

TEST(PeakLimiter, HoldsABurstUnderTheCeilingAndComesBackToFullLevel) {
  constexpr int kFrames = kRate;  // one second, mono
  std::vector<float> s(kFrames);
  for (int n = 0; n < kFrames; ++n) {
    const float tone = std::sin(2 * 3.14159265f * 440 * static_cast<float>(n) / kRate);
    s[static_cast<size_t>(n)] = (n < kRate / 10 ? 3.0f : 0.5f) * tone;  // a crowd, then one
  }
  PeakLimiter limiter(kRate);
  limiter.Process(s.data(), kFrames, 1);
  EXPECT_LE(Peak(s), kMixCeiling + 1e-6f);
  EXPECT_GT(Peak({s.begin() + kRate / 10, s.begin() + kRate / 10 + 2000}), 0.1f);
  EXPECT_NEAR(Peak({s.end() - 2000, s.end()}), 0.5f, 0.005f);  // back to the tone's own level
  EXPECT_GT(limiter.gain(), 0.99f);
}

}  // namespace
}  // namespace lg
