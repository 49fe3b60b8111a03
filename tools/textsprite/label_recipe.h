#pragma once
// Label recipes for lg_textsprite: assets/sprites/labels.json is a list of
// {"name", "text", "size", "fill", "outline", "outlineWidth", "pixelsPerUnit"[, "bold"]}.

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lg::textsprite {

struct Label {
  std::string name;  // output file stem: [a-z0-9_]+
  std::string text;  // UTF-8, one line
  int size = 0;      // font size in pixels
  std::array<std::uint8_t, 3> fill{};
  std::array<std::uint8_t, 3> outline{};
  int outlineWidth = 0;  // pixels, 0 = no outline
  double pixelsPerUnit = 0;
  bool bold = false;
};

// Thrown for any malformed recipe; what() is one line naming the label and the field.
struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<Label> parseLabels(const nlohmann::json& doc);
std::vector<Label> loadLabels(const std::filesystem::path& file);

// Unicode code points of a UTF-8 string; throws RecipeError on invalid UTF-8.
std::vector<char32_t> decodeUtf8(const std::string& text);

}  // namespace lg::textsprite
