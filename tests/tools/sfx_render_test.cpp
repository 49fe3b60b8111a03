#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../tools/sfx/wav.h"
#include "sfx_test_util.h"

namespace lg::sfx {
namespace {

using test::le;
using test::renderText;

TEST(SfxWav, HeaderMatchesTheRecipe) {
  struct Case {
    const char* song;
    std::uint32_t rate, frames;
  };
  // Two bars at tempo 120 are 4 s, hence 4 × 22050 frames; half a second at 44100 gives 22050.
  const Case cases[] = {
      {"rate = 22050\nlength = 2 bars\n", 22050, 4 * 22050},
      {"rate = 44100\nlength = 0.5s\n", 44100, 22050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    Audio a =
        renderText(std::string("[song]\ntempo = 120\n") + c.song + "[voice v]\n[track v]\nc4\n");
    std::vector<std::uint8_t> b = encodeWav(a);
    // A 44-byte header, then two bytes a sample. Stops the test on a mismatch, because the reads
    // below rely on the size.
    ASSERT_EQ(b.size(), 44u + 2 * c.frames);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the sample data.
    EXPECT_EQ(le(b, 4, 4), 36 + 2 * c.frames);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le(b, 16, 4), 16u);         // fmt chunk size
    EXPECT_EQ(le(b, 20, 2), 1u);          // PCM
    EXPECT_EQ(le(b, 22, 2), 1u);          // mono
    EXPECT_EQ(le(b, 24, 4), c.rate);      // sample rate
    EXPECT_EQ(le(b, 28, 4), c.rate * 2);  // byte rate
    EXPECT_EQ(le(b, 32, 2), 2u);          // block align
    EXPECT_EQ(le(b, 34, 2), 16u);         // bits
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(le(b, 40, 4), 2 * c.frames);
  }
}

TEST(SfxWav, SamplesAreScaledAndClamped) {
  Audio a;
  a.samples = {0.0f, 0.5f, -1.0f, 2.0f, -3.0f};
  std::vector<std::uint8_t> b = encodeWav(a);
  ASSERT_EQ(b.size(), 44u + 10);
  // Full scale is 32767 both ways: 0.5 × 32767 = 16383.5 rounds to 16384, -1 gives -32767, and 2
  // and -3 are held at the limits.
  const std::int16_t expected[] = {0, 16384, -32767, 32767, -32767};
  for (int i = 0; i < 5; ++i) {
    // The cast brings back the sign: the bytes of -32767 read as 32769 when unsigned.
    EXPECT_EQ(static_cast<std::int16_t>(le(b, 44 + 2 * i, 2)), expected[i]) << "sample " << i;
  }
}

// Combines noise, a filter sweep, echo and formants, so state carried over from one render to the
// next would change the bytes. The reseeding below searches for the text "seed = 7", so keep it
// spelled that way.
const char* kNoisy =
    "[song]\nseed = 7\n"
    "[voice hiss]\nwave = noise\nenv = 1ms 0.2 0 0.1\nlowpass = 3000 -> 300\n"
    "[voice buzz]\nwave = crunch\nnoise = 0.3\necho = 0.05 0.5 0.5\nformants = 500 1500\n"
    "[track hiss]\nx:8 x\n[track buzz]\nc3:4 r e3\n";

TEST(SfxRender, SameRecipeSameBytesAndTheSeedMatters) {
  std::string text = kNoisy;
  std::vector<std::uint8_t> first = encodeWav(renderText(text));
  EXPECT_EQ(encodeWav(renderText(text)), first);

  std::string reseeded = text;
  reseeded.replace(reseeded.find("seed = 7"), 8, "seed = 8");
  EXPECT_NE(encodeWav(renderText(reseeded)), first);
}

// Counts upward zero crossings over the held part of a one-second a4.
double measuredPitch(const std::string& voiceLines) {
  Audio a = renderText("[song]\nlength = 1s\n[voice v]\nenv = 1ms 0 1 1ms\n" + voiceLines +
                       "\n[track v]\na4:1s\n");
  int crossings = 0;
  for (std::size_t i = 1; i < a.samples.size(); ++i) {
    // Counting from below zero to zero or above makes a sample of exactly 0 count once, not twice.
    if (a.samples[i - 1] < 0 && a.samples[i] >= 0) ++crossings;
  }
  // The sound lasts one second, so the count is already in hertz.
  return crossings;
}

TEST(SfxRender, WavesPlayTheirPitch) {
  struct Case {
    const char* voice;
    double hz;
  };
  // A bend of 12 semitones doubles the frequency and -12 halves it. Vibrato swings evenly to both
  // sides, so the count over a second stays at 440.
  const Case cases[] = {
      {"wave = sine", 440},
      {"wave = triangle", 440},
      {"wave = saw", 440},
      {"wave = square", 440},
      {"wave = square 0.2", 440},
      {"wave = saw\npartials = 1 2:0.3 3:0.2", 440},
      {"wave = sine\nbend = 12", 880},
      {"wave = sine\nbend = -12", 220},
      {"wave = sine\nvibrato = 5 0.5", 440},
      {"wave = saw\nlowpass = 2000\nresonance = 0.5", 440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voice);
    // A few cycles of slack for the edges of the sound and the filters settling.
    EXPECT_NEAR(measuredPitch(c.voice), c.hz, 3);
  }
}

// Sum of squared samples between two times in seconds. It is not divided by the length, so limits
// grow with the window: a full-scale square wave over 0.03 s at 22050 Hz gives about 661.
double energy(const Audio& a, double from, double to) {
  auto b = static_cast<std::size_t>(from * a.rate), e = static_cast<std::size_t>(to * a.rate);
  double sum = 0;
  for (std::size_t i = b; i < e && i < a.samples.size(); ++i) sum += a.samples[i] * a.samples[i];
  return sum;
}

TEST(SfxRender, LoopsCarryTailsAndEchoesAcrossTheSeam) {
  // A note near the end whose release outlasts the loop...
  const std::string pad = "[voice pad]\nenv = 1ms 0 1 0.5\n[track pad]\nr:0.75s a4:0.2s\n";
  // The note is held from 0.75 to 0.95 s and rings until 1.45 s. In the loop the last 0.45 s lands
  // at its beginning, where the next check looks.
  Audio looped = renderText("[song]\nlength = 1s\nloop = yes\n" + pad);
  Audio once = renderText("[song]\nlength = 1s\n" + pad);
  ASSERT_EQ(looped.samples.size(), once.samples.size());
  EXPECT_GT(energy(looped, 0.05, 0.25), 1.0);
  // Exactly zero: nothing may sound before the note at 0.75 s, so removing the offset must not
  // shift the silence ahead of it.
  EXPECT_EQ(energy(once, 0.0, 0.7), 0.0);

  // ...joins end to start with a step no larger than its neighbouring samples take.
  float seam = std::abs(looped.samples.front() - looped.samples.back());
  float largest = 0;
  for (std::size_t i = 1; i < looped.samples.size(); ++i) {
    largest = std::max(largest, std::abs(looped.samples[i] - looped.samples[i - 1]));
  }
  EXPECT_GT(std::abs(looped.samples.back()), 0.01f);  // something really rings over the seam
  EXPECT_LE(seam, largest);

  // A ping at the start echoes every 0.3 s: the fourth repeat, due at 1.2 s, lands at 0.2 s.
  const std::string ping =
      "[voice ping]\nenv = 1ms 20ms 0 5ms\necho = 0.3 0.5 0.6\n[track ping]\nc6:0.03s\n";
  Audio echoLoop = renderText("[song]\nlength = 1s\nloop = yes\n" + ping);
  Audio echoOnce = renderText("[song]\nlength = 1s\n" + ping);
  EXPECT_GT(energy(echoLoop, 0.19, 0.25), 0.01);
  EXPECT_LT(energy(echoOnce, 0.19, 0.25), 1e-9);  // only the offset filter's dying tail
  EXPECT_GT(energy(echoOnce, 0.89, 0.95), 0.01);  // the third repeat, inside the sound
}

TEST(SfxRender, CutShortOneShotFadesToSilence) {
  Audio a = renderText(
      "[song]\nlength = 0.3s\n[voice v]\nwave = square\nenv = 1ms 0 1 0.1\n"
      "[track v]\na4:1s\n");
  ASSERT_EQ(a.samples.size(), static_cast<std::size_t>(0.3 * 22050));
  // A square wave at full level would give about 661 here and half of that is required, so the
  // fade has to fit into the last 0.02 s.
  EXPECT_GT(energy(a, 0.25, 0.28), 0.5 * 0.03 * 22050);  // still at full level just before
  EXPECT_LT(std::abs(a.samples.back()), 0.01f);
}

// Curvature against level: near zero for a smooth low tone, large for sharp edges.
double brightness(const Audio& a) {
  // Dividing by the level makes the result independent of volume, so sounds of different loudness
  // compare fairly. The sound must not be silent, or this is 0 / 0.
  double bend = 0, level = 0;
  for (std::size_t i = 2; i < a.samples.size(); ++i) {
    // The second difference: 0.1, 0.2, 0.3 gives 0, while a jump 0, 0, 1 gives 1.
    bend += std::abs(a.samples[i] - 2 * a.samples[i - 1] + a.samples[i - 2]);
    level += std::abs(a.samples[i]);
  }
  return bend / level;
}

TEST(SfxRender, FiltersAndSweepsShapeTheTone) {
  auto tone = [](const std::string& voice) {
    return brightness(renderText("[song]\nlength = 0.5s\n[voice v]\nwave = saw\n" + voice +
                                 "\n[track v]\na3:0.5s\n"));
  };
  double raw = tone("");
  EXPECT_LT(tone("lowpass = 600"), 0.2 * raw);
  EXPECT_GT(tone("highpass = 3000"), 2 * raw);
  // Sweeping the cutoff up ends brighter than it starts.
  Audio swept = renderText(
      "[song]\nlength = 1s\n[voice v]\nwave = saw\nlowpass = 200 -> 6000\nenv = 1ms 0 1 1ms\n"
      "[track v]\na3:1s\n");
  // Copies keep the rate, and only their samples are replaced. Leaving out 1000 samples at each
  // end keeps the attack and the closing fade out of the comparison.
  Audio start = swept, end = swept;
  start.samples.assign(swept.samples.begin() + 1000, swept.samples.begin() + 4000);
  end.samples.assign(swept.samples.end() - 4000, swept.samples.end() - 1000);
  EXPECT_GT(brightness(end), 3 * brightness(start));
}

TEST(SfxRender, LevelsAreSetAfterTheOffsetIsGone) {
  // A narrow pulse through heavy drive leans to one side; a low noise wanders.
  const std::string lopsided =
      "[voice v]\nwave = square 0.2\ndrive = 4\nenv = 1ms 0 1 0.05\n"
      "[voice n]\nwave = noise\nlowpass = 40\nvolume = 2\n[track v]\na2:1s\n[track n]\nx:1s\n";
  struct Case {
    const char* song;
    float peak, loudness;  // wanted, 0: not checked
  };
  const Case cases[] = {
      {"[song]\n", 0, 0},
      {"[song]\npeak = -3dB\n", 0.7079f, 0},
      {"[song]\nloudness = -20dB\ngain = 4\n", 0, 0.1f},  // a level overrides the gain
      {"[song]\nloop = yes\nlength = 1s\npeak = -1.5dB\n", 0.8414f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    Audio a = renderText(c.song + lopsided);
    EXPECT_LT(std::abs(dcOffset(a)), 0.001f * peakLevel(a));
    if (c.peak > 0) {
      EXPECT_NEAR(peakLevel(a), c.peak, 1e-3f);
    }
    if (c.loudness > 0) {
      EXPECT_NEAR(loudnessLevel(a), c.loudness, 1e-3f);
    }
  }
}

TEST(SfxRender, LoudnessLevelsWhatTheEarHears) {
  // Two sounds levelled to the same loudness, and how their plain RMS levels differ.
  const std::string tone = "[voice v]\nwave = square\nenv = 5ms 0 1 5ms\n[track v]\nc4:1s\n";
  struct Case {
    std::string a, b;
    float rmsAOverB;  // dB
  };
  const Case cases[] = {
      // Deep bass counts for less than a bright tone, so it plays with more RMS.
      {"[voice v]\nenv = 5ms 0 1 5ms\n[track v]\nc2:1s\n",
       "[voice v]\nwave = saw\nenv = 5ms 0 1 5ms\n[track v]\nc6:1s\n", 4.0f},
      // A jingle's silent second does not count, nor a loop's silent stretch.
      {"length = 2s\n" + tone, tone, -3.0f},
      {"length = 3s\nloop = yes\n" + tone, tone, -4.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    Audio a = renderText("[song]\nloudness = -20dB\n" + c.a);
    Audio b = renderText("[song]\nloudness = -20dB\n" + c.b);
    EXPECT_NEAR(20.0f * std::log10(loudnessLevel(a)), -20.0f, 0.01f);
    EXPECT_NEAR(20.0f * std::log10(loudnessLevel(b)), -20.0f, 0.01f);
    // The stretches that straddle the end of a tone count in part, hence the margin; plain RMS
    // levelling would give 0 dB for all three.
    EXPECT_NEAR(20.0f * std::log10(rmsLevel(a) / rmsLevel(b)), c.rmsAOverB, 1.5f);
  }
}

}  // namespace
}  // namespace lg::sfx
