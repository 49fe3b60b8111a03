// Sound recipes: the text format every sound effect and music loop is written in, parsed into
// plain note events with all times in seconds so the synthesiser never sees beats or swing.
// The format itself is described in tools/sfx/README.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lg::sfx {

// Message is already "file:line: problem", ready to print as one line.
class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Wave { kSine, kTriangle, kSaw, kSquare, kNoise, kCrunch };

// A value that moves from `from` to `to` over `time` seconds after the note starts (time <= 0
// means "over the note's gate"). A constant is a sweep with from == to.
struct Sweep {
  double from = 0.0;
  double to = 0.0;
  double time = 0.0;
};

struct Partial {
  double ratio = 1.0;
  double amp = 1.0;
};

struct Voice {
  std::string name;
  int line = 0;
  Wave wave = Wave::kSine;
  double duty = 0.5;
  std::vector<Partial> partials{{1.0, 1.0}};
  double noiseMix = 0.0;
  double attack = 0.005, decay = 0.1, sustain = 0.8, release = 0.05;
  Sweep bend;  // semitones
  double vibratoRate = 0.0, vibratoDepth = 0.0, vibratoDelay = 0.0;
  double tremoloRate = 0.0, tremoloDepth = 0.0;
  bool hasLowpass = false;
  Sweep lowpass;  // Hz
  double resonance = 0.0;
  bool hasHighpass = false;
  Sweep highpass;  // Hz
  std::vector<double> formantsFrom, formantsTo;
  double formantTime = 0.0;
  double drive = 0.0;
  double echoTime = 0.0, echoFeedback = 0.0, echoMix = 0.0;
  double volume = 1.0;
  double hitFreq = 261.6255653005986;  // pitch of `x` hits (c4)
};

struct Note {
  int voice = 0;
  double start = 0.0;  // seconds from the start of the sound
  double gate = 0.0;   // seconds the key is held; the release follows
  double freqFrom = 0.0;
  double freqTo = 0.0;  // differs from freqFrom for slides
  double velocity = 1.0;
  int line = 0;
};

struct Recipe {
  std::string file;
  int rate = 22050;
  double tempo = 120.0;
  int meter = 4;  // beats per bar
  double swing = 0.5;
  bool loop = false;
  double gain = 1.0;
  // Levelling after the mix, DC removed: scale so the highest sample is `peak`, or so the RMS
  // level is `loudness` (linear factors; 0 = not set, `gain` alone decides).
  double peak = 0.0;
  double loudness = 0.0;
  std::uint32_t seed = 1;
  double length = 0.0;  // seconds; always set after parsing
  std::vector<Voice> voices;
  std::vector<Note> notes;

  std::size_t frames() const;
};

// Equal-tempered frequency of a MIDI-style key number (69 = a4 = 440 Hz).
double keyFrequency(double key);

// Parses recipe text. `file` only names the recipe in error messages.
Recipe parseRecipe(std::string_view text, const std::string& file);
Recipe loadRecipe(const std::filesystem::path& path);

}  // namespace lg::sfx
