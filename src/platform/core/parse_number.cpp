/*
 * Checks text against a fixed grammar, then has the C library convert it, so spaces, '+', hex and
 * "inf" never reach strtod. Both overloads share one template. The float one calls strtof, so its
 * value is rounded only once.
 */
#include "platform/core/parse_number.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace lg {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// -?(digits(.digits*)? | .digits)([eE][+-]?digits)?
bool WellFormed(std::string_view s) {
  size_t i = 0;
  auto digits = [&] {
    size_t from = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i - from;
  };
  if (i < s.size() && s[i] == '-') ++i;
  size_t mantissa = digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // Counts digits on both sides of the point: "5." and ".5" pass, "-" and "." fail.
  if (mantissa == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == s.size();
}

template <class T, class Convert>
bool Parse(std::string_view text, T& out, Convert convert) {
  if (!WellFormed(text)) return false;
  // strtod reads the C library's current decimal point, which a locale may have changed: write
  // the '.' as that.
  const char* point = std::localeconv()->decimal_point;
  std::string s;
  s.reserve(text.size() + 4);
  for (char c : text) {
    if (c == '.') {
      s += point;
    } else {
      s += c;
    }
  }
  char* end = nullptr;
  // strtod never clears errno, so an old ERANGE would otherwise look like this call's.
  errno = 0;
  const T v = convert(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return false;
  // ERANGE alone is not enough: a subnormal such as 1e-310 may set it yet is kept, while 1e999
  // gives infinity and fails.
  if (errno == ERANGE && (v == 0 || std::isinf(v))) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseNumber(std::string_view text, double& out) {
  return Parse(text, out, [](const char* s, char** end) { return std::strtod(s, end); });
}

bool ParseNumber(std::string_view text, float& out) {
  return Parse(text, out, [](const char* s, char** end) { return std::strtof(s, end); });
}

}  // namespace lg
