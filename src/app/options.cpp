#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace app {

namespace {

double ParseSeconds(const std::string& opt, const std::string& v) {
  double out = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out) || out < 0) {
    throw OptionError(opt + ": expected seconds (a number >= 0), got `" + v + "`");
  }
  return out;
}

template <class Int>
Int ParseInt(const std::string& opt, const std::string& v) {
  Int out = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || end != v.data() + v.size() || out < 0) {
    throw OptionError(opt + ": expected a whole number >= 0, got `" + v + "`");
  }
  return out;
}

}  // namespace

const char* Usage() {
  return "usage: lawnguard [--headless] [--assets DIR]... [--scene NAME|FILE] [--seed N]\n"
         "                 [--dt SECONDS] [--frames N | --until SECONDS] [--input FILE]\n"
         "                 [--store FILE] [--host-sim] [--dump FILE] [--dump-at SECONDS]...\n"
         "                 [--screenshot FILE.png --screenshot-at SECONDS] [--size WxH]\n";
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw OptionError(a + ": missing value");
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--host-sim") {
      o.hostSim = true;
    } else if (a == "--assets") {
      o.assets.push_back(value());
    } else if (a == "--scene") {
      o.scene = value();
    } else if (a == "--seed") {
      o.seed = ParseInt<uint64_t>(a, value());
    } else if (a == "--dt") {
      o.dt = ParseSeconds(a, value());
      if (o.dt <= 0 || o.dt > 1) throw OptionError("--dt: expected a step in (0, 1] seconds");
    } else if (a == "--frames") {
      o.frames = ParseInt<int64_t>(a, value());
    } else if (a == "--until") {
      o.until = ParseSeconds(a, value());
    } else if (a == "--input") {
      o.input = value();
    } else if (a == "--store") {
      o.store = value();
    } else if (a == "--dump") {
      o.dump = value();
    } else if (a == "--dump-at") {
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
        auto r1 = std::from_chars(v.data(), v.data() + x, w);
        auto r2 = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
        ok = r1.ec == std::errc() && r1.ptr == v.data() + x && r2.ec == std::errc() &&
             r2.ptr == v.data() + v.size() && w > 0 && h > 0;
      }
      if (!ok) throw OptionError("--size: expected WIDTHxHEIGHT in pixels, got `" + v + "`");
      o.width = w;
      o.height = h;
    } else {
      throw OptionError("unknown option `" + a + "`");
    }
  }
  if (o.frames && o.until) throw OptionError("--frames and --until exclude each other");
  if (!o.dumpAt.empty() && o.dump.empty()) throw OptionError("--dump-at needs --dump FILE");
  if (o.screenshotAt && o.screenshot.empty()) {
    throw OptionError("--screenshot-at needs --screenshot FILE.png");
  }
  std::sort(o.dumpAt.begin(), o.dumpAt.end());
  return o;
}

}  // namespace app
