// Files for the drawing tests: test assets written into a temporary folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace lg::testing {

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// 100×100 user units: 1×1 world unit at the default 100 pixels per unit.
inline std::string SolidSvg(const char* colour) {
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)") +
         R"(<rect width="100" height="100" fill=")" + colour + R"("/></svg>)";
}

}  // namespace lg::testing
