// Screenshots without a window: the frame is drawn by the same FrameDrawer as the window's,
// on SDL's software renderer over an RGBA surface, so no display or video driver is needed.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "platform/drawing/screen.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/storage/file_write.h"

namespace lg::sdl {

namespace {

// An SDL stream that collects what is written into a string, so the PNG can be written like
// a save: whole, to a temporary file, then renamed over the old one.
struct MemoryOut {
  std::string bytes;
  size_t at = 0;
};

SDL_RWops* OpenMemoryOut(MemoryOut& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* c) -> Sint64 {
    return static_cast<Sint64>(static_cast<MemoryOut*>(c->hidden.unknown.data1)->bytes.size());
  };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    auto& m = *static_cast<MemoryOut*>(c->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                                : static_cast<Sint64>(m.bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    m.at = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(m.at);
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t num) -> size_t {
    auto& m = *static_cast<MemoryOut*>(c->hidden.unknown.data1);
    const size_t n = size * num;
    if (m.bytes.size() < m.at + n) m.bytes.resize(m.at + n);
    std::memcpy(m.bytes.data() + m.at, p, n);
    m.at += n;
    return num;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

}  // namespace

std::string SaveScreenshotPng(const std::string& file) {
  const int w = Screen::width(), h = Screen::height();
  if (w <= 0 || h <= 0) return "the screen has no size";
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface)
    return std::string("no picture of ") + std::to_string(w) + "x" + std::to_string(h) + ": " +
           SDL_GetError();
  std::string why;
  if (SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface)) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    {
      FrameDrawer drawer(r);
      drawer.Draw();
    }
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    MemoryOut png;
    SDL_RWops* out = OpenMemoryOut(png);
    if (!out || IMG_SavePNG_RW(surface, out, 1) != 0 || png.bytes.empty()) {
      why = std::string("cannot encode the PNG: ") + IMG_GetError();
    } else {
      // On failure the old picture, if any, is still whole: the new one went to a temporary
      // file beside it.
      why = WriteFileAtomically(file, png.bytes);
    }
  } else {
    why = std::string("no software renderer: ") + SDL_GetError();
  }
  SDL_FreeSurface(surface);
  return why;
}

// Pixels outside the image read as transparent black, so callers need no bounds check of their
// own. In an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
std::array<int, 4> Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const unsigned char* p =
      &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Leaves out untouched when loading or converting fails.
bool LoadImage(const std::string& file, Image& out) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return false;
  // Converting to RGBA byte order lets At return the four bytes as they lie, whatever format the
  // file had.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return false;
  out.width = s->w;
  out.height = s->h;
  out.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
  // Copied row by row because a surface's pitch may be larger than width * 4, while rgba is
  // tightly packed.
  for (int y = 0; y < s->h; ++y) {
    std::memcpy(&out.rgba[static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4],
                static_cast<const unsigned char*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(s->w) * 4);
  }
  SDL_FreeSurface(s);
  return true;
}

}  // namespace lg::sdl
