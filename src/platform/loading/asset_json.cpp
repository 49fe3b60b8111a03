#include "platform/loading/asset_json.h"

#include <cmath>
#include <cstdlib>

#include "platform/loading/asset_database.h"

namespace lg {

namespace {

// Checks, copies and comparisons of a tree recurse once per level of nesting, so deeper
// documents are refused before they are parsed.
constexpr int kMaxJsonDepth = 128;

// The offset of the bracket that first goes deeper than kMaxJsonDepth, or npos.
size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

std::string LineAndColumn(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

Json ParseAssetJson(std::string_view text, const std::string& file) {
  if (size_t at = TooDeepAt(text); at != std::string_view::npos) {
    throw AssetError(file + ": " + LineAndColumn(text, at) + ": nested more than " +
                     std::to_string(kMaxJsonDepth) + " levels deep");
  }
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Keep "line L, column C: reason" and drop the library's prefix.
    std::string what = e.what();
    size_t at = what.find("line ");
    throw AssetError(file + ": " + (at == std::string::npos ? what : what.substr(at)));
  } catch (const Json::out_of_range&) {
    // A number beyond a double (1e400) comes without a position: find the first such number.
    auto numeric = [&](size_t i) {
      const char c = text[i];
      return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    size_t at = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (!numeric(i) || (i > 0 && numeric(i - 1))) continue;
      size_t end = i;
      while (end < text.size() && numeric(end)) ++end;
      if (!std::isfinite(std::strtod(std::string(text.substr(i, end - i)).c_str(), nullptr))) {
        at = i;
        break;
      }
    }
    throw AssetError(file + ": " + LineAndColumn(text, at) + ": a number too large to read");
  }
}

Json ReadAssetJson(const std::filesystem::path& path, const std::string& display) {
  std::string why;
  auto text = AssetDatabase::ReadWhole(path, kJsonAssetLimit, why);
  if (!text) throw AssetError(display + ": " + why);
  return ParseAssetJson(*text, display);
}

}  // namespace lg
