/*
 * Works out picture sizes: SvgSize reads a document's own size from the text of its root tag, and
 * RasterSize scales a source size to the pixels to draw it at. The tag is searched as plain text
 * through Attribute, without an XML parser.
 */
#include "platform/drawing/raster_size.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace lg {

namespace {

constexpr int kMaxTextureSide = 4096;

// The value of attribute `name` inside one tag's text, or nothing.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // Needs white space in front, so that looking for `width` passes over `stroke-width`.
    bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (!startsWord || i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    // The value ends at the same kind of quote that opened it, so the other kind may appear
    // inside.
    size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(tag.substr(i + 1, end - i - 1));
  }
  return std::nullopt;
}

}  // namespace

RasterPixels RasterSize(int width, int height, float pixelsPerUnit, float screenDensity) {
  // The floor keeps a zero or negative pixelsPerUnit from dividing by zero or turning the scale
  // negative.
  float k = screenDensity / std::max(pixelsPerUnit, 0.001f);
  k = std::clamp(k, 0.25f, 4.0f);
  const float side = static_cast<float>(std::max(width, height)) * k;
  // Both sides shrink by one factor, which keeps the proportions: 3000 × 1000 at 100 pixels per
  // unit and density 180 starts at 1.8, would be 5400 wide, and comes out as 4096 × 1365.
  if (side > kMaxTextureSide) k *= kMaxTextureSide / side;
  return {std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * k))),
          std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * k)))};
}

bool SvgSize(std::string_view text, float& w, float& h) {
  size_t start = text.find("<svg");
  if (start == std::string_view::npos) return false;
  size_t end = text.find('>', start);
  if (end == std::string_view::npos) return false;
  std::string_view tag(text.data() + start, end - start);
  if (auto box = Attribute(tag, "viewBox")) {
    std::string s = *box;
    // strtof skips white space but not commas, and a viewBox may use either.
    std::replace(s.begin(), s.end(), ',', ' ');
    float v[4];
    const char* p = s.c_str();
    int n = 0;
    for (char* next = nullptr; n < 4; ++n, p = next) {
      v[n] = std::strtof(p, &next);
      // No number could be read here, so n stays below 4 and the width and height attributes are
      // tried instead.
      if (next == p) break;
    }
    if (n == 4 && v[2] > 0 && v[3] > 0) {
      w = v[2];
      h = v[3];
      return true;
    }
  }
  auto width = Attribute(tag, "width"), height = Attribute(tag, "height");
  if (!width || !height) return false;
  w = std::strtof(width->c_str(), nullptr);  // "130", "130px"
  h = std::strtof(height->c_str(), nullptr);
  return w > 0 && h > 0;
}

}  // namespace lg
