/*
 * Turns the command line into an Options value or throws an OptionError that names the offending
 * option. ParseOptions reads the arguments left to right, passing numbers to the small parsers
 * above it, which reject trailing text and values out of range. Rules that involve two options are
 * checked after the loop, so the order on the command line does not matter to them. The dump times
 * leave here sorted, as the headless run relies on that.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/core/parse_number.h"

namespace app {

namespace {

constexpr double kMinStep = 1e-4;

// `what` is a time: "1e308 s", "1000000000 steps of 0.0166667 s".
OptionError PastADay(const std::string& opt, const std::string& what) {
  return OptionError(opt + ": " + what + " is past a simulated day (" +
                     std::to_string(static_cast<int>(kMaxRunSeconds)) + " s)");
}

double ParseSeconds(const std::string& opt, const std::string& v) {
  double out = 0;
  if (!lg::ParseNumber(v, out) || out < 0) {
    throw OptionError(opt + ": expected seconds (a number >= 0), got `" + v + "`");
  }
  if (out > kMaxRunSeconds) throw PastADay(opt, v + " s");
  return out;
}

// from_chars must consume the whole text, so "12x" fails, and a number too large for Int fails
// through ec. "-1" is refused either way: an unsigned Int does not accept the minus sign, and a
// signed one is caught by the test below zero.
template <class Int>
Int ParseInt(const std::string& opt, const std::string& v) {
  Int out = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || end != v.data() + v.size() || out < 0) {
    throw OptionError(opt + ": expected a whole number >= 0, got `" + v + "`");
  }
  return out;
}

// A step of the fixed clock: seconds as a number or a fraction ("1/60"). Steps below a
// ten-thousandth of a second vanish against the clock's running time, so the game would stand
// still while the run goes on.
double ParseStep(const std::string& v) {
  // Builds the error without throwing it, so that both the number parser and the range check can
  // throw the same message.
  auto bad = [&]() -> OptionError {
    return OptionError("--dt: expected a step of 0.0001 to 1 seconds such as 0.02 or 1/60, got `" +
                       v + "`");
  };
  auto number = [&](std::string_view s) {
    double out = 0;
    if (!lg::ParseNumber(s, out)) throw bad();
    return out;
  };
  std::string_view text = v;
  size_t slash = text.find('/');
  // "1/60" splits into 1 and 60 and gives about 0.0166667; text without a slash is taken as one
  // number.
  double step = slash == std::string_view::npos
                    ? number(text)
                    : number(text.substr(0, slash)) / number(text.substr(slash + 1));
  // Written as a negated range so that NaN is refused too: 0/0 makes both comparisons false. A
  // division of 1 by 0 gives infinity and fails the upper bound.
  if (!(step >= kMinStep && step <= 1)) throw bad();
  return step;
}

std::string FormatStep(double dt) {
  char buf[32];
  // %g keeps six significant digits, so 1/60 appears as 0.0166667; this text is for messages only.
  std::snprintf(buf, sizeof buf, "%g", dt);
  return buf;
}

}  // namespace

const char* Usage() {
  return "usage: lawnguard [OPTION]...   (a window, or --headless for scripted runs)\n"
         "  --headless               run without a window, in fixed steps, and exit\n"
         "  --assets DIR             lay an asset folder over the game's (repeatable; later wins)\n"
         "  --scene NAME|FILE        start in this scene, not the first of the build list\n"
         "  --seed N                 seed the random generator\n"
         "  --dt SECONDS             fixed step, a number or a fraction (default 1/60)\n"
         "  --frames N               headless: run N steps\n"
         "  --until SECONDS          headless: run until this unscaled time\n"
         "  --input FILE             an input script of TIME ACTION ARGS lines\n"
         "  --store FILE             the save file (headless default: none, memory only)\n"
         "  --host-sim               a desktop stand-in for the host app's calls and ads\n"
         "  --autoplay               a scripted player plays the stage to its end (a window\n"
         "                           fast-forwards it: 4 steps a drawn frame)\n"
         "  --trace FILE             headless: the stage's course, a JSON line every 0.5 s\n"
         "  --dump FILE              write the game state as JSON at the end (a window too)\n"
         "  --dump-at SECONDS        headless: dump at this time instead (repeatable)\n"
         "  --screenshot FILE.png    headless: save the frame as PNG at the end\n"
         "  --screenshot-at SECONDS  headless: take the screenshot at this time instead\n"
         "  --size WxH               screen size in pixels\n"
         "  --help, -h               this list\n";
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps i past the value, so the loop does not see it as an option. The next argument is taken
    // whatever it looks like: `--input --headless` names a file "--headless" and leaves headless
    // unset.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw OptionError(a + ": missing value");
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad option later on the line is reported in place of the
      // help text.
      o.help = true;
    } else if (a == "--host-sim") {
      o.hostSim = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--assets") {
      o.assets.push_back(value());
    } else if (a == "--scene") {
      o.scene = value();
    } else if (a == "--seed") {
      o.seed = ParseInt<uint64_t>(a, value());
    } else if (a == "--dt") {
      o.dt = ParseStep(value());
    } else if (a == "--frames") {
      // Kept as an optional, because 0 is a valid count: the headless run then takes no step at
      // all, whereas an absent value leaves the end to other options.
      o.frames = ParseInt<int64_t>(a, value());
    } else if (a == "--until") {
      o.until = ParseSeconds(a, value());
    } else if (a == "--input") {
      o.input = value();
    } else if (a == "--store") {
      o.store = value();
    } else if (a == "--trace") {
      o.trace = value();
    } else if (a == "--dump") {
      o.dump = value();
    } else if (a == "--dump-at") {
      // Repeats add up here and for --assets, while for the other options with a value the last
      // one wins.
      o.dumpAt.push_back(ParseSeconds(a, value()));
    } else if (a == "--screenshot") {
      o.screenshot = value();
    } else if (a == "--screenshot-at") {
      o.screenshotAt = ParseSeconds(a, value());
    } else if (a == "--size") {
      const std::string& v = value();
      size_t x = v.find('x');
      int w = 0, h = 0;
      bool ok = x != std::string::npos;
      if (ok) {
        // Each number must end exactly where its part does. "800x600" passes; "800x600x2" stops at
        // the second x, short of the end, and "x600" has no digits for the width.
        auto r1 = std::from_chars(v.data(), v.data() + x, w);
        auto r2 = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
        ok = r1.ec == std::errc() && r1.ptr == v.data() + x && r2.ec == std::errc() &&
             r2.ptr == v.data() + v.size() && w > 0 && h > 0;
      }
      if (!ok) throw OptionError("--size: expected WIDTHxHEIGHT in pixels, got `" + v + "`");
      if (w > kMaxScreenSide || h > kMaxScreenSide) {
        throw OptionError("--size: " + v + " is larger than " + std::to_string(kMaxScreenSide) +
                          " pixels on a side");
      }
      o.width = w;
      o.height = h;
    } else {
      throw OptionError("unknown option `" + a + "`");
    }
  }
  if (o.frames && o.until) throw OptionError("--frames and --until exclude each other");
  // Checked after the loop because --dt may follow --frames. The product is taken in double, where
  // a huge count cannot overflow: 1000000000 steps of 1/60 s come to about 16.7 million seconds
  // and are refused.
  if (o.frames && static_cast<double>(*o.frames) * o.dt > kMaxRunSeconds) {
    throw PastADay("--frames", std::to_string(*o.frames) + " steps of " + FormatStep(o.dt) + " s");
  }
  if (!o.trace.empty() && !o.headless) throw OptionError("--trace needs --headless");
  if (!o.dumpAt.empty() && o.dump.empty()) throw OptionError("--dump-at needs --dump FILE");
  if (!o.dumpAt.empty() && !o.headless) {
    throw OptionError("--dump-at needs --headless (a window dumps once, at its end)");
  }
  if (o.screenshotAt && o.screenshot.empty()) {
    throw OptionError("--screenshot-at needs --screenshot FILE.png");
  }
  // The headless run steps through these times with one index and takes the last entry as the
  // latest, so they must ascend however they were given.
  std::sort(o.dumpAt.begin(), o.dumpAt.end());
  return o;
}

}  // namespace app
