// A font's kerning pairs, as the build's font tool writes them (fonts/<font>.kern): how much a
// pair of characters moves the second one, scaled to a pixel size the way the text shaper
// behind SDL_ttf scales them, so glyphs laid out one by one land where a string shaped whole
// lands. Lookups allocate nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lg {

class Kerning {
 public:
  // Reads "upem N" then lines "FIRST SECOND VALUE" (code points, font units); nullopt with
  // `error` naming the line when the text is not that.
  static std::optional<Kerning> Parse(std::string_view text, std::string& error);

  // The pen's move after `first` when `second` follows, in 1/64 pixel at `pixelSize`.
  int Adjust(char32_t first, char32_t second, int pixelSize) const;
  bool empty() const { return pairs_.empty(); }

 private:
  int upem_ = 0;
  std::vector<std::pair<uint64_t, int>> pairs_;  // (first << 32 | second, font units), sorted
};

}  // namespace lg
