// QOI pictures (qoiformat.org), as the build writes them (tools/raster): decoded straight into
// the caller's rows, and only the rows and columns asked for, so that a large picture of which
// the screen shows a part never takes the memory of the whole. Plain C++, no engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace lg {

// The picture's size from its header; false when `bytes` are no QOI picture.
bool QoiSize(std::string_view bytes, int& width, int& height);

// The pixels of the rectangle at (x, y), w × h, as RGBA rows `pitch` bytes apart from `out`.
// False when the bytes are no QOI picture, end early, or the rectangle is not inside it.
bool DecodeQoi(std::string_view bytes, int x, int y, int w, int h, uint8_t* out, size_t pitch);
// The same rectangle a row at a time: `row(y, pixels)` gets row y (from the rectangle's top)
// as w RGBA pixels, valid during the call; nothing holds more than a row.
bool DecodeQoiRows(std::string_view bytes, int x, int y, int w, int h,
                   const std::function<void(int, const uint8_t*)>& row);

}  // namespace lg
