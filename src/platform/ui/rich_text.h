// Simple rich text as in text meshes, UI texts and GUI boxes: <color=#rrggbb[aa]> or a colour
// name (<color=red>), <b>, <i>, <size=N> (pixels), nested, each closed by its own </tag>. A tag
// that is unknown, malformed or closes something else than the innermost open tag is kept as
// literal text; tags left open apply to the end.
//
// What a backend reads: ParseRichText on the item's text, then draws each run in its style.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace lg {

struct TextStyle {
  Color color;
  bool bold = false;
  bool italic = false;
  int size = 0;  // pixels; the element's own size until a <size> tag
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string_view text;  // points into the parsed source
  TextStyle style;
};

// Replaces `out` with the styled runs of `source` (adjacent runs of one style are merged).
// Allocates only when `out` has to grow.
void ParseRichText(std::string_view source, const TextStyle& base, std::vector<TextRun>& out);

// "#ff8800", "#ff880080" or a name such as "red", "yellow", "white"; false when unknown.
bool ParseColor(std::string_view text, Color& out);

}  // namespace lg
