/*
 * Parses JSON assets, turning read and syntax failures into an AssetError that begins with the
 * file's name.
 */
#include "platform/asset_json.h"

#include "platform/asset_database.h"

namespace lg {

Json ParseAssetJson(std::string_view text, const std::string& file) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Keep "line L, column C: reason" and drop the library's prefix.
    std::string what = e.what();
    size_t at = what.find("line ");
    std::string reason = at == std::string::npos ? what : what.substr(at);
    throw AssetError(file + ": " + reason);
  }
}

Json ReadAssetJson(const std::filesystem::path& path, const std::string& display) {
  auto text = AssetDatabase::ReadFile(path);
  if (!text) throw AssetError(display + ": cannot be read");
  return ParseAssetJson(*text, display);
}

}  // namespace lg
