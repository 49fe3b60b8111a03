/*
 * Decodes a rectangle out of a QOI byte stream. QoiSize checks the header, DecodeQoiRows walks the
 * stream from the first pixel and passes finished rows to a callback, and DecodeQoi is that walk
 * with a callback that copies into the caller's buffer. Decoding stops after the rectangle's last
 * row, so bytes beyond it are not checked.
 */
#include "platform/drawing/qoi.h"

#include <cstring>
#include <vector>

namespace lg {

namespace {
constexpr size_t kHeader = 14;

uint32_t Be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
}  // namespace

bool QoiSize(std::string_view bytes, int& width, int& height) {
  if (bytes.size() < kHeader || bytes.substr(0, 4) != "qoif") return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const uint32_t w = Be32(p + 4), h = Be32(p + 8);
  // The cap of 32768 a side also makes the casts to int below lossless.
  if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool DecodeQoi(std::string_view bytes, int x, int y, int w, int h, uint8_t* out, size_t pitch) {
  // When the stream ends early, the rows already copied stay in `out` although the result is
  // false.
  return DecodeQoiRows(bytes, x, y, w, h, [&](int row, const uint8_t* px) {
    std::memcpy(out + static_cast<size_t>(row) * pitch, px, static_cast<size_t>(w) * 4);
  });
}

bool DecodeQoiRows(std::string_view bytes, int x, int y, int w, int h,
                   const std::function<void(int, const uint8_t*)>& rowOut) {
  int width = 0, height = 0;
  if (!QoiSize(bytes, width, height) || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width ||
      y + h > height) {
    return false;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t end = bytes.size();
  size_t at = kHeader;
  unsigned char seen[64][4] = {};
  unsigned char px[4] = {0, 0, 0, 255};
  // Kept outside both loops because a run may carry on into the next row.
  int run = 0;
  std::vector<uint8_t> line(static_cast<size_t>(w) * 4);
  // Every pixel up to the rectangle's last row is decoded (each depends on the ones before);
  // only the rectangle's are kept.
  for (int row = 0; row < y + h; ++row) {
    uint8_t* dst = row >= y ? line.data() : nullptr;
    for (int col = 0; col < width; ++col) {
      if (run > 0) {
        --run;
      } else {
        if (at >= end) return false;
        const unsigned char op = p[at++];
        // The two whole-byte tags are tested first, since they share the top bits 11 with runs. A
        // run byte is therefore at most 0xfd, which is 61 further pixels.
        if (op == 0xfe) {
          if (at + 3 > end) return false;
          std::memcpy(px, p + at, 3);
          at += 3;
        } else if (op == 0xff) {
          if (at + 4 > end) return false;
          std::memcpy(px, p + at, 4);
          at += 4;
        } else if ((op >> 6) == 0) {
          std::memcpy(px, seen[op], 4);
        } else if ((op >> 6) == 1) {
          // Each two-bit field is a difference of -2 to 1, and the cast wraps it modulo 256: 0
          // with -1 becomes 255. Alpha stays as it was.
          px[0] = static_cast<unsigned char>(px[0] + ((op >> 4) & 3) - 2);
          px[1] = static_cast<unsigned char>(px[1] + ((op >> 2) & 3) - 2);
          px[2] = static_cast<unsigned char>(px[2] + (op & 3) - 2);
        } else if ((op >> 6) == 2) {
          if (at >= end) return false;
          const unsigned char b = p[at++];
          // Red and blue are stored relative to the green step: bytes 0xa1 0x97 give green +1, red
          // 1 - 8 + 9 = +2 and blue 1 - 8 + 7 = 0.
          const int dg = (op & 63) - 32;
          px[0] = static_cast<unsigned char>(px[0] + dg - 8 + (b >> 4));
          px[1] = static_cast<unsigned char>(px[1] + dg);
          px[2] = static_cast<unsigned char>(px[2] + dg - 8 + (b & 15));
        } else {
          run = op & 63;  // this pixel and `run` more repeat the last one
        }
        // Runs after each opcode, a run's included, or later index opcodes would fetch the wrong
        // colour. The starting pixel (0, 0, 0, 255) goes to slot 2805 % 64 = 53.
        std::memcpy(seen[(px[0] * 3 + px[1] * 5 + px[2] * 7 + px[3] * 11) % 64], px, 4);
      }
      if (dst && col >= x && col < x + w)
        std::memcpy(dst + static_cast<size_t>(col - x) * 4, px, 4);
    }
    if (dst) rowOut(row - y, dst);
  }
  return true;
}

}  // namespace lg
