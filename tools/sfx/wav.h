// 16-bit PCM mono WAV files, written so that a failed run never leaves half a file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "synth.h"

namespace lg::sfx {

std::vector<std::uint8_t> encodeWav(const Audio& audio);

// Writes next to `path` and renames over it, so readers see the old file or the new one.
// Throws std::runtime_error naming the file on failure.
void writeFileAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace lg::sfx
