/*
 * Turns a recipe of voices and notes into float samples. Each voice gets its own bus: its notes
 * are rendered one by one through oscillators, drive, filters and envelope, added to the bus, then
 * echoed and summed into the mix. The finished mix loses its offset, gets a short fade if it is a
 * one-shot, and is scaled by a gain that depends on the measured peak or loudness. For loops,
 * notes, echo, filters and loudness windows wrap round the end, so the stages must agree on the
 * same length and loop flag.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace lg::sfx {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

class Rng {
 public:
  explicit Rng(std::uint64_t seed) {
    // splitmix64 spreads nearby seeds (note 1, note 2...) into unrelated streams.
    seed += 0x9E3779B97F4A7C15ull;
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ull;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBull;
    // The shifts and xors in bipolar() would stay at zero for ever from a zero state, so the
    // lowest bit is forced on.
    state_ = static_cast<std::uint32_t>(seed ^ (seed >> 31)) | 1u;
  }
  double bipolar() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The state is never 0, so the result lies strictly between -1 and 1: a state of 1 gives just
    // above -1, and 2147483648 gives 0.
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Zavalishin/Simper state-variable filter: stable under fast cutoff sweeps.
class Svf {
 public:
  // Must run before the first run(), since the zero coefficients set below would give a silent low
  // and band. k is the damping: smaller values ring more sharply.
  void tune(double cutoff, double rate, double k) {
    // tan() shoots up as the cutoff nears half the sample rate, so the cutoff stops short at 0.45
    // of the rate.
    cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
    double g = std::tan(std::numbers::pi * cutoff / rate);
    k_ = k;
    a1_ = 1.0 / (1.0 + g * (g + k));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  void run(double in) {
    double v3 = in - ic2_;
    band = a1_ * ic1_ + a2_ * v3;
    low = ic2_ + a2_ * ic1_ + a3_ * v3;
    high = in - k_ * band - low;
    ic1_ = 2.0 * band - ic1_;
    ic2_ = 2.0 * low - ic2_;
  }
  // The band output peaks at 1/k at the cutoff, so multiplying by k brings that peak to 1 however
  // narrow the band is.
  double bandUnity() const { return k_ * band; }

  double low = 0.0, band = 0.0, high = 0.0;

 private:
  double k_ = 1.414, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

// How far a sweep has come, from 0 to 1. A time of zero stretches it over the note's gate; if the
// gate is zero too, the sweep counts as finished.
double sweepProgress(const Sweep& s, double t, double gate) {
  double span = s.time > 0 ? s.time : gate;
  return span > 0 ? std::clamp(t / span, 0.0, 1.0) : 1.0;
}

double linear(const Sweep& s, double t, double gate) {
  return s.from + (s.to - s.from) * sweepProgress(s, t, gate);
}

// Frequencies move evenly in pitch, not in Hz.
double geometric(double from, double to, double x) { return from * std::pow(to / from, x); }

// Smooths the jump of a wave at phase 0, where t is the phase and dt its step per sample. The
// correction climbs from 0 to 1 in the last step before the wrap and from -1 to 0 in the first
// step after it. Away from the jump it is 0.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Exponential-looking fall from 1 to exactly 0 over x in [0, 1].
double fall(double x) {
  constexpr double kSteep = 4.5;
  static const double kFloor = std::exp(-kSteep);
  return (std::exp(-kSteep * x) - kFloor) / (1.0 - kFloor);
}

// Level at time t: attack, decay to sustain, then release. The release starts from whatever level
// the gate end reached, so a note with attack 0.1 and gate 0.05 falls from 0.5 and does not jump.
double envelope(const Voice& v, double gate, double t) {
  auto held = [&](double at) {
    if (at < v.attack) return at / v.attack;
    at -= v.attack;
    if (at < v.decay) return v.sustain + (1.0 - v.sustain) * fall(at / v.decay);
    return v.sustain;
  };
  if (t < gate) return held(t);
  return held(gate) * fall(std::min(1.0, (t - gate) / v.release));
}

struct Osc {
  double phase = 0.0;
  double held = 0.0;  // crunch: the current sample-and-hold value
};

// Renders one note, holding its oscillators, noise and filter memory. It keeps references to the
// voice and note, which must outlive it.
class NoteRenderer {
 public:
  NoteRenderer(const Voice& v, const Note& n, int rate, std::uint64_t seed)
      : v_(v), n_(n), rate_(rate), rng_(seed) {
    double ampSum = 0.0;
    for (const Partial& p : v.partials) ampSum += std::abs(p.amp);
    // Partials of amplitude 1 and 0.5 are scaled by 1/1.5, so their sum cannot pass the level of a
    // single full wave.
    ampNorm_ = ampSum > 0 ? 1.0 / ampSum : 0.0;
    oscs_.resize(v.partials.size());
    // A saw starting mid-ramp begins at zero instead of jumping to -1.
    if (v.wave == Wave::kSaw) {
      for (Osc& o : oscs_) o.phase = 0.5;
    }
    formants_.resize(v.formantsFrom.size());
    // Resonance 0 gives damping 1.414, a flat response with no peak; resonance 1 gives 0.114, a
    // strong peak at the cutoff.
    lowK_ = 1.414 - 1.3 * v.resonance;
  }

  std::size_t frames() const {
    return static_cast<std::size_t>(std::ceil((n_.gate + v_.release) * rate_));
  }

  // Call with i = 0, 1, 2 and so on without gaps: phases, noise and filters move on by one sample
  // per call, while t comes from i.
  double sample(std::size_t i) {
    double t = static_cast<double>(i) / rate_;
    double dt = 1.0 / rate_;
    // Filter coefficients need tan() and pow(), so they are renewed only every eighth sample.
    // Sample 0 is among them, which tunes each filter before its first run.
    bool retune = i % 8 == 0;

    // The glide ends with the gate, so the release stays at freqTo.
    double x = std::min(1.0, n_.gate > 0 ? t / n_.gate : 1.0);
    double freq = geometric(n_.freqFrom, n_.freqTo, x);
    double semis = linear(v_.bend, t, n_.gate);
    if (v_.vibratoDepth > 0 && t > v_.vibratoDelay) {
      double since = t - v_.vibratoDelay;
      // Vibrato fades in over 0.15 s and its sine starts at zero, so the pitch does not jump when
      // the delay ends.
      semis +=
          v_.vibratoDepth * std::min(1.0, since / 0.15) * std::sin(kTwoPi * v_.vibratoRate * since);
    }
    freq *= std::exp2(semis / 12.0);

    double s = 0.0;
    if (v_.wave == Wave::kNoise) {
      s = rng_.bipolar();
    } else {
      for (std::size_t k = 0; k < oscs_.size(); ++k) {
        // The step is capped below half a cycle, so the two polyBlep windows cannot overlap and
        // one subtraction is enough to wrap the phase.
        s += v_.partials[k].amp * wave(oscs_[k], std::min(freq * v_.partials[k].ratio * dt, 0.49));
      }
      s *= ampNorm_;
    }
    if (v_.noiseMix > 0) s = (1.0 - v_.noiseMix) * s + v_.noiseMix * rng_.bipolar();

    // Saturate before filtering so the filters also tame the overtones the drive adds.
    if (v_.drive > 0) s = std::tanh(v_.drive * s) / std::tanh(v_.drive);
    if (!formants_.empty()) {
      // Only the time of this temporary sweep is read; the formant frequencies come from the two
      // lists, matched by index.
      double fx = sweepProgress({0, 0, v_.formantTime}, t, n_.gate);
      double sum = 0.0;
      for (std::size_t k = 0; k < formants_.size(); ++k) {
        if (retune) {
          formants_[k].tune(geometric(v_.formantsFrom[k], v_.formantsTo[k], fx), rate_, 0.2);
        }
        formants_[k].run(s);
        // Later formants count for less: 1, 1/2, 1/3 and so on.
        sum += formants_[k].bandUnity() / static_cast<double>(k + 1);
      }
      s = sum * 1.5;
    }
    if (v_.hasHighpass) {
      if (retune) {
        highpass_.tune(
            geometric(v_.highpass.from, v_.highpass.to, sweepProgress(v_.highpass, t, n_.gate)),
            rate_, 1.414);
      }
      highpass_.run(s);
      s = highpass_.high;
    }
    if (v_.hasLowpass) {
      if (retune) {
        lowpass_.tune(
            geometric(v_.lowpass.from, v_.lowpass.to, sweepProgress(v_.lowpass, t, n_.gate)), rate_,
            lowK_);
      }
      lowpass_.run(s);
      s = lowpass_.low;
    }

    double amp = envelope(v_, n_.gate, t) * n_.velocity * v_.volume;
    if (v_.tremoloDepth > 0) {
      // The factor starts at 1 and dips to 1 - depth, so tremolo only ever lowers the level.
      amp *= 1.0 - v_.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * v_.tremoloRate * t));
    }
    return s * amp;
  }

 private:
  // Returns the value at the current phase, then advances it by inc.
  double wave(Osc& o, double inc) {
    double p = o.phase;
    double out = 0.0;
    switch (v_.wave) {
      case Wave::kSine:
        out = std::sin(kTwoPi * p);
        break;
      case Wave::kTriangle:
        out = p < 0.25 ? 4.0 * p : p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0;
        break;
      case Wave::kSaw:
        out = 2.0 * p - 1.0 - polyBlep(p, inc);
        break;
      case Wave::kSquare: {
        double d = v_.duty;
        // The pulse jumps up at phase 0 and down at phase d. The second correction uses a phase
        // shifted to be 0 at p = d.
        out = (p < d ? 1.0 : -1.0) + polyBlep(p, inc) - polyBlep(std::fmod(p + 1.0 - d, 1.0), inc);
        // With duty 0.25 the plain pulse averages -0.5, so the levels become 1.5 and -0.5, which
        // average zero.
        out -= 2.0 * d - 1.0;  // no DC for narrow pulses
        break;
      }
      case Wave::kCrunch:
        out = o.held;
        break;
      case Wave::kNoise:
        break;
    }
    o.phase += inc;
    if (o.phase >= 1.0) {
      o.phase -= 1.0;
      // A new random value is drawn once per cycle, so the pitch sets how fast the steps come.
      // Until the first wrap the output is 0.
      if (v_.wave == Wave::kCrunch) o.held = rng_.bipolar();
    }
    return out;
  }

  const Voice& v_;
  const Note& n_;
  int rate_;
  Rng rng_;
  std::vector<Osc> oscs_;
  double ampNorm_ = 1.0;
  std::vector<Svf> formants_;
  Svf highpass_, lowpass_;
  double lowK_;
};

// Feedback echo with a darker repeat each time round. Loops run the line for a few laps so
// echoes of the last bars land at the start, as they will when the game loops the sound.
void applyEcho(std::vector<double>& bus, const Voice& v, int rate, bool loop) {
  std::size_t len = bus.size();
  auto delay = static_cast<std::size_t>(std::llround(v.echoTime * rate));
  if (delay == 0 || len == 0 || v.echoMix <= 0) return;
  std::vector<double> wet(len, 0.0);
  double damp = 1.0 - std::exp(-kTwoPi * 3500.0 / rate);
  double lp = 0.0;
  int laps = loop ? 3 : 1;
  for (int lap = 0; lap < laps; ++lap) {
    for (std::size_t n = 0; n < len; ++n) {
      double in = 0.0, back = 0.0;
      if (loop) {
        // Wraps backwards without going below zero: with len 1000, delay 300 and n 100 it reads
        // 800. A delay longer than the loop is reduced first.
        std::size_t from = (n + len - delay % len) % len;
        in = bus[from];
        back = wet[from];
      } else if (n >= delay) {
        in = bus[n - delay];
        back = wet[n - delay];
      }
      lp += damp * (back - lp);
      // The first repeat is the plain delayed input; only what comes back from earlier repeats is
      // darkened and scaled by the feedback.
      wet[n] = in + v.echoFeedback * lp;
    }
  }
  for (std::size_t n = 0; n < len; ++n) bus[n] += v.echoMix * wet[n];
}

// A gentle high-pass at 20 Hz: saturated, lopsided waves and low noise leave an offset that
// eats headroom in the game's mix. A loop is filtered round twice so its seam stays closed.
void removeDc(std::vector<double>& mix, int rate, bool loop) {
  const double r = std::exp(-kTwoPi * 20.0 / rate);
  double lastIn = 0.0, lastOut = 0.0;
  // A null `write` only warms up lastIn and lastOut and leaves the samples alone.
  auto run = [&](std::vector<double>* write) {
    for (std::size_t n = 0; n < mix.size(); ++n) {
      double in = mix[n];
      lastOut = in - lastIn + r * lastOut;
      lastIn = in;
      if (write) (*write)[n] = lastOut;
    }
  };
  if (loop) run(nullptr);  // the filter's state at the end is what the start follows
  std::vector<double> out(mix.size());
  run(&out);
  mix.swap(out);
}

// One second-order section, run in place.
struct Biquad {
  // The coefficients are already divided by a0. Brace lists fill just these five, and the history
  // starts at zero.
  double b0, b1, b2, a1, a2;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  double run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The usual broadcast loudness weighting: a +4 dB shelf above about 1.7 kHz, where the ear is
// keenest, and a roll-off below 38 Hz, where it hears little. Designed for any sample rate.
std::vector<Biquad> loudnessWeighting(int rate) {
  std::vector<Biquad> out;
  {
    // Divided by 40 and not 20 because the shelf's full gain is a squared.
    const double a = std::pow(10.0, 3.999843853973347 / 40.0);
    const double w = kTwoPi * 1681.974450955533 / rate;
    const double c = std::cos(w), alpha = std::sin(w) / (2.0 * 0.7071752369554196);
    const double sa = 2.0 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + sa;
    out.push_back({a * ((a + 1) + (a - 1) * c + sa) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
                   a * ((a + 1) + (a - 1) * c - sa) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
                   ((a + 1) - (a - 1) * c - sa) / a0});
  }
  {
    const double w = kTwoPi * 38.13547087602444 / rate;
    const double c = std::cos(w), alpha = std::sin(w) / (2.0 * 0.5003270373238773);
    const double a0 = 1 + alpha;
    // The three input coefficients sum to zero, so a constant input gives no output once settled.
    out.push_back(
        {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0});
  }
  return out;
}

// Weighted loudness as a linear level: the mean power of the 400 ms stretches (every 100 ms)
// that are no more than 10 dB below the average, so a jingle's dying tail or a silent bar does
// not make it seem quieter than it plays. A loop's stretches run round its seam.
double weightedLoudness(const std::vector<double>& in, int rate, bool loop) {
  const std::size_t len = in.size();
  if (len == 0) return 0.0;
  std::vector<Biquad> filters = loudnessWeighting(rate);
  std::vector<double> power(len);
  auto run = [&](bool keep) {
    for (std::size_t n = 0; n < len; ++n) {
      double v = in[n];
      for (Biquad& f : filters) v = f.run(v);
      if (keep) power[n] = v * v;
    }
  };
  if (loop) run(false);  // settle the filters on the end the start follows
  run(true);
  const std::size_t block = std::max<std::size_t>(1, static_cast<std::size_t>(0.4 * rate));
  const std::size_t hop = std::max<std::size_t>(1, static_cast<std::size_t>(0.1 * rate));
  // Running totals let any block's power be read from two or three entries, however much the
  // blocks overlap.
  std::vector<double> prefix(len + 1, 0.0);
  for (std::size_t n = 0; n < len; ++n) prefix[n + 1] = prefix[n] + power[n];
  // Needs count <= len. With len 10, from 8 and count 4 it adds samples 8, 9, 0 and 1.
  auto sum = [&](std::size_t from, std::size_t count) {  // wraps for loops
    if (from + count <= len) return prefix[from + count] - prefix[from];
    return prefix[len] - prefix[from] + prefix[from + count - len];
  };
  std::vector<double> blocks;
  if (len <= block) {
    blocks.push_back(prefix[len] / static_cast<double>(len));
  } else {
    // A loop's blocks may start anywhere, while a one-shot's must fit before the end.
    std::size_t last = loop ? len - 1 : len - block;
    for (std::size_t from = 0; from <= last; from += hop) {
      blocks.push_back(sum(from, block) / static_cast<double>(block));
    }
  }
  constexpr double kSilence = 1e-7;  // -70 dB
  double mean = 0.0;
  std::size_t heard = 0;
  for (double b : blocks) {
    if (b <= kSilence) continue;
    mean += b;
    ++heard;
  }
  if (heard == 0) return 0.0;
  mean /= static_cast<double>(heard);
  double gated = 0.0;
  std::size_t kept = 0;
  for (double b : blocks) {
    // These are powers, so 0.1 is 10 dB down. Blocks of 0.04, 0.04 and 0.001 average 0.027, the
    // last is dropped, and the result is 0.2. The loudest block is never below the mean, so kept
    // is at least 1.
    if (b <= kSilence || b <= 0.1 * mean) continue;
    gated += b;
    ++kept;
  }
  return std::sqrt(gated / static_cast<double>(kept));
}

}  // namespace

Audio render(const Recipe& recipe) {
  Audio out;
  out.rate = recipe.rate;
  out.loop = recipe.loop;
  std::size_t len = recipe.frames();
  std::vector<double> mix(len, 0.0);
  std::vector<double> bus(len);
  for (std::size_t vi = 0; vi < recipe.voices.size(); ++vi) {
    const Voice& voice = recipe.voices[vi];
    std::fill(bus.begin(), bus.end(), 0.0);
    bool used = false;
    for (std::size_t ni = 0; ni < recipe.notes.size(); ++ni) {
      const Note& note = recipe.notes[ni];
      if (note.voice != static_cast<int>(vi) || len == 0) continue;
      used = true;
      // The recipe's seed fills the high half and the note's index the low half, so no two notes
      // share a seed.
      std::uint64_t seed = (static_cast<std::uint64_t>(recipe.seed) << 32) | ni;
      NoteRenderer r(voice, note, recipe.rate, seed);
      auto first = static_cast<std::size_t>(std::llround(note.start * recipe.rate));
      std::size_t count = r.frames();
      for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (recipe.loop) {
          // A tail that runs past the end is added on top of the loop's start.
          at %= len;
        } else if (at >= len) {
          break;
        }
        bus[at] += r.sample(i);
      }
    }
    if (!used) continue;
    applyEcho(bus, voice, recipe.rate, recipe.loop);
    for (std::size_t i = 0; i < len; ++i) mix[i] += bus[i];
  }
  // Has to come before the fade, since filtering afterwards could lift the last sample off zero
  // again.
  removeDc(mix, recipe.rate, recipe.loop);
  // A one-shot cut short by its length would click; loops join up by themselves.
  if (!recipe.loop) {
    // 5 ms, or 110 samples at 22050 Hz. The last sample is multiplied by 0 and earlier ones by
    // steadily more.
    std::size_t fade = std::min(len, static_cast<std::size_t>(recipe.rate / 200));
    for (std::size_t i = 0; i < fade; ++i) {
      mix[len - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }
  }
  double gain = recipe.gain;
  double level = 0.0;
  for (double v : mix) level = std::max(level, std::abs(v));
  // A peak target replaces the fixed gain, and a loudness target below replaces both. A silent mix
  // keeps the earlier gain, which avoids dividing by zero. Levelling by loudness does not limit
  // the peak, so samples may pass 1.
  if (recipe.peak > 0 && level > 0) gain = recipe.peak / level;
  if (recipe.loudness > 0) {
    double heard = weightedLoudness(mix, recipe.rate, recipe.loop);
    if (heard > 0) gain = recipe.loudness / heard;
  }
  out.samples.resize(len);
  for (std::size_t i = 0; i < len; ++i) out.samples[i] = static_cast<float>(mix[i] * gain);
  return out;
}

float peakLevel(const Audio& audio) {
  float peak = 0.0f;
  for (float s : audio.samples) peak = std::max(peak, std::abs(s));
  return peak;
}

float dcOffset(const Audio& audio) {
  if (audio.samples.empty()) return 0.0f;
  double sum = 0.0;
  for (float s : audio.samples) sum += s;
  return static_cast<float>(sum / static_cast<double>(audio.samples.size()));
}

float loudnessLevel(const Audio& audio) {
  std::vector<double> samples(audio.samples.begin(), audio.samples.end());
  return static_cast<float>(weightedLoudness(samples, audio.rate, audio.loop));
}

float rmsLevel(const Audio& audio) {
  if (audio.samples.empty()) return 0.0f;
  double sum = 0.0;
  for (float s : audio.samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(audio.samples.size())));
}

}  // namespace lg::sfx
