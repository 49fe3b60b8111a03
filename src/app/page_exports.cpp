// The browser page's test interface (window.lawnguard, web/index.html) reads the game through
// these; emscripten builds only. Boxes and points go out through a small static buffer the
// page reads right away: x, y, w, h in screen pixels from the top-left, then the screen's size.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "app/page_probe.h"
#include "app/runner.h"
#include "platform/drawing/screen.h"
#include "platform/sdl/sdl_backend.h"

namespace {

float gOut[6];

float* Out(float x, float y, float w, float h) {
  gOut[0] = x;
  gOut[1] = y;
  gOut[2] = w;
  gOut[3] = h;
  gOut[4] = static_cast<float>(lg::Screen::width());
  gOut[5] = static_cast<float>(lg::Screen::height());
  return gOut;
}

float* Out(const std::optional<app::probe::Point>& p) {
  return p ? Out(p->x, p->y, 0, 0) : nullptr;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* lawnguard_scene() { return app::probe::Scene().c_str(); }
EMSCRIPTEN_KEEPALIVE int lawnguard_sun() { return app::probe::Sun(); }
EMSCRIPTEN_KEEPALIVE int lawnguard_level() { return app::probe::StoredLevel(); }
EMSCRIPTEN_KEEPALIVE double lawnguard_frames() { return static_cast<double>(app::FramesShown()); }
EMSCRIPTEN_KEEPALIVE int lawnguard_paused() { return app::probe::Paused() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int lawnguard_svgs_rasterised() { return lg::sdl::SvgsRasterised(); }
EMSCRIPTEN_KEEPALIVE float* lawnguard_rect(const char* path) {
  auto b = app::probe::UiRect(path);
  return b ? Out(b->x, b->y, b->w, b->h) : nullptr;
}
EMSCRIPTEN_KEEPALIVE float* lawnguard_cell(int row, int col) {
  return Out(app::probe::Cell(row, col));
}
EMSCRIPTEN_KEEPALIVE float* lawnguard_card(int k) { return Out(app::probe::Card(k)); }
// The suns as x, y pairs after the screen's width and height; their count is returned.
EMSCRIPTEN_KEEPALIVE int lawnguard_suns(float* out, int most) {
  const auto suns = app::probe::Suns();
  const int n = std::min(most, static_cast<int>(suns.size()));
  out[0] = static_cast<float>(lg::Screen::width());
  out[1] = static_cast<float>(lg::Screen::height());
  for (int i = 0; i < n; ++i) {
    out[2 + 2 * i] = suns[static_cast<size_t>(i)].x;
    out[3 + 2 * i] = suns[static_cast<size_t>(i)].y;
  }
  return n;
}
EMSCRIPTEN_KEEPALIVE const char* lawnguard_plant(int row, int col) {
  static std::string name;
  name = app::probe::PlantIn(row, col);
  return name.c_str();
}

}  // extern "C"
#endif
