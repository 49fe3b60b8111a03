// Reading JSON asset files with one-line errors that name the file, line and column.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/loading/reflect.h"

namespace lg {

// Parses `text`; a syntax error throws AssetError "FILE: line L, column C: what went wrong".
Json ParseAssetJson(std::string_view text, const std::string& file);

// Reads and parses a file; `display` names it in messages. Throws AssetError when the file
// cannot be read or parsed.
Json ReadAssetJson(const std::filesystem::path& path, const std::string& display);

}  // namespace lg
