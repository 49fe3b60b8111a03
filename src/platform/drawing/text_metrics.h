// How big a text comes out on screen, measured by the backend that draws it (its font, its
// rich-text layout, its rounding of sizes), so layout code and layout checks see what the
// player sees. The app installs the backend's measurer at start-up; a bare engine has none.
#pragma once

#include <string_view>

namespace lg {

struct TextExtent {
  float width = 0, height = 0;  // screen pixels
};

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // `text` with `fontSize` (the element's own pixels) drawn at `scale` screen pixels per
  // element pixel, as a UI text, a GUI box or a text mesh would; rich-text tags are read when
  // `rich`.
  virtual TextExtent Measure(std::string_view text, int fontSize, float scale, bool bold,
                             bool rich) = 0;

  static TextMetrics* Current();  // null when nothing can be measured
  static void SetCurrent(TextMetrics* metrics);
};

}  // namespace lg
