#include "platform/audio/audio_mix.h"

#include <algorithm>
#include <cmath>

namespace lg {

namespace {
constexpr float kReleaseSeconds = 0.12f;
}

PeakLimiter::PeakLimiter(int rate)
    : release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(rate, 1))))) {
}

void PeakLimiter::Process(float* samples, int frames, int channels) {
  for (int f = 0; f < frames; ++f) {
    float* frame = samples + static_cast<long>(f) * channels;
    float peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
    const float wanted = peak > kMixCeiling ? kMixCeiling / peak : 1.0f;
    // Down at once, up gently: the gain never rises above what this frame allows.
    gain_ = wanted < gain_ ? wanted : gain_ + (wanted - gain_) * release_;
    for (int c = 0; c < channels; ++c) frame[c] *= gain_;
  }
}

}  // namespace lg
