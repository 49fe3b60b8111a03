// The sizes SVG sprites are rasterised at, shared by the game and the build's rasteriser
// (tools/raster), so a picture made at build time has exactly the pixels the game would make.
// Plain C++ and no engine: the build's tools compile this file on its own.
#pragma once

#include <array>
#include <string_view>

namespace lg {

// The screen densities (pixels per world unit) the build rasterises every SVG sprite for:
// with a camera 3 units half-high, 16:9 screens 576, 720 and 1080 pixels high, and 4:3 ones
// 768, 960 and 1440. generated-assets/raster/<density>/NAME.qoi holds each picture.
inline constexpr std::array<int, 3> kRasterDensities = {96, 120, 180};

struct RasterPixels {
  int width = 0, height = 0;
};
// A sprite of `width` × `height` source pixels at `pixelsPerUnit`, shown at `screenDensity`
// screen pixels per world unit: its size on screen, kept within a quarter and four times its
// own size and within 4096 pixels a side.
RasterPixels RasterSize(int width, int height, float pixelsPerUnit, float screenDensity);

// The size of an SVG document from its root element (the viewBox, else width and height, in
// user units); false when neither gives one.
bool SvgSize(std::string_view text, float& w, float& h);

}  // namespace lg
