// Writing a whole file so that no reader, crash or power loss ever sees half of it, and only
// where a file belongs: a path that holds a regular file or nothing. A symlink is written
// through, so its target gets the new content and the link stays.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lg {

// Why `path` is no place for a file ("is a folder", "is a device", …), or empty when it holds
// a regular file or nothing (symlinks followed).
std::string WhyNotAFile(const std::filesystem::path& path);

// The file that a write to `path` replaces: symlinks followed to their final target.
std::filesystem::path WriteTarget(const std::filesystem::path& path);

// Writes `data` to a temporary file beside the target, flushes it to disk and renames it over
// the target (creating its folder). Empty on success, else why not; no temporary file stays.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view data);

}  // namespace lg
