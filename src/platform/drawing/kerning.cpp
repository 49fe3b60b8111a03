/*
 * Turns a text table of kerning pairs into a sorted vector and looks pairs up in it by binary
 * search. Parse fills a fresh Kerning line by line and hands it over only once the whole text has
 * passed its checks. Adjust relies on what Parse leaves behind: keys in ascending order, and upem_
 * above 0 whenever there are pairs.
 */
#include "platform/drawing/kerning.h"

#include <algorithm>
#include <charconv>

namespace lg {

namespace {
// The first character takes the high half, so keys sort by first and then by second.
uint64_t Key(char32_t first, char32_t second) {
  return (static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second);
}

// The next whitespace-separated integer of `line` from `at`.
bool NextInt(std::string_view line, size_t& at, long long& out) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  const char* begin = line.data() + at;
  const char* end = line.data() + line.size();
  // from_chars accepts a minus sign but no plus, and reports a number too large for long long as
  // an error. It stops at the first character that does not fit, which the next read or the
  // end-of-line check in Parse then meets.
  const auto [ptr, ec] = std::from_chars(begin, end, out);
  if (ec != std::errc() || ptr == begin) return false;
  at = static_cast<size_t>(ptr - line.data());
  return true;
}
}  // namespace

std::optional<Kerning> Kerning::Parse(std::string_view text, std::string& error) {
  Kerning k;
  int lineNo = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    start = nl == std::string_view::npos ? text.size() : nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // Blank lines are skipped but still counted, so the header has to stand on the very first
    // line.
    const bool header = lineNo == 1;
    size_t at = header && line.starts_with("upem ") ? 5 : 0;
    long long a = 0, b = 0, v = 0;
    bool ok;
    if (header) {
      ok = at == 5 && NextInt(line, at, a) && a > 0 && a <= 16384;
      k.upem_ = static_cast<int>(a);
    } else {
      ok = NextInt(line, at, a) && NextInt(line, at, b) && NextInt(line, at, v) && a > 0 &&
           a <= 0x10ffff && b > 0 && b <= 0x10ffff && v >= -32768 && v <= 32767;
      if (ok) k.pairs_.emplace_back(Key(static_cast<char32_t>(a), static_cast<char32_t>(b)), v);
    }
    if (ok) ok = line.find_first_not_of(" \t", at) == std::string_view::npos;
    if (!ok) {
      error = "line " + std::to_string(lineNo) + ": expected " +
              (header ? "\"upem N\"" : "\"FIRST SECOND VALUE\" (code points, font units)") +
              ", got \"" + std::string(line.substr(0, 40)) + "\"";
      return std::nullopt;
    }
  }
  if (k.upem_ == 0) {
    error = "empty: expected \"upem N\" on its first line";
    return std::nullopt;
  }
  // Stable, so a pair listed twice keeps its file order and lower_bound in Adjust finds the
  // earlier line.
  std::stable_sort(k.pairs_.begin(), k.pairs_.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  return k;
}

int Kerning::Adjust(char32_t first, char32_t second, int pixelSize) const {
  const uint64_t key = Key(first, second);
  const auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                                   [](const auto& p, uint64_t k) { return p.first < k; });
  // This return also keeps a default-made table, whose upem_ is 0, away from the divisions below.
  if (it == pairs_.end() || it->first != key) return 0;
  // FreeType's scale for the size (16.16, font units to 1/64 pixel), HarfBuzz's scale taken
  // from it, and HarfBuzz's rounding of a value in font units by that scale.
  const int64_t upem = upem_;
  // At upem 1000 and 40 pixels, ftScale is 167772, hbScale 2560 and mult 167772; a value of -50
  // gives -128, which is two pixels back. 64 bits are needed: at 512 pixels the first product is
  // already 2^31.
  const int64_t ftScale = (static_cast<int64_t>(pixelSize) * 64 * 65536 + upem / 2) / upem;
  const int64_t hbScale = (ftScale * upem + (1 << 15)) >> 16;
  const int64_t mult = (hbScale << 16) / upem;
  return static_cast<int>((it->second * mult + 32768) >> 16);
}

}  // namespace lg
