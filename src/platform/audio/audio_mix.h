// How the sources add up at the output. Every source's volume is scaled by kMixHeadroom before
// mixing, so music and a few loud sounds at once stay well below full scale; the sum then
// passes a PeakLimiter that holds it under kMixCeiling when a crowd of sounds starts together,
// instead of letting the output clip.
#pragma once

namespace lg {

inline constexpr float kMixHeadroom = 0.5f;   // -6 dB on every source
inline constexpr float kMixCeiling = 0.944f;  // -0.5 dBFS

// No look-ahead: a frame that would pass the ceiling lowers the gain at once (so no sample
// gets through), and the gain creeps back over about a tenth of a second.
class PeakLimiter {
 public:
  explicit PeakLimiter(int rate);
  // `frames` frames of `channels` interleaved samples, in place.
  void Process(float* samples, int frames, int channels);
  float gain() const { return gain_; }

 private:
  float gain_ = 1;
  float release_;  // share of the way back to the wanted gain per frame
};

}  // namespace lg
