/*
 * Splits marked-up text into runs of one style each. ParseRichText scans for angle brackets,
 * OpenTag decides whether a tag is known and changes the style, and a stack keeps the style to
 * return to at each closing tag. Text that forms no valid tag stays in the output as written. The
 * runs point into the source text, so it must outlive them.
 */
#include "platform/ui/rich_text.h"

#include <array>
#include <charconv>

namespace lg {

namespace {

struct NamedColor {
  std::string_view name;
  const char* hex;
};
constexpr NamedColor kNamed[] = {
    {"aqua", "#00ffff"},    {"black", "#000000"},     {"blue", "#0000ff"},
    {"brown", "#a52a2a"},   {"cyan", "#00ffff"},      {"darkblue", "#0000a0"},
    {"fuchsia", "#ff00ff"}, {"green", "#008000"},     {"grey", "#808080"},
    {"gray", "#808080"},    {"lightblue", "#add8e6"}, {"lime", "#00ff00"},
    {"magenta", "#ff00ff"}, {"maroon", "#800000"},    {"navy", "#000080"},
    {"olive", "#808000"},   {"orange", "#ffa500"},    {"purple", "#800080"},
    {"red", "#ff0000"},     {"silver", "#c0c0c0"},    {"teal", "#008080"},
    {"white", "#ffffff"},   {"yellow", "#ffff00"}};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

enum class Tag { Color, Bold, Italic, Size };

std::string_view TagName(Tag t) {
  switch (t) {
    case Tag::Color:
      return "color";
    case Tag::Bold:
      return "b";
    case Tag::Italic:
      return "i";
    case Tag::Size:
      return "size";
  }
  return "";
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Applies an opening tag to `style`; false when it is not one we know.
bool OpenTag(std::string_view tag, TextStyle& style, Tag& kind) {
  if (tag == "b") {
    kind = Tag::Bold;
    style.bold = true;
    return true;
  }
  if (tag == "i") {
    kind = Tag::Italic;
    style.italic = true;
    return true;
  }
  size_t eq = tag.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view name = tag.substr(0, eq), value = Unquote(tag.substr(eq + 1));
  if (name == "color") {
    kind = Tag::Color;
    return ParseColor(value, style.color);
  }
  if (name == "size") {
    int n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole value must be a positive number that fits an int: "20" passes, while "20px", "0"
    // or an overflowing number leaves the tag in the text.
    if (ec != std::errc() || end != value.data() + value.size() || n <= 0) return false;
    kind = Tag::Size;
    style.size = n;
    return true;
  }
  return false;
}

}  // namespace

bool ParseColor(std::string_view text, Color& out) {
  for (const auto& n : kNamed) {
    if (n.name == text) return ParseColor(n.hex, out);
  }
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float c[4] = {1, 1, 1, 1};
  // Takes the digit pairs at 1, 3, 5 and, with nine characters, 7; i / 2 maps them to c[0] to
  // c[3]. "#ff8000" gives 1, 0.502, 0 and the preset alpha 1. The result is stored only after
  // every digit proved valid.
  for (size_t i = 1; i + 1 < text.size(); i += 2) {
    int hi = Hex(text[i]), lo = Hex(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

void ParseRichText(std::string_view src, const TextStyle& base, std::vector<TextRun>& out) {
  out.clear();
  struct Open {
    Tag kind;
    TextStyle before;
  };
  std::array<Open, 16> stack;  // deeper nesting is shown literally
  size_t depth = 0;
  TextStyle style = base;
  size_t literal = 0;  // start of the text not yet emitted

  auto emit = [&](size_t from, size_t to) {
    if (to <= from) return;
    std::string_view piece = src.substr(from, to - from);
    // A run is one unbroken stretch of src, so the text before and after a tag stays in two runs
    // even where the style is the same.
    if (!out.empty() && out.back().style == style &&
        out.back().text.data() + out.back().text.size() == piece.data()) {
      out.back().text = {out.back().text.data(), out.back().text.size() + piece.size()};
    } else {
      out.push_back({piece, style});
    }
  };

  size_t i = 0;
  while (i < src.size()) {
    size_t open = src.find('<', i);
    if (open == std::string_view::npos) break;
    size_t close = src.find('>', open + 1);
    if (close == std::string_view::npos) break;
    std::string_view tag = src.substr(open + 1, close - open - 1);
    if (!tag.empty() && tag[0] == '/') {
      // Only the innermost open tag can be closed; a closing tag for an outer one stays in the
      // text. The style saved at the opening comes back whole.
      if (depth > 0 && TagName(stack[depth - 1].kind) == tag.substr(1)) {
        emit(literal, open);
        style = stack[--depth].before;
        literal = i = close + 1;
        continue;
      }
    } else if (depth < stack.size()) {
      // Works on a copy, since a rejected tag must not change the current style.
      TextStyle next = style;
      Tag kind;
      if (OpenTag(tag, next, kind)) {
        emit(literal, open);
        stack[depth++] = {kind, style};
        style = next;
        literal = i = close + 1;
        continue;
      }
    }
    // Steps past this bracket alone, so a real tag further on is still found: in "3 < 4" followed
    // by a bold tag, the first try reads up to that tag's closing bracket and fails, and the next
    // one starts at the tag itself.
    i = open + 1;  // not a tag of ours: it stays in the text
  }
  // Emits the tail; a tag left open keeps its style to the end of the text.
  emit(literal, src.size());
}

}  // namespace lg
