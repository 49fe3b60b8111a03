/*
 * Builds a complete WAV image in memory and, as a separate step, puts bytes on disk through a
 * temporary file. Encoding touches no files, and the writer accepts any bytes, so the two meet
 * only in the byte vector.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace lg::sfx {
namespace {

// Copies exactly four characters, which is why the format tag carries a trailing space.
void put(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Low byte first on any host: 22050 is 0x5622 and goes out as 22 56.
void putLe(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Audio& audio) {
  const auto rate = static_cast<std::uint32_t>(audio.rate);
  const auto dataSize = static_cast<std::uint32_t>(audio.samples.size() * 2);
  std::vector<std::uint8_t> b;
  b.reserve(44 + dataSize);
  put(b, "RIFF");
  // This size leaves out the first 8 of the 44 header bytes, hence 36.
  putLe(b, 36 + dataSize, 4);
  put(b, "WAVE");
  put(b, "fmt ");
  putLe(b, 16, 4);
  putLe(b, 1, 2);  // PCM
  putLe(b, 1, 2);  // mono
  putLe(b, rate, 4);
  putLe(b, rate * 2, 4);  // bytes per second
  putLe(b, 2, 2);         // bytes per frame
  putLe(b, 16, 2);        // bits per sample
  put(b, "data");
  putLe(b, dataSize, 4);
  for (float s : audio.samples) {
    // Samples that are too loud are clipped here; unclamped they would not fit 16 bits.
    double v = std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0;
    auto q = static_cast<std::int16_t>(std::lround(v));
    putLe(b, static_cast<std::uint16_t>(q), 2);
  }
  return b;
}

void writeFileAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  // Always throws, so nothing after a call to it runs. An error while removing the temporary file
  // is dropped to keep the original reason.
  auto failWith = [&](const std::string& why) {
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    throw std::runtime_error(path.string() + ": cannot write: " + why);
  };
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) failWith(ec.message());
  }
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) failWith(std::strerror(errno));
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only on closing, so the stream is checked after it, before the
    // rename.
    out.close();
    if (!out) failWith(std::strerror(errno));
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) failWith(ec.message());
}

}  // namespace lg::sfx
