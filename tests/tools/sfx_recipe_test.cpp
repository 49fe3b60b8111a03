/*
 * Feeds short recipe texts to parseRecipe and checks what comes back: note times and pitches,
 * total length, voice settings and error messages. Three tables drive most of this; a test walks
 * its table, completes each row into a recipe where needed, parses it and compares the result with
 * the row. The notation and length rows run at tempo 120, so a beat is 0.5 s and a four-beat bar 2
 * s, and their expected values follow from that. No sound is rendered here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../tools/sfx/recipe.h"

namespace lg::sfx {
namespace {

// Start and gate are in seconds, the frequencies in Hz; the two frequencies differ only for a
// slide. Velocity takes in both accents and track volume: `a4!` expects 1.3, and a plain note on a
// track at volume 0.5 expects 0.5.
struct Expect {
  double start, gate, freqFrom, freqTo, velocity;
};

// Equal temperament counted from a4: c4 lies nine semitones lower, so 440 * 2^(-9/12) = 261.6256.
// The digits go well past the 1e-4 Hz tolerance of the test, so their rounding cannot fail a case.
constexpr double kA4 = 440.0, kC4 = 261.6255653, kCs4 = 277.1826310, kB3 = 246.9416506,
                 kBb3 = 233.0818808, kC5 = 523.2511306, kD5 = 587.3295358, kE5 = 659.2551138,
                 kF5 = 698.4564629, kD4 = 293.6647679, kE4 = 329.6275569, kG4 = 391.9954360;

// A note that holds its pitch has the same frequency at both ends. The slide case fills in the
// struct by hand because it needs two.
Expect at(double start, double gate, double freq, double velocity = 1.0) {
  return {start, gate, freq, freq, velocity};
}

// The song and track lines are pasted straight in front of the next piece of text, so a non-empty
// one must end in a newline or the following header or note would run into it.
struct NotationCase {
  const char* name;
  const char* song;   // extra [song] lines
  const char* track;  // extra [track] lines, then notes
  const char* notes;
  std::vector<Expect> expect;
};

// Tempo 120: a quarter note is 0.5 s. The voice's hit pitch is a4.
const NotationCase kNotation[] = {
    {"note names and accidentals",
     "",
     "",
     "a4 c4 c#4 db4 b3 bb3 B3",
     {at(0, .5, kA4), at(.5, .5, kC4), at(1, .5, kCs4), at(1.5, .5, kCs4), at(2, .5, kB3),
      at(2.5, .5, kBb3), at(3, .5, kB3)}},
    {"octave and duration carry over",
     "",
     "",
     "c5:8 d e:16 f",
     {at(0, .25, kC5), at(.25, .25, kD5), at(.5, .125, kE5), at(.625, .125, kF5)}},
    {"dotted, triplet, tied and timed durations",
     "",
     "",
     "a4:8. a:8t a:2+8 a:0.3s a:1",
     {at(0, .375, kA4), at(.375, 1.0 / 6, kA4), at(.375 + 1.0 / 6, 1.25, kA4),
      at(1.625 + 1.0 / 6, .3, kA4), at(1.925 + 1.0 / 6, 2, kA4)}},
    {"rests and hits", "", "", "r:2 x:8 r x", {at(1, .25, kA4), at(1.5, .25, kA4)}},
    {"slide", "", "", "c4>c5:2", {{0, 1, kC4, kC5, 1}}},
    {"chord then a note of the same length",
     "",
     "",
     "[c4 e g]:2 a4",
     {at(0, 1, kC4), at(0, 1, kE4), at(0, 1, kG4), at(1, 1, kA4)}},
    {"repeat",
     "",
     "",
     "(c4:8 d)*3 e",
     {at(0, .25, kC4), at(.25, .25, kD4), at(.5, .25, kC4), at(.75, .25, kD4), at(1, .25, kC4),
      at(1.25, .25, kD4), at(1.5, .25, kE4)}},
    {"nested repeat",
     "",
     "",
     "((c4:8)*2 d:4)*2",
     {at(0, .25, kC4), at(.25, .25, kC4), at(.5, .5, kD4), at(1, .25, kC4), at(1.25, .25, kC4),
      at(1.5, .5, kD4)}},
    {"accents", "", "", "a4! a? a", {at(0, .5, kA4, 1.3), at(.5, .5, kA4, .5), at(1, .5, kA4)}},
    {"bar lines and notes across lines, sharps are not comments",
     "",
     "",
     "c#4:1 | (d4:2 e)*2 |  # two bars\n  c4:4",
     {at(0, 2, kCs4), at(2, 1, kD4), at(3, 1, kE4), at(4, 1, kD4), at(5, 1, kE4), at(6, .5, kC4)}},
    {"track volume, transpose and start",
     "",
     "volume = 0.5\ntranspose = 12\nstart = 1 beat\n",
     "a3 x",
     {at(.5, .5, kA4, .5), at(1, .5, 2 * kA4, .5)}},
    {"swing delays the off-beat eighth",
     "swing = 0.6\n",
     "",
     "c4:8 d e:4",
     {at(0, .3, kC4), at(.3, .2, kD4), at(.5, .5, kE4)}},
    {"meter sets where bar lines go",
     "meter = 3\n",
     "",
     "c4:2. | d:4 r:2 |",
     {at(0, 1.5, kC4), at(1.5, .5, kD4)}},
};

TEST(SfxNotation, NotesBecomeTimedEvents) {
  for (const NotationCase& c : kNotation) {
    SCOPED_TRACE(c.name);
    // A key belongs to the section above it, so the extra song lines have to come before the voice
    // header and the track settings before the notes.
    std::string text = std::string("[song]\ntempo = 120\n") + c.song +
                       "[voice v]\nnote = a4\n[track v]\n" + c.track + c.notes + "\n";
    Recipe r = parseRecipe(text, "t.sfx");
    // Stops the test on a wrong count, because the loop below indexes r.notes by the length of the
    // expected list.
    ASSERT_EQ(r.notes.size(), c.expect.size());
    for (std::size_t i = 0; i < c.expect.size(); ++i) {
      SCOPED_TRACE("note " + std::to_string(i));
      const Note& n = r.notes[i];
      const Expect& e = c.expect[i];
      // Notes are compared by position, so a chord's notes must come out in the order they are
      // written, all with the same start.
      EXPECT_NEAR(n.start, e.start, 1e-9);
      EXPECT_NEAR(n.gate, e.gate, 1e-9);
      EXPECT_NEAR(n.freqFrom, e.freqFrom, 1e-4);
      EXPECT_NEAR(n.freqTo, e.freqTo, 1e-4);
      EXPECT_NEAR(n.velocity, e.velocity, 1e-9);
    }
  }
}

struct LengthCase {
  const char* name;
  const char* song;
  const char* voice;
  const char* notes;
  double length;
};

const LengthCase kLengths[] = {
    {"bars", "length = 2 bars\n", "", "c4", 4.0},
    {"bars in three", "length = 2 bars\nmeter = 3\n", "", "c4", 3.0},
    {"seconds", "length = 1.5s\n", "", "c4", 1.5},
    {"milliseconds", "length = 300 ms\n", "", "c4", 0.3},
    {"one-shot rings out its release", "", "env = 0 0 1 0.25\n", "c4", 0.75},
    {"one-shot keeps its trailing rest", "", "env = 0 0 1 0.25\n", "c4 r:2", 1.5},
    {"one-shot rings out its echo", "", "env = 0 0 1 0.25\necho = 0.1 0.5 0.5\n", "c4",
     0.5 + 0.25 + 1.0},
    {"loop ends with its last rest, tails wrap", "loop = yes\n", "env = 0 0 1 2\n", "c4 r:2", 1.5},
};

// The one-shot rows add up what is still sounding: a 0.5 s note, its 0.25 s release and 1 s of
// echo make 1.75 s. A trailing rest counts only from the end of the note, so `c4 r:2` lasts 0.5 +
// 1 = 1.5 s, longer than the release needs. A loop ignores the release altogether: the 2 s tail
// leaves its length at 1.5 s.
TEST(SfxNotation, LengthFollowsTheRecipe) {
  for (const LengthCase& c : kLengths) {
    SCOPED_TRACE(c.name);
    std::string text = std::string("[song]\ntempo = 120\n") + c.song + "[voice v]\n" + c.voice +
                       "[track v]\n" + c.notes + "\n";
    Recipe r = parseRecipe(text, "t.sfx");
    EXPECT_NEAR(r.length, c.length, 1e-9);
    // 22050 is the rate when the recipe sets none. The frame count is rounded, not cut off, so 0.3
    // s gives 6615 frames even if the product lands a hair below that.
    EXPECT_EQ(r.frames(), static_cast<std::size_t>(std::llround(c.length * 22050)));
  }
}

// The line is counted from 1 at the start of the text, and `says` is only a fragment of the
// message, so the wording around it may change freely.
struct ErrorCase {
  const char* text;
  int line;
  const char* says;
};

// Notes sit on line 3 after "[voice v]\n[track v]\n".
#define NOTES "[voice v]\n[track v]\n"

const ErrorCase kErrors[] = {
    {"tempo = 120\n", 1, "before any [song]"},
    {"[songs]\n", 1, "bad section [songs]"},
    {"[voice]\n", 1, "bad section [voice]"},
    {"[song]\ntempo = fast\n" NOTES "c4\n", 2, "bad tempo 'fast'"},
    {"[song]\ntempo = 1000\n" NOTES "c4\n", 2, "out of range"},
    {"[song]\nrate = 48000\n" NOTES "c4\n", 2, "rate must be 22050 or 44100"},
    {"[song]\nlength = 2 weeks\n" NOTES "c4\n", 2, "unknown time unit 'weeks'"},
    {"[song]\nloop = maybe\n" NOTES "c4\n", 2, "loop must be yes or no"},
    {"[song]\nvolume = 1\n" NOTES "c4\n", 2, "unknown song key 'volume'"},
    {"[song]\npeak = 2\n" NOTES "c4\n", 2, "out of range"},
    {"[song]\npeak = -3dB\nloudness = -20dB\n" NOTES "c4\n", 1, "set peak or loudness, not both"},
    {"[song]\ntempo = 100\n\ntempo = 120\n" NOTES "c4\n", 4, "'tempo' is set twice"},
    {"[song]\n[song]\n" NOTES "c4\n", 2, "second [song] section (the first is on line 1)"},
    {"[voice v]\nwave = banjo\n", 2, "unknown wave 'banjo'"},
    {"[voice v]\nenv = 0.1 0.1 2 0.1\n", 2, "sustain level 2"},
    {"[voice v]\nenv = 0.1 0.1\n", 2, "'env' is missing"},
    {"[voice v]\nformants = 500 900 -> 400\n", 2, "sweeps 2 formants into 1"},
    {"[voice v]\nvolume = 0.5 loud\n", 2, "unexpected 'loud'"},
    {"[voice v]\nvolume = 3percent\n", 2, "bad volume '3percent'"},
    {"[voice v]\nwave sine\n", 2, "expected 'key = value'"},
    {"[voice v]\nshimmer = 1\n", 2, "unknown voice key 'shimmer'"},
    {"[voice v]\nnote = h4\n", 2, "bad note 'h4'"},
    {"[voice v]\n\n[voice v]\n", 3, "voice 'v' is already defined on line 1"},
    {"[voice v]\n[track nobody]\nc4\n", 2, "unknown voice 'nobody'"},
    {"[voice v]\n[track v]\nvolume = 1\nloop = yes\n", 4, "unknown track key 'loop'"},
    {NOTES "c4 h4\n", 3, "bad note 'h4'"},
    {NOTES "c4:3\n", 3, "bad duration in 'c4:3'"},
    {NOTES "c4:4q\n", 3, "unexpected 'q' in 'c4:4q'"},
    {NOTES "r!\n", 3, "unexpected '!' in 'r!'"},
    {NOTES "c4>z\n", 3, "bad slide target"},
    {NOTES "c4 d\ne |\n", 4, "bar line falls 3 beats into bar 1"},
    {NOTES "(c4:1 | d:4)*2\n", 3, "repeated group has bar lines but is 5 beats long"},
    {NOTES "c4\n(d e\nf\n", 4, "'(' is never closed"},
    {NOTES "c4 d)\n", 3, "')' without a matching '('"},
    {NOTES "(c4 d)*0\n", 3, "bad repeat ')*0'"},
    {NOTES "[c4 e\n", 3, "'[' is never closed"},
    {NOTES "[c4 e:4]\n", 3, "bad chord note 'e:4'"},
    {"[song]\nlength = 1s\n" NOTES "\nc4:1 c4\n", 6, "note starts at 2 s, after the sound ends"},
    {"[voice v]\nwave = sine\n", 2, "no [track VOICE] sections"},
    // Recipes that would take all memory to render.
    {NOTES "c4:601s\n", 3, "bad duration '601s' in 'c4:601s' (seconds above 0, at most 600)"},
    {NOTES "c4:300s+300s+300s\n", 3, "a note lasts 900 s, past the 600 s a sound may last"},
    {NOTES "c4\nd:500s\ne:500s\n", 5, "the sound would last 1000"},
    {NOTES "(((c4 d)*999)*999)\n", 3, "repeats make more than 100000 notes in one track"},
};

#undef NOTES

TEST(SfxNotation, MistakesNameFileAndLine) {
  for (const ErrorCase& c : kErrors) {
    SCOPED_TRACE(c.text);
    try {
      parseRecipe(c.text, "t.sfx");
      // Without this a recipe that parses would pass its row unnoticed, as the checks sit in the
      // catch block.
      ADD_FAILURE() << "parsed without an error";
    } catch (const RecipeError& e) {
      std::string msg = e.what();
      std::string where = "t.sfx:" + std::to_string(c.line) + ": ";
      // Searching backwards from position 0 can match only at the very start, so this tests that
      // the message begins with file and line.
      EXPECT_EQ(msg.rfind(where, 0), 0u) << msg;
      EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
      EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
    }
  }
}

// A number of 100,000 digits is quoted cut short, so the error stays a line a person reads.
TEST(SfxNotation, AHugeNumberIsQuotedShort) {
  const std::string digits(100000, '9');
  // The number is tried as a song setting and as a note's duration, since both errors quote the
  // text they reject.
  for (const std::string& text : {"[song]\nlength = " + digits + "\n[voice v]\n[track v]\nc4\n",
                                  "[voice v]\n[track v]\nc4:" + digits + "s\n"}) {
    try {
      parseRecipe(text, "t.sfx");
      ADD_FAILURE() << "parsed without an error";
    } catch (const RecipeError& e) {
      const std::string msg = e.what();
      EXPECT_LT(msg.size(), 250u) << msg;
      // The count is the same for both texts although the second number is followed by `s`, so it
      // covers the digits alone.
      EXPECT_NE(msg.find("(100000 characters)"), std::string::npos) << msg;
    }
  }
}

// Covers the ways to write a value: seconds, milliseconds, beats, decibels, and sweeps with or
// without a time. Beats are turned into seconds at the song's tempo, so at 120 `1b` is 0.5 s and
// `0.5 beats` is 0.25 s.
TEST(SfxNotation, SettingsTakeUnitsAndSweeps) {
  Recipe r = parseRecipe(
      "[song]\ntempo = 120\ngain = -6dB\n"
      "[voice v]\nenv = 10ms 1b 0.5 0.2s\nbend = 12 -> 0 in 50ms\nlowpass = 4000\n"
      "formants = 300 900 -> 700 1100 in 0.5\necho = 0.5 beats 0.3 0.2\nvolume = -12 dB\n"
      "[track v]\nc4\n",
      "t.sfx");
  // Decibels become a plain factor: 10^(-6/20) = 0.501187, and likewise -12 dB gives 0.251189 for
  // the voice volume below.
  EXPECT_NEAR(r.gain, 0.501187, 1e-6);
  const Voice& v = r.voices.at(0);
  EXPECT_DOUBLE_EQ(v.attack, 0.01);
  EXPECT_DOUBLE_EQ(v.decay, 0.5);
  EXPECT_DOUBLE_EQ(v.sustain, 0.5);
  EXPECT_DOUBLE_EQ(v.release, 0.2);
  EXPECT_DOUBLE_EQ(v.bend.from, 12);
  EXPECT_DOUBLE_EQ(v.bend.to, 0);
  EXPECT_DOUBLE_EQ(v.bend.time, 0.05);
  EXPECT_TRUE(v.hasLowpass);
  EXPECT_DOUBLE_EQ(v.lowpass.from, 4000);
  // A single value fills both ends of the sweep, which leaves the cutoff constant.
  EXPECT_DOUBLE_EQ(v.lowpass.to, 4000);
  // Formants pair up by position, here 300 to 700 and 900 to 1100, which is why both sides must
  // list equally many.
  EXPECT_EQ(v.formantsFrom, (std::vector<double>{300, 900}));
  EXPECT_EQ(v.formantsTo, (std::vector<double>{700, 1100}));
  // A time without a unit is in seconds; read as beats it would be 0.25 here.
  EXPECT_DOUBLE_EQ(v.formantTime, 0.5);
  EXPECT_DOUBLE_EQ(v.echoTime, 0.25);
  EXPECT_NEAR(v.volume, 0.251189, 1e-6);
}

}  // namespace
}  // namespace lg::sfx
