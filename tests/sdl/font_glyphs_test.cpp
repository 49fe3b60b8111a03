// The font the build cuts holds every character of every text the game can draw: the strings
// of the JSON assets (scenes, templates, texts, labels) and the string literals of src/.
// Collected here on their own, apart from the build's list, and asked of the font itself.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lg {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<uint32_t> CodePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = n == 0 ? c : c & (0x3Fu >> n);
    for (int k = 1; k <= n && i + k < s.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

void JsonStrings(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    out.push_back(j.get<std::string>());
  } else if (j.is_structured()) {
    for (const auto& v : j) JsonStrings(v, out);
  }
}

// The contents of "…" literals outside comments and character literals; a raw string's body
// counts as one literal.
std::vector<std::string> StringLiterals(const std::string& src) {
  std::vector<std::string> out;
  for (size_t i = 0; i < src.size(); ++i) {
    if (src.compare(i, 2, "//") == 0) {
      i = src.find('\n', i);
    } else if (src.compare(i, 2, "/*") == 0) {
      i = src.find("*/", i + 2) + 1;
    } else if (src.compare(i, 2, "R\"") == 0) {
      const size_t open = src.find('(', i);
      const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
      const size_t end = src.find(close, open);
      out.push_back(src.substr(open + 1, end - open - 1));
      i = end + close.size() - 1;
    } else if (src[i] == '"' || src[i] == '\'') {
      const char quote = src[i];
      std::string body;
      for (++i; i < src.size() && src[i] != quote; ++i) {
        if (src[i] == '\\')
          ++i;  // an escape is ASCII
        else
          body += src[i];
      }
      if (quote == '"') out.push_back(body);
    }
    if (i == std::string::npos) break;
  }
  return out;
}

TEST(FontGlyphs, TheBuiltFontHoldsEveryCharacterOfEveryText) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  const fs::path fontFile = fs::path(LAWNGUARD_GENERATED_ASSETS) / "fonts/wqy-microhei.ttf";
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 20);
  ASSERT_NE(font, nullptr) << fontFile << ": " << TTF_GetError();

  const fs::path assets = LAWNGUARD_SOURCE_ASSETS;
  std::vector<std::pair<std::string, std::vector<std::string>>> texts;  // file, its texts
  for (const auto& e : fs::recursive_directory_iterator(assets)) {
    if (e.path().extension() != ".json") continue;
    texts.emplace_back(fs::relative(e.path(), assets).string(), std::vector<std::string>{});
    JsonStrings(nlohmann::json::parse(ReadAll(e.path())), texts.back().second);
  }
  for (const auto& e : fs::recursive_directory_iterator(assets.parent_path() / "src")) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
    texts.emplace_back(e.path().filename().string(), StringLiterals(ReadAll(e.path())));
  }
  // Numbers, prices and names that code puts together.
  std::string ascii;
  for (char c = ' '; c <= '~'; ++c) ascii += c;
  texts.emplace_back("printable ASCII", std::vector<std::string>{ascii});

  int seen = 0;
  std::set<uint32_t> missing;  // each told once
  for (const auto& [file, strings] : texts) {
    for (const std::string& s : strings) {
      for (uint32_t cp : CodePoints(s)) {
        if (cp < 0x20 || cp == 0x7F) continue;
        ++seen;
        if (!TTF_GlyphIsProvided32(font, cp) && missing.insert(cp).second) {
          ADD_FAILURE() << "U+" << std::hex << cp << " of \"" << s << "\" in " << file;
        }
      }
    }
  }
  EXPECT_GT(seen, 1000);  // the texts were found at all
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace
}  // namespace lg
