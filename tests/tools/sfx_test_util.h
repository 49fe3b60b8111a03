/*
 * Shared helpers that render recipe text to audio and decode bytes.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../../tools/sfx/recipe.h"
#include "../../tools/sfx/synth.h"

namespace lg::sfx::test {

inline Audio renderText(const std::string& text) { return render(parseRecipe(text, "t.sfx")); }

// Lowest byte first: 0x34, 0x12 gives 0x1234; bytes may be at most 4.
inline std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
  return v;
}

}  // namespace lg::sfx::test
