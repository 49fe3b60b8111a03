// Decimal numbers from text (command lines, input scripts), the same in every locale and on
// every standard library: the browser build's libc++ has no floating-point std::from_chars.
#pragma once

#include <string_view>

namespace lg {

// The whole of `text` as a decimal number: an optional '-', digits with an optional '.', and an
// optional exponent ("12", "-0.5", ".5", "1e-3"). No '+', spaces, hex, "inf" or "nan". False,
// and `out` unchanged, for anything else or a value outside the type's range (one that rounds
// to infinity, or a non-zero value that rounds to zero); the nearest value otherwise.
bool ParseNumber(std::string_view text, double& out);
bool ParseNumber(std::string_view text, float& out);

}  // namespace lg
