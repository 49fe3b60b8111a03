/*
 * Finds text resources through the asset database and reads them whole; a missing file or failed
 * read becomes a log line and an empty optional.
 */
#include "platform/loading/resources.h"

#include "platform/core/log.h"

namespace lg {

std::optional<std::string> Resources::Read(std::string_view name, std::string& file) {
  auto path = AssetDatabase::Instance().Find("text", name, {".json"});
  if (!path) {
    Log::Write("Resources: no text `" + std::string(name) + "` (assets/text/" + std::string(name) +
               ".json)");
    return std::nullopt;
  }
  // Set before the read, so that the log line for a failure can name the file.
  file = AssetDatabase::Display(*path);
  std::string why;
  auto text = AssetDatabase::ReadWhole(*path, kJsonAssetLimit, why);
  if (!text) Log::Write("Resources: " + file + " " + why);
  return text;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  std::string file;
  return Read(name, file);
}

}  // namespace lg
