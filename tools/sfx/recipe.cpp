/*
 * Parses recipe text into voices and timed notes, or throws a RecipeError that names the file and,
 * for mistakes in the text, the line. Parser::run first cuts the text into sections, then handles
 * them by kind and not in file order: the song, whose tempo and meter scale later times, then the
 * voices, then the tracks, which look voices up by name. A track's notes pass through tokenize and
 * Sequence in beats and are turned into seconds afterwards. finish comes last, because a length
 * that was not given is derived from the notes and track ends.
 */
#include "recipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace lg::sfx {

std::size_t Recipe::frames() const {
  // Rounded, because a product that lands just below a whole number would lose a frame if
  // truncated. 0.5 s at 22050 Hz gives 11025.
  return static_cast<std::size_t>(std::llround(length * static_cast<double>(rate)));
}

// Twelve keys double the frequency and key 69 is 440 Hz, so key 60, which parsePitch returns for
// c4, is about 261.6 Hz.
double keyFrequency(double key) { return 440.0 * std::pow(2.0, (key - 69.0) / 12.0); }

namespace {

// Slack at both ends of a range check, so rounding in a unit conversion does not refuse a value on
// the limit.
constexpr double kEps = 1e-9;

// Text that has lost its comment and outer spaces, with its 1-based line in the file, so that
// later stages can still report where it came from.
struct Line {
  int number = 0;
  std::string text;
};

enum class SectionKind { kSong, kVoice, kTrack };

// The body is held unread until the whole text is split, since sections are not processed in file
// order.
struct Section {
  SectionKind kind = SectionKind::kSong;
  std::string name;
  int line = 0;
  std::vector<Line> body;
};

std::string trim(std::string_view s) {
  // The casts to unsigned char here and below are needed: the cctype functions are undefined for
  // negative values, which non-ASCII bytes can have.
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// '#' is also a sharp (c#4), so it only starts a comment at the line start or after a space.
std::string stripComment(std::string_view s) {
  // For example "c#4 e # low" keeps "c#4 e ", because the first # follows a letter.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(s[i - 1])))) {
      return std::string(s.substr(0, i));
    }
  }
  return std::string(s);
}

std::vector<std::string> splitWords(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool isName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

std::string fmt(double v) {
  // Default stream precision, six significant digits, which is enough for messages; no value is
  // computed from this text.
  std::ostringstream o;
  o << v;
  return o.str();
}

// No sound lasts longer than this (the longest music loop is well under a minute), and no
// track holds more notes: what lies beyond is a typo that would take all memory to render.
constexpr double kMaxSeconds = 600;
constexpr std::size_t kMaxNotes = 100000;
// Checked by loadRecipe before it reads a file. parseRecipe does not apply this limit to text it
// is handed.
constexpr std::uintmax_t kMaxRecipeBytes = std::uintmax_t{1} << 20;

// A word as messages quote it: a 100,000-digit number is cut, so the line stays one line.
std::string shown(std::string_view w) {
  constexpr std::size_t kMax = 40;
  if (w.size() <= kMax) return std::string(w);
  return std::string(w.substr(0, kMax)) + "... (" + std::to_string(w.size()) + " characters)";
}

// Reads a pitch at w[i]: a letter a-g, an optional # or b, an optional one-digit octave. A
// missing octave repeats the last one written, so runs of notes stay short.
bool parsePitch(std::string_view w, std::size_t& i, int& octave, int& key) {
  // Semitones above the c of the same octave. The octave number therefore changes at c and not at
  // a: b3 is key 59 and c4 is key 60.
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (i >= w.size()) return false;
  char c = static_cast<char>(std::tolower(static_cast<unsigned char>(w[i])));
  if (c < 'a' || c > 'g') return false;
  int semitone = kSemitone[c - 'a'];
  ++i;
  // Directly after the letter, b means flat: "bb3" is the note b lowered by one, key 58. A flat
  // may go below its octave, so "cb4" is key 59, the same as b3.
  if (i < w.size() && w[i] == '#') {
    ++semitone;
    ++i;
  } else if (i < w.size() && w[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) {
    octave = w[i] - '0';
    ++i;
    // A second digit is refused, so "c12" is not read as c1 with something left over. octave has
    // already changed here, which is harmless as the callers treat false as fatal.
    if (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) return false;
  }
  // c4 gives 12 * 5 + 0 = 60 and a4 gives 69, the numbering keyFrequency expects.
  key = 12 * (octave + 1) + semitone;
  return true;
}

struct Token {
  enum Kind { kWord, kOpen, kClose, kChordOpen, kChordClose, kBar } kind = kWord;
  std::string text;  // the word, or what follows a closing bracket (":2", "*4")
  int line = 0;
};

bool isBracket(char c) { return c == '(' || c == ')' || c == '[' || c == ']' || c == '|'; }

// "(c4 e)*2 |" becomes an open group, the words c4 and e, a close with the text "*2", and a bar. A
// word token is never empty, which Sequence::word relies on when it looks at its first character.
std::vector<Token> tokenize(const std::vector<Line>& lines) {
  std::vector<Token> out;
  for (const Line& l : lines) {
    const std::string& s = l.text;
    std::size_t i = 0;
    while (i < s.size()) {
      char c = s[i];
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++i;
        continue;
      }
      Token t;
      t.line = l.number;
      if (c == '(' || c == '[' || c == '|') {
        t.kind = c == '(' ? Token::kOpen : c == '[' ? Token::kChordOpen : Token::kBar;
        ++i;
      } else {
        // Text glued to a closing bracket belongs to the same token. Written apart, as in ") *4",
        // it becomes a word of its own and is refused as a bad note.
        if (c == ')' || c == ']') {
          t.kind = c == ')' ? Token::kClose : Token::kChordClose;
          ++i;
        }
        std::size_t b = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) &&
               !isBracket(s[i])) {
          ++i;
        }
        t.text = s.substr(b, i - b);
      }
      out.push_back(std::move(t));
    }
  }
  return out;
}

// Serves one text: run moves the finished recipe out, and voices, notes and track ends pile up in
// the members while it works.
class Parser {
 public:
  explicit Parser(std::string file) { recipe_.file = std::move(file); }

  Recipe run(std::string_view text);

 private:
  // Callers rely on this not returning. track, for instance, uses its voice iterator right after
  // the check.
  [[noreturn]] void fail(int line, const std::string& msg) const {
    throw RecipeError(recipe_.file + ":" + std::to_string(line) + ": " + msg);
  }

  // Cursor over the words of one "key = value" line.
  class Args {
   public:
    // Keeps a pointer to the parser, so it must not outlive it. Times in beats are converted when
    // they are read, with the tempo of that moment, and not when the cursor is built.
    Args(const Parser& p, int line, std::string key, std::vector<std::string> words)
        : p_(&p), line_(line), key_(std::move(key)), words_(std::move(words)) {}

    bool more() const { return i_ < words_.size(); }
    // Call it only when more() is true.
    const std::string& peek() const { return words_[i_]; }
    // w must be lower case, because only the recipe's word is lowered before the comparison.
    bool take(std::string_view w) {
      if (more() && lower(words_[i_]) == w) {
        ++i_;
        return true;
      }
      return false;
    }
    std::string word(const char* what) {
      if (!more()) p_->fail(line_, "'" + key_ + "' is missing " + what);
      return words_[i_++];
    }
    double number(const char* what, double lo, double hi) {
      std::string w = word(what);
      return check(parseNumber(w, what), what, lo, hi);
    }
    // Seconds; "0.2", "200ms", "0.2s", "1b" / "1 beat", "2 bars".
    double time(const char* what, double lo = 0.0, double hi = 1e6) {
      std::string w = word(what);
      // "200ms" splits into 200 and ms. At tempo 120 with four beats to the bar, "1 bar" gives 0.5
      // * 4 = 2 seconds.
      std::size_t n = numberPrefix(w);
      std::string unit = lower(w.substr(n));
      // A word after a bare number is its unit; "2 weeks" should say so, not "unexpected".
      if (unit.empty() && more() && std::isalpha(static_cast<unsigned char>(peek()[0])) &&
          lower(peek()) != "in") {
        // A following word that starts with a digit is not taken as a unit, so in "env = 0.01 0.1
        // 0.5 0.2" the numbers stay separate values in seconds.
        unit = lower(words_[i_++]);
      }
      double v = parseNumber(w.substr(0, n), what);
      if (unit.empty() || unit == "s") {
      } else if (unit == "ms") {
        v /= 1000.0;
      } else if (unit == "b" || unit == "beat" || unit == "beats") {
        v *= p_->secondsPerBeat();
      } else if (unit == "bar" || unit == "bars") {
        v *= p_->secondsPerBeat() * p_->recipe_.meter;
      } else {
        p_->fail(line_,
                 "unknown time unit '" + unit + "' in " + what + " (use s, ms, beats or bars)");
      }
      return check(v, what, lo, hi);
    }
    // Linear factor, or decibels with a dB suffix ("-6dB", "-6 dB").
    double level(const char* what, double hi = 16.0) {
      std::string w = word(what);
      std::size_t n = numberPrefix(w);
      std::string unit = lower(w.substr(n));
      // The unit may be its own word, and it is consumed only if it is dB; anything else is left
      // for the next reader or for done().
      if (unit.empty() && more() && lower(peek()) == "db") unit = lower(words_[i_++]);
      double v = parseNumber(w.substr(0, n), what);
      if (unit == "db") {
        // -6 dB becomes about 0.501. The range is checked after this, so negative decibels pass
        // while a negative factor is refused.
        v = std::pow(10.0, v / 20.0);
      } else if (!unit.empty()) {
        p_->fail(line_, "bad " + std::string(what) + " '" + w + "' (a factor or dB)");
      }
      return check(v, what, 0.0, hi);
    }
    Sweep sweep(const char* what, double lo, double hi) {
      Sweep s;
      // Without an arrow both ends are equal and the value holds still. "800 -> 200 in 0.3" sets
      // from 800, to 200 and time 0.3.
      s.from = s.to = number(what, lo, hi);
      if (take("->")) s.to = number(what, lo, hi);
      if (take("in")) s.time = time("sweep time", 0.0, 60.0);
      return s;
    }
    // Called after a key has read its values, so that leftover words are an error and not silently
    // dropped.
    void done() const {
      if (more()) p_->fail(line_, "unexpected '" + words_[i_] + "' after '" + key_ + "' value");
    }
    int line() const { return line_; }

   private:
    // Length of the leading sign, digits and dots; the rest of the word is taken as a unit.
    // Exponents are not part of it, so the time "1e3" fails with the unit "e3". A result of 0
    // leaves an empty number, which parseNumber refuses.
    static std::size_t numberPrefix(const std::string& w) {
      std::size_t n = 0;
      if (n < w.size() && (w[n] == '-' || w[n] == '+')) ++n;
      while (n < w.size() && (std::isdigit(static_cast<unsigned char>(w[n])) || w[n] == '.')) ++n;
      return n;
    }
    double parseNumber(const std::string& w, const char* what) const {
      const char* b = w.c_str();
      char* e = nullptr;
      double v = std::strtod(b, &e);
      // strtod stops at the first character it cannot use, so the end pointer must reach the end
      // of the word or "12x" would pass as 12. It also accepts inf and nan, which isfinite turns
      // away.
      if (w.empty() || e != b + w.size() || !std::isfinite(v)) {
        p_->fail(line_, "bad " + std::string(what) + " '" + shown(w) + "' in '" + key_ + "'");
      }
      return v;
    }
    double check(double v, const char* what, double lo, double hi) const {
      if (v < lo - kEps || v > hi + kEps) {
        p_->fail(line_, std::string(what) + " " + fmt(v) + " in '" + key_ + "' is out of range " +
                            fmt(lo) + ".." + fmt(hi));
      }
      // Returned as it is, not clamped, so it may lie outside the range by up to kEps.
      return v;
    }

    const Parser* p_;
    int line_;
    std::string key_;
    std::vector<std::string> words_;
    std::size_t i_ = 0;
  };

  struct Property {
    std::string key;
    Args args;
  };

  std::vector<Property> properties(const Section& s, bool allowNotes, std::vector<Line>* notes);
  void song(const Section& s);
  void voice(const Section& s);
  void track(const Section& s);
  void finish(int lastLine);
  // Changes with recipe_.tempo, so the song section must be read before any beat is converted.
  // Tempo 120 gives 0.5.
  double secondsPerBeat() const { return 60.0 / recipe_.tempo; }
  double swung(double beats) const;

  class Sequence;

  Recipe recipe_;
  // End of each track in seconds, trailing rests included. Rests leave no note, so this cannot be
  // recovered from recipe_.notes.
  std::vector<double> trackEnds_;
};

// A track's notes as written: positions and lengths in beats, before swing and tempo.
class Parser::Sequence {
 public:
  struct Event {
    double start = 0.0, length = 0.0;
    int keyFrom = 0, keyTo = 0;
    // A hit has no written pitch: its keys stay 0, and track uses the voice's hitFreq in their
    // place.
    bool hit = false;
    double velocity = 1.0;
    int line = 0;
  };

  explicit Sequence(const Parser& p) : p_(p) {}

  void parse(const std::vector<Token>& tokens) {
    std::size_t i = 0;
    bool sawBar = false;
    // The tokens of all note lines are read as one stream, so octave and duration carry over line
    // ends, bars and brackets.
    items(tokens, i, nullptr, sawBar);
  }

  std::vector<Event> events;
  double pos = 0.0;

 private:
  // Parses until the end, or until the ')' closing `open`.
  void items(const std::vector<Token>& t, std::size_t& i, const Token* open, bool& sawBar) {
    while (i < t.size()) {
      // i is shared with the nested calls, so after a group this loop goes on behind its closing
      // bracket.
      const Token& tok = t[i++];
      switch (tok.kind) {
        case Token::kWord:
          word(tok);
          break;
        case Token::kBar:
          sawBar = true;
          bar(tok);
          break;
        case Token::kOpen:
          group(t, i, tok, sawBar);
          break;
        case Token::kClose:
          if (!open) p_.fail(tok.line, "')' without a matching '('");
          // Leaves the count in repeat_, which group reads as soon as items returns.
          closeGroup(tok, *open);
          return;
        case Token::kChordOpen:
          chord(t, i, tok);
          break;
        case Token::kChordClose:
          p_.fail(tok.line, "']' without a matching '['");
      }
    }
    if (open) p_.fail(open->line, "'(' is never closed");
  }

  void group(const std::vector<Token>& t, std::size_t& i, const Token& open, bool& outerBar) {
    // The contents are parsed once and then copied. "(c4:4 d)*3" at beat 4 writes notes at 4 and
    // 5, has a length of 2, adds copies at 6, 7, 8 and 9, and leaves pos at 10. An inner group is
    // already expanded by then, so its copies are repeated too.
    std::size_t first = events.size();
    double from = pos;
    bool sawBar = false;
    items(t, i, &open, sawBar);
    // An enclosing group must know about bar lines inside this one, as its own repeats move them
    // as well.
    outerBar = outerBar || sawBar;
    double len = pos - from;
    std::size_t last = events.size();
    // Bar lines were checked during the first pass only. They hold for the repeats only if the
    // group spans whole bars.
    if (sawBar && repeat_ > 1 && !onBar(len)) {
      p_.fail(open.line,
              "repeated group has bar lines but is " + fmt(len) + " beats long, not whole bars");
    }
    // Checked before copying, so nested repeats cannot fill memory. The first test keeps the
    // subtraction in the second from wrapping below zero: 60,000 notes played twice need 60,000
    // more, but only 40,000 are left.
    if (events.size() > kMaxNotes ||
        (last - first) * static_cast<std::size_t>(repeat_ - 1) > kMaxNotes - events.size()) {
      p_.fail(open.line,
              "repeats make more than " + std::to_string(kMaxNotes) + " notes in one track");
    }
    for (int k = 1; k < repeat_; ++k) {
      for (std::size_t e = first; e < last; ++e) {
        // Copied to a local first, since push_back may move the vector's storage.
        Event copy = events[e];
        copy.start += k * len;
        events.push_back(copy);
      }
    }
    // The first pass has already moved pos by one length.
    pos += (repeat_ - 1) * len;
    repeat_ = 1;
  }

  void closeGroup(const Token& close, const Token& open) {
    const std::string& s = close.text;
    repeat_ = 1;
    if (s.empty()) return;
    char* end = nullptr;
    long n = s[0] == '*' ? std::strtol(s.c_str() + 1, &end, 10) : 0;
    // The order of the tests matters: end is still null when the text does not start with '*', and
    // the first test keeps it from being dereferenced.
    if (s[0] != '*' || s.size() < 2 || *end != '\0' || n < 1 || n > 999) {
      p_.fail(close.line, "bad repeat ')" + s + "' for the group opened on line " +
                              std::to_string(open.line) + " (write )*N)");
    }
    repeat_ = static_cast<int>(n);
  }

  void chord(const std::vector<Token>& t, std::size_t& i, const Token& open) {
    std::vector<int> keys;
    while (i < t.size() && t[i].kind == Token::kWord) {
      const std::string& w = t[i].text;
      std::size_t at = 0;
      int key = 0;
      // The octave carries from note to note, so [c4 e g] is 60, 64, 67, and a later note without
      // an octave takes it over too.
      if (!parsePitch(w, at, octave_, key) || at != w.size()) {
        p_.fail(t[i].line, "bad chord note '" + w + "' (chords hold plain notes like c4 e g)");
      }
      keys.push_back(key);
      ++i;
    }
    if (i >= t.size() || t[i].kind != Token::kChordClose) p_.fail(open.line, "'[' is never closed");
    if (keys.empty()) p_.fail(open.line, "empty chord '[]'");
    const Token& close = t[i++];
    std::size_t at = 0;
    // Must run before the notes are stored, because a ":2" after the bracket changes dur_, which
    // they use.
    double velocity = suffix(close.text, at, close.line, "]" + close.text, true);
    for (int key : keys) events.push_back({pos, dur_, key, key, false, velocity, close.line});
    // Advances once for the whole chord, whose notes share start and length.
    pos += dur_;
  }

  void word(const Token& tok) {
    const std::string& w = tok.text;
    std::size_t i = 0;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(w[0])));
    // Neither r nor x is a pitch letter, so these cannot hide a note.
    bool rest = c == 'r', hit = c == 'x';
    int from = 0, to = 0;
    if (rest || hit) {
      i = 1;
    } else {
      if (!parsePitch(w, i, octave_, from)) {
        p_.fail(tok.line,
                "bad note '" + w + "' (expected a note like c4, f#3 or eb5, a rest r or a hit x)");
      }
      to = from;
      // The comma steps over '>' before the target is read. "c4>g" slides from key 60 to 67, the
      // target taking over octave 4.
      if (i < w.size() && w[i] == '>' && (++i, !parsePitch(w, i, octave_, to))) {
        p_.fail(tok.line, "bad slide target in '" + w + "'");
      }
    }
    // Called before dur_ is used, since it may set it. In "c4:8 r e" the three words start at
    // beats 0, 0.5 and 1, each half a beat long. Rests take a duration but no accent.
    double velocity = suffix(w, i, tok.line, w, !rest);
    if (!rest) events.push_back({pos, dur_, from, to, hit, velocity, tok.line});
    pos += dur_;
  }

  // ":dur" then an optional accent '!' or soft '?'; must consume the rest of `w`.
  double suffix(const std::string& w, std::size_t& i, int line, const std::string& shown,
                bool accents) {
    // The duration stays in force for the following notes until another is written.
    if (i < w.size() && w[i] == ':') dur_ = duration(w, i, line, shown);
    double velocity = 1.0;
    if (accents && i < w.size() && (w[i] == '!' || w[i] == '?')) {
      velocity = w[i] == '!' ? 1.3 : 0.5;
      ++i;
    }
    if (i != w.size()) {
      p_.fail(line, "unexpected '" + w.substr(i) + "' in '" + shown + "'");
    }
    return velocity;
  }

  // Note values 1 2 4 8 16 32 64 with '.' (dotted) or 't' (triplet), or seconds ("0.3s"),
  // joined with '+' for ties: ":2+8".
  double duration(const std::string& w, std::size_t& i, int line, const std::string& shown) {
    ++i;  // ':'
    // A quarter note is one beat, whatever the meter: ":2+8" is 2 + 0.5 = 2.5 beats, ":4." is 1.5
    // and ":8t" is a third.
    double beats = 0.0;
    for (;;) {
      std::size_t b = i;
      while (i < w.size() && (std::isdigit(static_cast<unsigned char>(w[i])) || w[i] == '.')) ++i;
      std::string num = w.substr(b, i - b);
      if (i < w.size() && w[i] == 's') {
        ++i;
        char* end = nullptr;
        double sec = std::strtod(num.c_str(), &end);
        if (num.empty() || *end != '\0' || !(sec > 0 && sec <= kMaxSeconds)) {
          p_.fail(line, "bad duration '" + lg::sfx::shown(num) + "s' in '" + lg::sfx::shown(shown) +
                            "' (seconds above 0, at most " + fmt(kMaxSeconds) + ")");
        }
        // Turned into beats so that it adds up with the note values; track multiplies by the same
        // factor again.
        beats += sec / p_.secondsPerBeat();
      } else {
        // The scan above took the dot as part of the number, so it is removed here before the
        // lookup.
        bool dotted = !num.empty() && num.back() == '.';
        if (dotted) num.pop_back();
        static const std::set<std::string> kValues{"1", "2", "4", "8", "16", "32", "64"};
        if (!kValues.count(num)) {
          p_.fail(line, "bad duration in '" + shown +
                            "' (use 1 2 4 8 16 32 64, with . or t, or seconds like 0.3s)");
        }
        double d = 4.0 / std::stod(num);
        if (dotted) d *= 1.5;
        if (i < w.size() && w[i] == 't') {
          d *= 2.0 / 3.0;
          ++i;
        }
        beats += d;
      }
      if (i < w.size() && w[i] == '+') {
        ++i;
        continue;
      }
      return beats;
    }
  }

  bool onBar(double beats) const {
    double m = p_.recipe_.meter;
    double r = std::fmod(beats, m);
    // Sums of triplets may end slightly under or over a bar, so the remainder can lie near 0 or
    // near m; both count as on the line.
    return r < 1e-6 || m - r < 1e-6;
  }

  void bar(const Token& tok) {
    if (!tok.text.empty()) p_.fail(tok.line, "unexpected '" + tok.text + "' after '|'");
    // A bar line takes no time and is only a check. It counts from the start of the track, so an
    // incomplete first bar has to be filled with rests.
    if (onBar(pos)) return;
    double m = p_.recipe_.meter;
    // At beat 5.5 with four beats to the bar this is bar 2, and the message says 1.5 beats into
    // it.
    int number = static_cast<int>(std::floor(pos / m)) + 1;
    p_.fail(tok.line, "bar line falls " + fmt(pos - (number - 1) * m) + " beats into bar " +
                          std::to_string(number) + " (bars are " + fmt(m) + " beats)");
  }

  const Parser& p_;
  int octave_ = 4;
  double dur_ = 1.0;  // a quarter note until one is written
  int repeat_ = 1;
};

// Swing delays every off-beat eighth: `swing` is the share of the beat the first eighth gets.
double Parser::swung(double beats) const {
  // The small offset keeps a position just under a whole beat, left by rounding, from counting as
  // the end of the beat before. f may then be slightly negative, hence the max.
  double whole = std::floor(beats + 1e-9);
  double f = std::max(0.0, beats - whole);
  double s = recipe_.swing;
  // Stretches the first half of the beat to s and squeezes the second into the rest. With s =
  // 0.66, beat 1.5 moves to 1.66, 1.25 to 1.33 and 1.75 to 1.83. Whole beats do not move, and s =
  // 0.5 changes nothing.
  double g = f < 0.5 ? f * (s / 0.5) : s + (f - 0.5) * ((1.0 - s) / 0.5);
  return whole + g;
}

void Parser::track(const Section& s) {
  auto it = std::find_if(recipe_.voices.begin(), recipe_.voices.end(),
                         [&](const Voice& v) { return v.name == s.name; });
  if (it == recipe_.voices.end()) fail(s.line, "track plays unknown voice '" + s.name + "'");
  const Voice& voice = *it;
  std::vector<Line> noteLines;
  double volume = 1.0, start = 0.0;
  int transpose = 0;
  for (Property& p : properties(s, true, &noteLines)) {
    Args& a = p.args;
    if (p.key == "volume") {
      volume = a.level("volume");
    } else if (p.key == "transpose") {
      double t = a.number("transpose", -48, 48);
      if (t != std::floor(t)) fail(a.line(), "transpose must be whole semitones");
      transpose = static_cast<int>(t);
    } else if (p.key == "start") {
      start = a.time("start", 0, 600);
    } else {
      fail(a.line(), "unknown track key '" + p.key + "' (volume, transpose, start)");
    }
    a.done();
  }
  Sequence seq(*this);
  // Notes are parsed after the settings, so volume, transpose and start apply to the whole track
  // wherever they stand in the section.
  seq.parse(tokenize(noteLines));
  double spb = secondsPerBeat();
  for (const Sequence::Event& e : seq.events) {
    Note n;
    n.voice = static_cast<int>(it - recipe_.voices.begin());
    n.start = start + swung(e.start) * spb;
    // Taken from the swung end and not from the plain length, so a note ends where the next
    // begins. At tempo 120 with swing 0.66 two eighths last 0.33 s and 0.17 s.
    n.gate = start + swung(e.start + e.length) * spb - n.start;
    // Applies to hits as well as pitched notes; 12 semitones double the frequency.
    double shift = std::pow(2.0, transpose / 12.0);
    n.freqFrom = (e.hit ? voice.hitFreq : keyFrequency(e.keyFrom)) * shift;
    n.freqTo = (e.hit ? voice.hitFreq : keyFrequency(e.keyTo)) * shift;
    n.velocity = e.velocity * volume;
    n.line = e.line;
    recipe_.notes.push_back(n);
  }
  // seq.pos counts rests too, so silence at the end of a track lengthens the sound.
  trackEnds_.push_back(start + swung(seq.pos) * spb);
}

// How long an echo stays audible: until it has fallen by 60 dB.
double echoTail(const Voice& v) {
  if (v.echoTime <= 0 || v.echoMix <= 0) return 0.0;
  // Feedback 0.5 needs 10 repeats to fall below 0.001, so an echo time of 0.2 s rings for 2 s.
  // Without feedback there is one repeat. The voice parser limits feedback to 0.95, so the divisor
  // does not become zero.
  double repeats = v.echoFeedback > 0 ? std::ceil(std::log(0.001) / std::log(v.echoFeedback)) : 1;
  return std::min(v.echoTime * repeats, 4.0);
}

void Parser::finish(int lastLine) {
  if (trackEnds_.empty()) fail(lastLine, "recipe has no [track VOICE] sections");
  // Done before the early return below, so it also holds for recipes that state their length.
  for (const Note& n : recipe_.notes) {
    if (n.gate > kMaxSeconds) {
      fail(n.line, "a note lasts " + fmt(n.gate) + " s, past the " + fmt(kMaxSeconds) +
                       " s a sound may last");
    }
  }
  // A stated length wins. Notes may ring beyond it, but one that starts at or after the end would
  // not be heard and is an error.
  if (recipe_.length > 0) {
    for (const Note& n : recipe_.notes) {
      if (n.start > recipe_.length - 1e-6) {
        fail(n.line, "note starts at " + fmt(n.start) + " s, after the sound ends at " +
                         fmt(recipe_.length) + " s");
      }
    }
    return;
  }
  double end = *std::max_element(trackEnds_.begin(), trackEnds_.end());
  // A loop ends where its longest track does. Release and echo tails are left out, as they would
  // push the repeat past the written music.
  if (!recipe_.loop) {
    for (const Note& n : recipe_.notes) {
      const Voice& v = recipe_.voices[static_cast<std::size_t>(n.voice)];
      end = std::max(end, n.start + n.gate + v.release + echoTail(v));
    }
  }
  // Happens when the tracks hold settings but no notes or rests and start at 0.
  if (end <= 0) fail(lastLine, "recipe is empty: its tracks hold no notes or rests");
  if (end > kMaxSeconds) {
    // Name the note that rings longest, else the tracks run long with rests.
    int line = lastLine;
    double latest = 0;
    for (const Note& n : recipe_.notes) {
      if (n.start + n.gate > latest) {
        latest = n.start + n.gate;
        line = n.line;
      }
    }
    fail(line, "the sound would last " + fmt(end) + " s, past the " + fmt(kMaxSeconds) +
                   " s a sound may last");
  }
  recipe_.length = end;
}

Recipe Parser::run(std::string_view text) {
  std::vector<Section> sections;
  int number = 0;
  std::size_t at = 0;
  // The <= lets the last line through when it has no newline. Without a newline ahead, at moves
  // past the end and the loop stops.
  while (at <= text.size()) {
    std::size_t nl = text.find('\n', at);
    std::string_view raw = text.substr(at, nl == std::string_view::npos ? nl : nl - at);
    at = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++number;
    std::string l = trim(stripComment(raw));
    if (l.empty()) continue;
    if (l.front() == '[' && l.back() == ']') {
      std::vector<std::string> words = splitWords(l.substr(1, l.size() - 2));
      std::string kind = words.empty() ? "" : lower(words[0]);
      // A line holding a single chord, such as "[c4 e g]", has the same outer brackets. A header
      // is told apart by a first word of three or more letters, so a misspelt "[voce pad]" is
      // reported as a bad section and not as a chord.
      bool header = kind.size() >= 3 && std::all_of(kind.begin(), kind.end(), [](char c) {
                      return std::isalpha(static_cast<unsigned char>(c));
                    });
      if (header) {
        Section s;
        s.line = number;
        if (kind == "song" && words.size() == 1) {
          s.kind = SectionKind::kSong;
        } else if ((kind == "voice" || kind == "track") && words.size() == 2 && isName(words[1])) {
          s.kind = kind == "voice" ? SectionKind::kVoice : SectionKind::kTrack;
          s.name = words[1];
        } else {
          fail(number, "bad section " + l + " (expected [song], [voice NAME] or [track VOICE])");
        }
        sections.push_back(std::move(s));
        continue;
      }
    }
    if (sections.empty()) {
      fail(number, "'" + l + "' comes before any [song], [voice] or [track] section");
    }
    sections.back().body.push_back({number, l});
  }
  int lastLine = std::max(1, number - (text.empty() || text.back() == '\n' ? 1 : 0));

  const Section* songSection = nullptr;
  for (const Section& s : sections) {
    if (s.kind != SectionKind::kSong) continue;
    if (songSection) {
      fail(s.line, "second [song] section (the first is on line " +
                       std::to_string(songSection->line) + ")");
    }
    // The pointer stays valid because sections no longer grows.
    songSection = &s;
    song(s);
  }
  // All voices come before the first track, so a track may stand above the voice it plays.
  for (const Section& s : sections) {
    if (s.kind != SectionKind::kVoice) continue;
    for (const Voice& v : recipe_.voices) {
      if (v.name == s.name) {
        fail(s.line, "voice '" + s.name + "' is already defined on line " + std::to_string(v.line));
      }
    }
    voice(s);
  }
  for (const Section& s : sections) {
    if (s.kind == SectionKind::kTrack) track(s);
  }
  finish(lastLine);
  return std::move(recipe_);
}

std::vector<Parser::Property> Parser::properties(const Section& s, bool allowNotes,
                                                 std::vector<Line>* notes) {
  std::vector<Property> out;
  std::set<std::string> seen;
  for (const Line& l : s.body) {
    // An '=' anywhere makes a line a setting; in a track, lines without one are notes, kept in
    // their order.
    std::size_t eq = l.text.find('=');
    if (eq == std::string::npos) {
      if (allowNotes) {
        notes->push_back(l);
        continue;
      }
      fail(l.number, "expected 'key = value', got '" + l.text + "'");
    }
    std::string key = lower(trim(std::string_view(l.text).substr(0, eq)));
    if (!isName(key)) fail(l.number, "bad key '" + key + "'");
    if (!seen.insert(key).second) fail(l.number, "'" + key + "' is set twice in this section");
    // The values are only split into words here, not converted, which lets song change the order
    // before beats are read.
    out.push_back({key, Args(*this, l.number, key, splitWords(l.text.substr(eq + 1)))});
  }
  return out;
}

void Parser::song(const Section& s) {
  std::vector<Property> props = properties(s, false, nullptr);
  // Tempo and meter first: lengths in beats or bars depend on them.
  std::stable_partition(props.begin(), props.end(),
                        [](const Property& p) { return p.key == "tempo" || p.key == "meter"; });
  for (Property& p : props) {
    Args& a = p.args;
    if (p.key == "rate") {
      double r = a.number("sample rate", 0, 1e6);
      if (r != 22050 && r != 44100) fail(a.line(), "rate must be 22050 or 44100");
      recipe_.rate = static_cast<int>(r);
    } else if (p.key == "tempo") {
      recipe_.tempo = a.number("tempo", 20, 400);
    } else if (p.key == "meter") {
      double m = a.number("beats per bar", 1, 16);
      if (m != std::floor(m)) fail(a.line(), "meter must be a whole number of beats");
      recipe_.meter = static_cast<int>(m);
    } else if (p.key == "length") {
      recipe_.length = a.time("length", 0.001, 600);
    } else if (p.key == "loop") {
      std::string w = lower(a.word("yes or no"));
      if (w == "yes" || w == "on" || w == "true") {
        recipe_.loop = true;
      } else if (w == "no" || w == "off" || w == "false") {
        recipe_.loop = false;
      } else {
        fail(a.line(), "loop must be yes or no, got '" + w + "'");
      }
    } else if (p.key == "gain") {
      recipe_.gain = a.level("gain");
    } else if (p.key == "peak") {
      recipe_.peak = a.level("peak", 1.0);
      // level accepts a plain 0, but a value of 0 or less reads as "not set" in the check at the
      // end of this method.
      if (recipe_.peak <= 0) fail(a.line(), "peak must be above silence");
    } else if (p.key == "loudness") {
      recipe_.loudness = a.level("loudness", 1.0);
      if (recipe_.loudness <= 0) fail(a.line(), "loudness must be above silence");
    } else if (p.key == "seed") {
      // The upper limit is the largest 32-bit unsigned value, so the cast below cannot overflow.
      double v = a.number("seed", 0, 4294967295.0);
      if (v != std::floor(v)) fail(a.line(), "seed must be a whole number");
      recipe_.seed = static_cast<std::uint32_t>(v);
    } else if (p.key == "swing") {
      recipe_.swing = a.number("swing", 0.5, 0.75);
    } else {
      fail(a.line(), "unknown song key '" + p.key +
                         "' (rate, tempo, meter, length, loop, gain, peak, loudness, seed, swing)");
    }
    a.done();
  }
  if (recipe_.peak > 0 && recipe_.loudness > 0) {
    fail(s.line, "set peak or loudness, not both: either one decides the level");
  }
}

void Parser::voice(const Section& s) {
  Voice v;
  v.name = s.name;
  v.line = s.line;
  for (Property& p : properties(s, false, nullptr)) {
    Args& a = p.args;
    if (p.key == "wave") {
      std::string w = lower(a.word("a wave name"));
      if (w == "sine") {
        v.wave = Wave::kSine;
      } else if (w == "triangle") {
        v.wave = Wave::kTriangle;
      } else if (w == "saw") {
        v.wave = Wave::kSaw;
      } else if (w == "square") {
        v.wave = Wave::kSquare;
        if (a.more()) v.duty = a.number("duty", 0.05, 0.95);
      } else if (w == "noise") {
        v.wave = Wave::kNoise;
      } else if (w == "crunch") {
        v.wave = Wave::kCrunch;
      } else {
        fail(a.line(), "unknown wave '" + w + "' (sine, triangle, saw, square, noise, crunch)");
      }
    } else if (p.key == "partials") {
      v.partials.clear();
      while (a.more()) {
        std::string w = a.word("partial");
        std::size_t colon = w.find(':');
        // Each word gets a cursor of its own, so ranges and messages work as for other values.
        // "2:0.5" is ratio 2 at level 0.5. Only the first colon splits, so "2:0.5:3" fails on the
        // number "0.5:3".
        Args one(*this, a.line(), p.key,
                 colon == std::string::npos
                     ? std::vector<std::string>{w}
                     : std::vector<std::string>{w.substr(0, colon), w.substr(colon + 1)});
        Partial part;
        part.ratio = one.number("partial ratio", 0.01, 64);
        if (one.more()) part.amp = one.number("partial level", 0, 16);
        v.partials.push_back(part);
      }
      if (v.partials.empty()) fail(a.line(), "'partials' needs at least one ratio");
    } else if (p.key == "noise") {
      v.noiseMix = a.number("noise mix", 0, 1);
    } else if (p.key == "env") {
      v.attack = a.time("attack", 0, 60);
      v.decay = a.time("decay", 0, 60);
      // Sustain is a level between 0 and 1, unlike the three times around it, and takes no unit.
      v.sustain = a.number("sustain level", 0, 1);
      v.release = a.time("release", 0, 60);
      // Instant edges click; a millisecond or two is inaudible as a fade.
      v.attack = std::max(v.attack, 0.001);
      v.release = std::max(v.release, 0.003);
    } else if (p.key == "bend") {
      v.bend = a.sweep("bend in semitones", -60, 60);
    } else if (p.key == "vibrato") {
      v.vibratoRate = a.number("vibrato rate", 0, 100);
      v.vibratoDepth = a.number("vibrato depth", 0, 24);
      if (a.more()) v.vibratoDelay = a.time("vibrato delay", 0, 60);
    } else if (p.key == "tremolo") {
      v.tremoloRate = a.number("tremolo rate", 0, 100);
      v.tremoloDepth = a.number("tremolo depth", 0, 1);
    } else if (p.key == "lowpass") {
      v.hasLowpass = true;
      v.lowpass = a.sweep("cutoff", 10, 20000);
    } else if (p.key == "resonance") {
      v.resonance = a.number("resonance", 0, 0.95);
    } else if (p.key == "highpass") {
      v.hasHighpass = true;
      v.highpass = a.sweep("cutoff", 10, 20000);
    } else if (p.key == "formants") {
      // Reads up to the arrow or "in", because the number of formants is not fixed.
      while (a.more() && a.peek() != "->" && lower(a.peek()) != "in") {
        v.formantsFrom.push_back(a.number("formant", 50, 10000));
      }
      if (a.take("->")) {
        while (a.more() && lower(a.peek()) != "in") {
          v.formantsTo.push_back(a.number("formant", 50, 10000));
        }
        // Start and target formants are matched by position, so both lists need the same length.
        if (v.formantsTo.size() != v.formantsFrom.size()) {
          fail(a.line(), "'formants' sweeps " + std::to_string(v.formantsFrom.size()) +
                             " formants into " + std::to_string(v.formantsTo.size()));
        }
      } else {
        // Without an arrow the formants stay where they start.
        v.formantsTo = v.formantsFrom;
      }
      if (a.take("in")) v.formantTime = a.time("sweep time", 0, 60);
      // The target list has been matched or copied by now, so checking the first list covers both.
      if (v.formantsFrom.empty() || v.formantsFrom.size() > 5) {
        fail(a.line(), "'formants' takes one to five frequencies");
      }
    } else if (p.key == "drive") {
      v.drive = a.number("drive", 0, 20);
    } else if (p.key == "echo") {
      v.echoTime = a.time("echo time", 0.001, 4);
      v.echoFeedback = a.number("echo feedback", 0, 0.95);
      v.echoMix = a.number("echo mix", 0, 1);
    } else if (p.key == "volume") {
      v.volume = a.level("volume");
    } else if (p.key == "note") {
      std::string w = a.word("a note");
      std::size_t i = 0;
      // Starts afresh at 4; the octave of a voice's note is not carried to or from the tracks.
      int octave = 4;
      int key = 0;
      if (!parsePitch(w, i, octave, key) || i != w.size()) {
        fail(a.line(), "bad note '" + w + "' in 'note'");
      }
      v.hitFreq = keyFrequency(key);
    } else {
      fail(a.line(), "unknown voice key '" + p.key +
                         "' (wave, partials, noise, env, bend, vibrato, tremolo, lowpass, "
                         "resonance, highpass, formants, drive, echo, volume, note)");
    }
    a.done();
  }
  // Stored only once all its keys are read. Its index in this vector is what notes refer to.
  recipe_.voices.push_back(std::move(v));
}

}  // namespace

Recipe parseRecipe(std::string_view text, const std::string& file) {
  return Parser(file).run(text);
}

Recipe loadRecipe(const std::filesystem::path& path) {
  std::error_code ec;
  // The size is tested before reading, so a huge file is not loaded. If it cannot be found out, as
  // for a missing file, ec is set and the later checks give the reason.
  if (const std::uintmax_t size = std::filesystem::file_size(path, ec);
      !ec && size > kMaxRecipeBytes) {
    throw RecipeError(path.string() + ": " + std::to_string(size) + " bytes, over the 1 MB a " +
                      "recipe may hold");
  }
  // Some platforms let a stream open a folder and then read nothing, which would look like an
  // empty recipe.
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
    throw RecipeError(path.string() + ": not a file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecipeError(path.string() + ": cannot read recipe");
  std::ostringstream text;
  text << in.rdbuf();
  return parseRecipe(text.str(), path.string());
}

}  // namespace lg::sfx
