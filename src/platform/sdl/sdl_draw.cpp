#include "platform/sdl/sdl_draw.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/qoi.h"
#include "platform/drawing/raster_size.h"
#include "platform/drawing/render.h"
#include "platform/drawing/screen.h"
#include "platform/loading/asset_database.h"
#include "platform/sdl/sdl_backend.h"

namespace lg::sdl {

namespace {
constexpr float kDefaultHalfHeight = 3;  // without a camera
// A large picture not drawn for this many frames (two seconds at 60 fps) gives back its texture.
constexpr uint64_t kKeepUnusedFrames = 120;
int gSvgsRasterised = 0;
}  // namespace

int SvgsRasterised() { return gSvgsRasterised; }

FrameDrawer::FrameDrawer(SDL_Renderer* renderer)
    : renderer_(renderer), atlas_(renderer), text_(renderer, atlas_) {
  // The page fills as a stage's course draws more and more pictures (every frame of every
  // zombie it meets) though a frame draws few of them: when full, it is emptied (after
  // drawing what the frame has queued on it) and what is drawn is packed again. A frame that
  // fills it again after that (the almanac's board at full HD) empties it again rather than
  // taking a second page of 12 MB.
  atlas_.SetWhenFull([this] {
    Flush();
    RepackPages();
    return true;
  });
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  vertices_.reserve(4096);
  indices_.reserve(6144);
  frameTextures_.reserve(64);
}

FrameDrawer::~FrameDrawer() {
  for (size_t i = 0; i < cachedSprites_.size(); ++i) {
    // Another drawer may have taken the sprite's cache slot since.
    if (cachedSprites_[i]->texture == entries_[i]) cachedSprites_[i]->texture = nullptr;
    if (!entries_[i]->packed && entries_[i]->image.texture)
      SDL_DestroyTexture(entries_[i]->image.texture);
    delete entries_[i];
  }
  SDL_DestroyTexture(checker_);
}

// ---- textures

SDL_Texture* FrameDrawer::Checker() {
  if (checker_) return checker_;
  constexpr int kSide = 16, kCell = 4;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
  Uint32 black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      px[y * (s->pitch / 4) + x] = ((x / kCell + y / kCell) % 2) ? black : magenta;
    }
  }
  checker_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (checker_) SDL_SetTextureScaleMode(checker_, SDL_ScaleModeNearest);
  return checker_;
}

float FrameDrawer::RasterDensity() const {
  const Camera* cam = Camera::main();
  const float half = cam ? std::max(cam->halfHeight(), 0.01f) : kDefaultHalfHeight;
  const float screen = static_cast<float>(Screen::height()) / (2 * half);
  // The software renderer draws one frame at a known size: exactly that, so its blits need no
  // scaling.
  if (software_) return screen;
  // A window takes the build's density nearest above its screen's (drawn a little smaller, if
  // at all), and keeps it when the window is resized.
  for (int d : kRasterDensities) {
    if (static_cast<float>(d) >= screen - 0.01f) return static_cast<float>(d);
  }
  return static_cast<float>(kRasterDensities.back());
}

namespace {

constexpr int kHeldMargin = 2;  // pixels past a part that linear filtering at its edges reads

// The pixels of `part` of a w × h picture, rounded outwards, with `margin` more on each side.
SDL_Rect PartPixels(const FrameDrawer::Span& part, int w, int h, int margin) {
  const int x0 =
      std::max(0, static_cast<int>(std::floor(part.u0 * static_cast<float>(w))) - margin);
  const int y0 =
      std::max(0, static_cast<int>(std::floor(part.v0 * static_cast<float>(h))) - margin);
  const int x1 = std::min(w, static_cast<int>(std::ceil(part.u1 * static_cast<float>(w))) + margin);
  const int y1 = std::min(h, static_cast<int>(std::ceil(part.v1 * static_cast<float>(h))) + margin);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A copy of the pixels `r` of an RGBA surface.
SDL_Surface* CopyPart(SDL_Surface* rgba, const SDL_Rect& r) {
  SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, Atlas::kPageFormat);
  for (int y = 0; part && y < r.h; ++y) {
    std::memcpy(static_cast<Uint8*>(part->pixels) + static_cast<ptrdiff_t>(y) * part->pitch,
                static_cast<const Uint8*>(rgba->pixels) +
                    static_cast<ptrdiff_t>(r.y + y) * rgba->pitch + static_cast<ptrdiff_t>(r.x) * 4,
                static_cast<size_t>(r.w) * 4);
  }
  return part;
}

}  // namespace

std::optional<std::string> FrameDrawer::BuiltRasterBytes(const Sprite& s, int& width, int& height) {
  std::string ext = s.file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (s.missing || ext != ".svg" || s.width <= 0 || s.height <= 0) return std::nullopt;
  const float density = RasterDensity();
  const RasterPixels px = RasterSize(s.width, s.height, s.pixelsPerUnit, density);
  const auto built = std::find_if(kRasterDensities.begin(), kRasterDensities.end(),
                                  [&](int d) { return std::fabs(density - d) < 0.01f; });
  if (built == kRasterDensities.end()) return std::nullopt;
  // The build's picture, unless the SVG comes from a folder laid over the one holding it (a
  // test's or a designer's own SVG of that name): then it is the SVG's turn.
  const std::filesystem::path svgFolder = s.file.parent_path().parent_path();
  const std::filesystem::path rel =
      std::filesystem::path("raster") / std::to_string(*built) / (s.name + ".qoi");
  const auto& folders = AssetDatabase::Instance().folders();
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(*it / rel, ec)) {
      auto bytes = AssetDatabase::ReadFile(*it / rel);
      // The rasteriser may give the picture a pixel more than asked for; made for another
      // size, the SVG says what is right.
      if (!bytes || !QoiSize(*bytes, width, height) || std::abs(width - px.width) > 1 ||
          std::abs(height - px.height) > 1) {
        return std::nullopt;
      }
      return bytes;
    }
    if (*it == svgFolder) break;
  }
  return std::nullopt;
}

SDL_Surface* FrameDrawer::LoadBuiltRaster(const Sprite& s, const Span* part, SDL_Rect& held,
                                          int& width, int& height) {
  const auto bytes = BuiltRasterBytes(s, width, height);
  if (!bytes) return nullptr;
  held = part ? PartPixels(*part, width, height, kHeldMargin) : SDL_Rect{0, 0, width, height};
  if (held.w <= 0 || held.h <= 0) held = {0, 0, width, height};
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, held.w, held.h, 32, Atlas::kPageFormat);
  if (surface &&
      !DecodeQoi(*bytes, held.x, held.y, held.w, held.h, static_cast<uint8_t*>(surface->pixels),
                 static_cast<size_t>(surface->pitch))) {
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  return surface;
}

bool FrameDrawer::StreamLarge(const Sprite& s, const Span* part, SpriteTex& e) {
  int width = 0, height = 0;
  const auto bytes = BuiltRasterBytes(s, width, height);
  if (!bytes) return false;
  SDL_Rect held =
      part ? PartPixels(*part, width, height, kHeldMargin) : SDL_Rect{0, 0, width, height};
  if (held.w <= 0 || held.h <= 0) held = {0, 0, width, height};
  // First a look at every row (inked? opaque inside?), then the rows kept go into the texture
  // a strip at a time: neither the picture nor its part is ever held whole outside the GPU.
  std::vector<uint8_t> inked(static_cast<size_t>(held.h), 0);
  bool opaque = held.w >= 3 && held.h >= 3;
  if (!DecodeQoiRows(*bytes, held.x, held.y, held.w, held.h, [&](int y, const uint8_t* px) {
        for (int x = 0; x < held.w; ++x) {
          const uint8_t a = px[x * 4 + 3];
          if (a != 0) inked[static_cast<size_t>(y)] = 1;
          if (a != 255 && y > 0 && y + 1 < held.h && x > 0 && x + 1 < held.w) opaque = false;
        }
      })) {
    return false;
  }
  e.width = width;
  e.height = height;
  e.opaque = opaque;
  e.cropped = held.w < width || held.h < height;
  std::vector<Band> bands = opaque ? std::vector<Band>{} : InkedBands(inked);
  if (bands.empty()) {
    if (std::find(inked.begin(), inked.end(), 1) == inked.end()) {
      e.blank = true;
      return true;
    }
    bands.push_back({0, held.h, 0});
  }
  const int rows = bands.back().at + bands.back().y1 - bands.back().y0;
  const std::string& path = s.file.string();
  SDL_Texture* tex = MakeTexture(held.w, rows, path);
  if (!tex) return true;
  constexpr int kStripRows = 64;
  std::vector<uint8_t> strip(static_cast<size_t>(held.w) * 4 * kStripRows);
  int stripFirst = 0, stripRows = 0;  // texture rows in the strip
  auto flush = [&] {
    if (stripRows == 0) return;
    const SDL_Rect at{0, stripFirst, held.w, stripRows};
    SDL_UpdateTexture(tex, &at, strip.data(), held.w * 4);
    stripFirst += stripRows;
    stripRows = 0;
  };
  size_t band = 0;
  DecodeQoiRows(*bytes, held.x, held.y, held.w, held.h, [&](int y, const uint8_t* px) {
    while (band < bands.size() && y >= bands[band].y1) ++band;
    if (band == bands.size() || y < bands[band].y0) return;
    std::memcpy(strip.data() + static_cast<size_t>(stripRows) * held.w * 4, px,
                static_cast<size_t>(held.w) * 4);
    if (++stripRows == kStripRows) flush();
  });
  flush();
  e.image = {tex, {0, 0, 1, 1}};
  const bool whole = !e.cropped && bands.size() == 1 && rows == held.h;
  if (whole) return true;
  const float th = static_cast<float>(rows);
  for (const Band& b : bands) {
    const SDL_Rect r{held.x, held.y + b.y0, held.w, b.y1 - b.y0};
    e.pieces.push_back(
        {r, r, {tex, {0, static_cast<float>(b.at) / th, 1, static_cast<float>(r.h) / th}}});
  }
  return true;
}

SDL_Surface* FrameDrawer::LoadSpriteSurface(const Sprite& s, const Span* part, SDL_Rect& held,
                                            int& width, int& height) {
  if (s.missing || s.file.empty()) return nullptr;
  std::string ext = s.file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  const bool svg = ext == ".svg" && s.width > 0 && s.height > 0;
  RasterPixels px;
  if (svg) {
    const float density = RasterDensity();
    px = RasterSize(s.width, s.height, s.pixelsPerUnit, density);
    if (SDL_Surface* built = LoadBuiltRaster(s, part, held, width, height)) {
      return built;
    }
  }
  SDL_Surface* surface = nullptr;
  // Read through the asset database, the one place that reads asset bytes.
  std::string why;
  const auto bytes = AssetDatabase::ReadWhole(s.file, kSpriteLimit, why);
  if (SDL_RWops* rw =
          bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr) {
    surface = svg ? IMG_LoadSizedSVG_RW(rw, px.width, px.height) : IMG_Load_RW(rw, 0);
    if (svg) ++gSvgsRasterised;
    SDL_RWclose(rw);
  }
  if (!surface) {
    Log::Write("cannot load sprite " + s.file.string() + ": " + (bytes ? IMG_GetError() : why));
    return nullptr;
  }
  // One look at the pixels in the pages' byte order.
  if (surface->format->format != Atlas::kPageFormat) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, Atlas::kPageFormat, 0);
    SDL_FreeSurface(surface);
    if (!rgba) Log::Write("cannot convert sprite " + s.file.string() + ": " + SDL_GetError());
    surface = rgba;
  }
  if (!surface) return nullptr;
  width = surface->w;
  height = surface->h;
  held = part ? PartPixels(*part, width, height, kHeldMargin) : SDL_Rect{0, 0, width, height};
  if (held.w <= 0 || held.h <= 0) held = {0, 0, width, height};
  if (held.w < width || held.h < height) {
    SDL_Surface* cut = CopyPart(surface, held);
    SDL_FreeSurface(surface);
    surface = cut;
  }
  return surface;
}

SDL_Texture* FrameDrawer::MakeTexture(int w, int h, const std::string& path) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, Atlas::kPageFormat, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    Log::Write("cannot make a texture for " + path + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

SDL_Texture* FrameDrawer::MakeTexture(SDL_Surface* surface, const std::string& path) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!t) {
    Log::Write("cannot make a texture for " + path + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

namespace {

// Whether every pixel of the picture but its outermost rows and columns is opaque (a
// rasterised picture may end in a part-covered column).
// `rgba` is in the pages' byte order (RGBA).
bool InsideOpaque(SDL_Surface* rgba) {
  if (rgba->w < 3 || rgba->h < 3) return false;
  bool opaque = true;
  for (int y = 1; y + 1 < rgba->h && opaque; ++y) {
    const auto* row =
        static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 1; x + 1 < rgba->w && opaque; ++x) opaque = row[x * 4 + 3] == 255;
  }
  return opaque;
}

}  // namespace

std::vector<uint8_t> FrameDrawer::InkedRows(SDL_Surface* rgba) {
  std::vector<uint8_t> inked(static_cast<size_t>(rgba->h), 0);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* px =
        static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w && !inked[static_cast<size_t>(y)]; ++x) {
      inked[static_cast<size_t>(y)] = px[x * 4 + 3] != 0;
    }
  }
  return inked;
}

std::vector<FrameDrawer::Band> FrameDrawer::InkedBands(const std::vector<uint8_t>& inkedRows) {
  constexpr int kMargin = 2, kGap = 16;  // rows; shorter see-through runs stay
  const int h = static_cast<int>(inkedRows.size());
  std::vector<Band> bands;
  int kept = 0;
  auto inked = [&](int row) { return inkedRows[static_cast<size_t>(row)] != 0; };
  for (int y = 0; y < h;) {
    while (y < h && !inked(y)) ++y;
    if (y == h) break;
    int end = y + 1, clear = 0;
    for (; end < h && clear < kGap; ++end) clear = inked(end) ? 0 : clear + 1;
    end -= clear;
    const int y0 = std::max(0, y - kMargin), y1 = std::min(h, end + kMargin);
    if (!bands.empty() && y0 <= bands.back().y1) {
      kept += y1 - bands.back().y1;
      bands.back().y1 = y1;
    } else {
      bands.push_back({y0, y1, kept});
      kept += y1 - y0;
    }
    y = end;
  }
  if (bands.empty() || kept * 5 > h * 4) bands.clear();
  return bands;
}

bool FrameDrawer::LoadsLarge(const Sprite& s) {
  if (s.missing || s.width <= 0 || s.height <= 0) return false;
  const RasterPixels px = RasterSize(s.width, s.height, s.pixelsPerUnit, RasterDensity());
  return !Atlas::Fits(px.width, px.height) && px.height > Atlas::kStrip;
}

void FrameDrawer::ReleaseLarge(uint64_t before) {
  for (SpriteTex* e : entries_) {
    if (e->packed || e->released || !e->image.texture || e->usedFrame >= before) continue;
    SDL_DestroyTexture(e->image.texture);
    e->image.texture = nullptr;
    e->released = true;
  }
}

void FrameDrawer::LoadEntry(const Sprite& s, SpriteTex& e, const Span& shown) {
  const bool large = LoadsLarge(s);
  // A scene change: the pictures the last scene drew go before the new ones come.
  if (large) ReleaseLarge(frame_);
  e.image = {};
  e.pieces.clear();
  e.released = false;
  e.blank = false;
  e.usedFrame = frame_;
  // A large picture is held only as far as the screen shows it (a background's sky and yard
  // for taller screens, the street beyond a narrow one), read from the build's picture
  // without ever holding the whole.
  const Span whole;
  const bool part = large && !e.wholeFromNowOn && shown.u0 < shown.u1 && shown.v0 < shown.v1 &&
                    (shown.u0 > 0 || shown.v0 > 0 || shown.u1 < 1 || shown.v1 < 1);
  e.span = part ? shown : whole;
  if (large && StreamLarge(s, part ? &shown : nullptr, e)) return;
  SDL_Rect held{};
  SDL_Surface* rgba = LoadSpriteSurface(s, part ? &shown : nullptr, held, e.width, e.height);
  if (!rgba) return;
  e.cropped = held.w < e.width || held.h < e.height;
  e.opaque = InsideOpaque(rgba);
  const std::string& path = s.file.string();
  if (e.cropped) {
    if (!KeepBands(rgba, held, e, path) && !KeepPart(rgba, held, e, path)) e.blank = true;
  } else {
    // The software renderer packs too, so that its frames read the textures a GPU's do.
    e.packed = PackInked(rgba, e) || atlas_.Pack(rgba, e.image) || PackColumns(rgba, e);
    if (!e.packed && !(!e.opaque && KeepBands(rgba, held, e, path))) {
      e.image.texture = MakeTexture(rgba, path);
    }
  }
  SDL_FreeSurface(rgba);
}

bool FrameDrawer::PackInked(SDL_Surface* rgba, SpriteTex& e) {
  int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row =
        static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return false;
  // A see-through margin, so that filtering at the part's edges reads what it would read in
  // the whole picture.
  const SDL_Rect part = PartPixels({static_cast<float>(x0) / static_cast<float>(rgba->w),
                                    static_cast<float>(y0) / static_cast<float>(rgba->h),
                                    static_cast<float>(x1 + 1) / static_cast<float>(rgba->w),
                                    static_cast<float>(y1 + 1) / static_cast<float>(rgba->h)},
                                   rgba->w, rgba->h, kHeldMargin);
  // Not worth a piece for less than a tenth.
  if (static_cast<int64_t>(part.w) * part.h * 10 > static_cast<int64_t>(rgba->w) * rgba->h * 9) {
    return false;
  }
  AtlasImage image;
  if (!atlas_.Pack(rgba, image, &part)) return false;
  e.pieces.push_back({part, part, image});
  e.image = image;
  return true;
}

bool FrameDrawer::PackColumns(SDL_Surface* rgba, SpriteTex& e) {
  constexpr int kColumn = 2000, kSeam = 2;  // a column's pixels, and its margin on each side
  if (rgba->h > Atlas::kStrip || rgba->w > 4 * kColumn) return false;
  const int n = (rgba->w + kColumn - 1) / kColumn, step = (rgba->w + n - 1) / n;
  // Packed again from the first column when the page was emptied on the way.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const uint64_t generation = atlas_.generation();
    e.pieces.clear();
    bool packed = true;
    for (int x0 = 0; x0 < rgba->w && packed; x0 += step) {
      const int x1 = std::min(rgba->w, x0 + step);
      const int h0 = std::max(0, x0 - kSeam), h1 = std::min(rgba->w, x1 + kSeam);
      Piece piece{{x0, 0, x1 - x0, rgba->h}, {h0, 0, h1 - h0, rgba->h}, {}};
      packed = atlas_.Pack(rgba, piece.image, &piece.held);
      if (packed) e.pieces.push_back(piece);
    }
    if (!packed) break;  // what went onto the pages stays there unused
    if (atlas_.generation() == generation) {
      e.image = e.pieces.front().image;
      return true;
    }
  }
  e.pieces.clear();
  return false;
}

bool FrameDrawer::KeepBands(SDL_Surface* rgba, const SDL_Rect& held, SpriteTex& e,
                            const std::string& path) {
  const std::vector<Band> bands = InkedBands(InkedRows(rgba));
  if (bands.empty()) return false;
  const int height = bands.back().at + bands.back().y1 - bands.back().y0;
  // Each band goes from the decoded pixels straight into the texture: no copy of the bands.
  e.image.texture = MakeTexture(rgba->w, height, path);
  if (!e.image.texture) return false;
  const float th = static_cast<float>(height);
  for (const Band& b : bands) {
    const SDL_Rect at{0, b.at, rgba->w, b.y1 - b.y0};
    SDL_UpdateTexture(
        e.image.texture, &at,
        static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(b.y0) * rgba->pitch,
        rgba->pitch);
    const SDL_Rect rows{held.x, held.y + b.y0, held.w, b.y1 - b.y0};
    e.pieces.push_back({rows,
                        rows,
                        {e.image.texture,
                         {0, static_cast<float>(b.at) / th, 1, static_cast<float>(rows.h) / th}}});
  }
  return true;
}

bool FrameDrawer::KeepPart(SDL_Surface* rgba, const SDL_Rect& held, SpriteTex& e,
                           const std::string& path) {
  bool inked = false;
  for (int y = 0; y < rgba->h && !inked; ++y) {
    const auto* row =
        static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w && !inked; ++x) inked = row[x * 4 + 3] != 0;
  }
  if (!inked) return false;
  e.image.texture = MakeTexture(rgba, path);
  if (!e.image.texture) return false;
  e.pieces.push_back({held, held, {e.image.texture, {0, 0, 1, 1}}});
  return true;
}

FrameDrawer::Span FrameDrawer::OnScreen(const SDL_FPoint corners[4], const SDL_FPoint uv[4]) const {
  // The quad's sprite coordinates run from u = uv[3].x (corners 3, 0) to uv[2].x (2, 1), and
  // from v = uv[3].y (corners 3, 2) to uv[0].y (0, 1); a screen point is affine in them.
  const float ul = uv[3].x, ur = uv[2].x, vt = uv[3].y, vb = uv[0].y;
  const float ex = corners[2].x - corners[3].x, ey = corners[2].y - corners[3].y;
  const float fx = corners[0].x - corners[3].x, fy = corners[0].y - corners[3].y;
  const float det = ex * fy - ey * fx;
  Span all;
  if (!(std::fabs(det) > 1e-3f) || ul == ur || vt == vb) return all;
  float ku0 = 1, ku1 = 0, kv0 = 1, kv1 = 0;
  for (auto [x, y] : {std::pair{0, 0}, {outW_, 0}, {outW_, outH_}, {0, outH_}}) {
    const float dx = static_cast<float>(x) - corners[3].x,
                dy = static_cast<float>(y) - corners[3].y;
    const float ku = (dx * fy - dy * fx) / det, kv = (ex * dy - ey * dx) / det;
    ku0 = std::min(ku0, ku);
    ku1 = std::max(ku1, ku);
    kv0 = std::min(kv0, kv);
    kv1 = std::max(kv1, kv);
  }
  ku0 = std::max(ku0, 0.0f);
  kv0 = std::max(kv0, 0.0f);
  ku1 = std::min(ku1, 1.0f);
  kv1 = std::min(kv1, 1.0f);
  if (ku0 >= ku1 || kv0 >= kv1) return {0, 0, 0, 0};  // off screen
  const float ua = ul + ku0 * (ur - ul), ub = ul + ku1 * (ur - ul);
  const float va = vt + kv0 * (vb - vt), vb2 = vt + kv1 * (vb - vt);
  return {std::clamp(std::min(ua, ub), 0.0f, 1.0f), std::clamp(std::min(va, vb2), 0.0f, 1.0f),
          std::clamp(std::max(ua, ub), 0.0f, 1.0f), std::clamp(std::max(va, vb2), 0.0f, 1.0f)};
}

FrameDrawer::SpriteImage FrameDrawer::SpriteTexture(const Sprite& s) {
  return SpriteTexture(s, Span{});
}

FrameDrawer::SpriteImage FrameDrawer::SpriteTexture(const Sprite& s, const Span& shown) {
  auto* e = static_cast<SpriteTex*>(s.texture);
  if (!e || e->owner != renderer_) {
    // First use with this renderer: load once, and remember failures as the checker.
    e = new SpriteTex{};
    e->owner = renderer_;
    LoadEntry(s, *e, shown);
    entries_.push_back(e);
    cachedSprites_.push_back(&s);
    s.texture = e;
  } else if (e->released) {
    LoadEntry(s, *e, shown);
  } else if (e->cropped && shown.u0 < shown.u1 && !e->span.Contains(shown)) {
    // Shown further than the part held (a moved camera, a resized window): whole from now on.
    if (e->image.texture) SDL_DestroyTexture(e->image.texture);
    e->wholeFromNowOn = true;
    LoadEntry(s, *e, shown);
  }
  e->usedFrame = frame_;
  if (e->blank) return {};
  return e->image.texture ? e->image : SpriteImage{Checker(), {0, 0, 1, 1}};
}

void FrameDrawer::Picture(const Sprite& s, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                          SDL_Color c) {
  const Span shown = OnScreen(corners, uv);
  // A large picture off screen (a map page beside the one shown) is not even loaded.
  if (shown.u0 >= shown.u1 && LoadsLarge(s)) return;
  const SpriteImage img = SpriteTexture(s, shown);
  const auto* e = static_cast<const SpriteTex*>(s.texture);
  if (e->blank) return;
  if (e->pieces.empty() || img.texture != e->image.texture) {
    Quad(img, corners, uv, c);
    return;
  }
  // The quad's sprite coordinates run from u = uv[3].x (corners 3, 0) to uv[2].x (2, 1), and
  // from v = uv[3].y (its top, corners 3, 2) to uv[0].y (0, 1); a point of the quad is affine
  // in them. Each piece draws the part of the quad that its pixels cover.
  const float ul = uv[3].x, ur = uv[2].x, vt = uv[3].y, vb = uv[0].y;
  if (ul == ur || vt == vb) return;
  const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
  auto at = [&](float u, float v) {
    const float ku = (u - ul) / (ur - ul), kv = (v - vt) / (vb - vt);
    return SDL_FPoint{
        corners[3].x + (corners[2].x - corners[3].x) * ku + (corners[0].x - corners[3].x) * kv,
        corners[3].y + (corners[2].y - corners[3].y) * ku + (corners[0].y - corners[3].y) * kv};
  };
  for (const Piece& piece : e->pieces) {
    const SDL_Rect& d = piece.drawn;
    const float l = std::clamp(ul, d.x / w, (d.x + d.w) / w),
                r = std::clamp(ur, d.x / w, (d.x + d.w) / w);
    const float t = std::clamp(vt, d.y / h, (d.y + d.h) / h),
                b = std::clamp(vb, d.y / h, (d.y + d.h) / h);
    if (l == r || t == b) continue;
    const SDL_Rect& held = piece.held;
    const SDL_FRect& in = piece.image.uv;
    auto tex = [&](float u, float v) {
      return SDL_FPoint{
          in.x + (u * w - static_cast<float>(held.x)) / static_cast<float>(held.w) * in.w,
          in.y + (v * h - static_cast<float>(held.y)) / static_cast<float>(held.h) * in.h};
    };
    const SDL_FPoint p[4] = {at(l, b), at(r, b), at(r, t), at(l, t)};
    const SDL_FPoint q[4] = {tex(l, b), tex(r, b), tex(r, t), tex(l, t)};
    Quad(piece.image.texture, p, q, c);
  }
}

void FrameDrawer::MapUv(const SpriteImage& img, const SDL_FPoint in[4], SDL_FPoint out[4]) {
  for (int i = 0; i < 4; ++i) {
    out[i] = {img.uv.x + in[i].x * img.uv.w, img.uv.y + in[i].y * img.uv.h};
  }
}

void FrameDrawer::Quad(const SpriteImage& img, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                       SDL_Color c) {
  SDL_FPoint mapped[4];
  MapUv(img, uv, mapped);
  Quad(img.texture, corners, mapped, c);
}

// ---- batching

namespace {

bool Finite(const SDL_FPoint p[4]) {
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return false;
  }
  return true;
}

// The part of a rectangle quad (p[0] + s·e1 + t·e2, s and t in 0–1) that can touch a W×H
// target, as new corners and texture coordinates. False when none of it can.
bool ClipRectQuad(const SDL_FPoint p[4], const SDL_FPoint uv[4], float texW, float texH, int outW,
                  int outH, SDL_FPoint out[4], SDL_FPoint outUv[4]) {
  // Past the target's edges a clipped quad may keep up to the target's size, so that its
  // source rectangle falls on whole texels (SDL's blits take whole ones); a texel larger than
  // that is rounded instead.
  const float maxOverhang = static_cast<float>(std::max(outW, outH));
  const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
  const float e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
  const float l1 = e1x * e1x + e1y * e1y, l2 = e2x * e2x + e2y * e2y;
  // The target's corners in the quad's own coordinates (e1 and e2 are perpendicular).
  float s0 = 1e30f, s1 = -1e30f, t0 = 1e30f, t1 = -1e30f;
  for (auto [x, y] : {std::pair{0, 0}, {outW, 0}, {outW, outH}, {0, outH}}) {
    const float dx = static_cast<float>(x) - p[0].x, dy = static_cast<float>(y) - p[0].y;
    const float s = (dx * e1x + dy * e1y) / l1, t = (dx * e2x + dy * e2y) / l2;
    s0 = std::min(s0, s);
    s1 = std::max(s1, s);
    t0 = std::min(t0, t);
    t1 = std::max(t1, t);
  }
  s0 = std::max(s0, 0.0f);
  s1 = std::min(s1, 1.0f);
  t0 = std::max(t0, 0.0f);
  t1 = std::min(t1, 1.0f);
  if (s0 >= s1 || t0 >= t1) return false;

  const float du = uv[1].x - uv[0].x, dv = uv[3].y - uv[0].y;
  // Widen a cut side to the next texel edge, so the blit's whole-texel source maps exactly.
  auto snap = [maxOverhang](float& a, float& b, float start, float d, float texels, float pixels) {
    if (texels <= 0 || std::fabs(d) * texels < 1e-6f) return;
    auto toTexel = [&](float f) { return (start + f * d) * texels; };
    auto fromTexel = [&](float x) { return (x / texels - start) / d; };
    float na = a, nb = b;
    if (a > 0) {
      na = std::max(0.0f, fromTexel(d > 0 ? std::floor(toTexel(a)) : std::ceil(toTexel(a))));
    }
    if (b < 1) {
      nb = std::min(1.0f, fromTexel(d > 0 ? std::ceil(toTexel(b)) : std::floor(toTexel(b))));
    }
    if ((a - na) * pixels <= maxOverhang && (nb - b) * pixels <= maxOverhang) {
      a = na;
      b = nb;
    }
  };
  snap(s0, s1, uv[0].x, du, texW, std::sqrt(l1));
  snap(t0, t1, uv[0].y, dv, texH, std::sqrt(l2));

  auto at = [&](float s, float t) {
    return SDL_FPoint{p[0].x + s * e1x + t * e2x, p[0].y + s * e1y + t * e2y};
  };
  auto uvAt = [&](float s, float t) { return SDL_FPoint{uv[0].x + s * du, uv[0].y + t * dv}; };
  const float corners[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
  for (int i = 0; i < 4; ++i) {
    out[i] = at(corners[i][0], corners[i][1]);
    outUv[i] = uvAt(corners[i][0], corners[i][1]);
  }
  return true;
}

}  // namespace

void FrameDrawer::Count(SDL_Texture* tex) {
  if (stats_.quads++ > 0 && tex == countTex_) return;
  ++stats_.drawCalls;
  countTex_ = tex;
  if (tex && std::find(frameTextures_.begin(), frameTextures_.end(), tex) == frameTextures_.end()) {
    frameTextures_.push_back(tex);
  }
}

void FrameDrawer::Flush() {
  if (!indices_.empty()) {
    SDL_RenderGeometry(renderer_, batchTex_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  }
  vertices_.clear();
  indices_.clear();
}

void FrameDrawer::Quad(SDL_Texture* tex, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                       SDL_Color c) {
  Count(tex);
  if (software_) {
    if (!CopyQuad(tex, corners, uv, c)) ClippedPolygon(tex, corners, uv, c);
    return;
  }
  if (tex != batchTex_) {
    Flush();
    batchTex_ = tex;
  }
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], c, uv[i]});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void FrameDrawer::ClippedPolygon(SDL_Texture* tex, const SDL_FPoint corners[4],
                                 const SDL_FPoint uv[4], SDL_Color c) {
  if (!Finite(corners)) return;
  // Cut by each edge of the target in turn; texture coordinates are affine over the quad, so
  // they cut along.
  // Each cut adds at most one corner: 4 + 4.
  struct Polygon {
    std::array<SDL_Vertex, 8> v;
    size_t n = 0;
    void push_back(const SDL_Vertex& x) { v[n++] = x; }
    size_t size() const { return n; }
  } poly, next;
  for (int i = 0; i < 4; ++i) poly.push_back({corners[i], c, uv[i]});
  const float W = static_cast<float>(outW_), H = static_cast<float>(outH_);
  auto cut = [&](auto inside, auto crossing) {
    next.n = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
      const SDL_Vertex& a = poly.v[i];
      const SDL_Vertex& b = poly.v[(i + 1) % poly.size()];
      const bool ina = inside(a.position), inb = inside(b.position);
      if (ina) next.push_back(a);
      if (ina != inb) {
        const float k = crossing(a.position, b.position);
        next.push_back({{a.position.x + k * (b.position.x - a.position.x),
                         a.position.y + k * (b.position.y - a.position.y)},
                        c,
                        {a.tex_coord.x + k * (b.tex_coord.x - a.tex_coord.x),
                         a.tex_coord.y + k * (b.tex_coord.y - a.tex_coord.y)}});
      }
    }
    poly = next;
  };
  cut([](SDL_FPoint p) { return p.x >= 0; },
      [](SDL_FPoint a, SDL_FPoint b) { return a.x / (a.x - b.x); });
  cut([W](SDL_FPoint p) { return p.x <= W; },
      [W](SDL_FPoint a, SDL_FPoint b) { return (W - a.x) / (b.x - a.x); });
  cut([](SDL_FPoint p) { return p.y >= 0; },
      [](SDL_FPoint a, SDL_FPoint b) { return a.y / (a.y - b.y); });
  cut([H](SDL_FPoint p) { return p.y <= H; },
      [H](SDL_FPoint a, SDL_FPoint b) { return (H - a.y) / (b.y - a.y); });
  if (poly.size() < 3) return;
  if (tex != batchTex_) {
    Flush();
    batchTex_ = tex;
  }
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), poly.v.begin(),
                   poly.v.begin() + static_cast<std::ptrdiff_t>(poly.n));
  for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
    for (int k : {0, i, i + 1}) indices_.push_back(base + k);
  }
}

bool FrameDrawer::CopyQuad(SDL_Texture* tex, const SDL_FPoint corners[4], const SDL_FPoint uvIn[4],
                           SDL_Color c) {
  if (!Finite(corners)) return true;
  float e1x = corners[1].x - corners[0].x, e1y = corners[1].y - corners[0].y;
  float e2x = corners[3].x - corners[0].x, e2y = corners[3].y - corners[0].y;
  float w = std::hypot(e1x, e1y), h = std::hypot(e2x, e2y);
  if (w < 1e-3f || h < 1e-3f) return true;                             // nothing to see
  if (std::fabs(e1x * e2x + e1y * e2y) > 1e-3f * w * h) return false;  // sheared
  int tw = 0, th = 0;
  if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  // Clipped to the target first: SDL's software blits allocate the whole destination when it
  // crosses an edge (and a turned one always), so a giant quad would take gigabytes.
  SDL_FPoint p[4], uv[4];
  if (!ClipRectQuad(corners, uvIn, static_cast<float>(tw), static_cast<float>(th), outW_, outH_, p,
                    uv)) {
    return true;
  }
  e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
  e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
  w = std::hypot(e1x, e1y), h = std::hypot(e2x, e2y);
  if (w < 1e-3f || h < 1e-3f) return true;
  Flush();
  const float cx = (p[0].x + p[2].x) / 2, cy = (p[0].y + p[2].y) / 2;
  const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
  if (!tex) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &dst);
    return true;
  }
  // The texture's x axis goes along e1 after the turn; its y axis (down) must go along -e2,
  // else the quad is mirrored: flip, and turn the other way round.
  float angle = std::atan2(e1y, e1x);
  const bool mirrored = (-std::sin(angle)) * -e2x + std::cos(angle) * -e2y < 0;
  if (mirrored) angle += Mathf::PI;
  const float u0 = std::min(uv[0].x, uv[2].x), u1 = std::max(uv[0].x, uv[2].x);
  const float v0 = std::min(uv[0].y, uv[2].y), v1 = std::max(uv[0].y, uv[2].y);
  const int sx = static_cast<int>(std::lround(u0 * static_cast<float>(tw)));
  const int sy = static_cast<int>(std::lround(v0 * static_cast<float>(th)));
  const SDL_Rect src{sx, sy,
                     std::max(1, static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - sx),
                     std::max(1, static_cast<int>(std::lround(v1 * static_cast<float>(th))) - sy)};
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  const double degrees = angle * 180.0 / Mathf::PI;
  if (!mirrored && std::fabs(std::remainder(degrees, 360.0)) < 0.01) {
    SDL_RenderCopyF(renderer_, tex, &src, &dst);  // the plain blit; Ex rotates through a copy
  } else {
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, degrees, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
  return true;
}

void FrameDrawer::FillRect(float x, float y, float w, float h, SDL_Color c) {
  const SDL_FPoint p[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
  const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const AtlasImage& white = atlas_.White();
  if (!white || !software_) {
    Quad(white ? white : AtlasImage{}, p, uv, c);
    return;
  }
  // The software renderer fills as it always has, counted on the white patch's page, where a
  // GPU's fill goes.
  Count(white.texture);
  if (!CopyQuad(nullptr, p, uv, c)) ClippedPolygon(nullptr, p, uv, c);
}

// ---- world

bool FrameDrawer::HidesScreen(const Camera& cam, const SpriteRenderer& r) {
  // Only a large picture can: a quick look at its size first.
  if (r.color.a < 1 || !r.sprite || r.sprite->missing) return false;
  const SpriteQuad q = r.Quad();
  if (q.fill < 1) return false;
  SDL_FPoint p[4];
  for (int i = 0; i < 4; ++i) {
    const Vec3 s = cam.WorldToScreenPoint(q.corners[i]);
    p[i] = {s.x, static_cast<float>(outH_) - s.y};
  }
  // The screen's corners in the quad's own coordinates (p0 + s·e1 + t·e2), each at least
  // `ms`, `mt` inside: linear filtering there reads only the picture's inner pixels.
  const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
  const float e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
  const float det = e1x * e2y - e1y * e2x;
  if (std::fabs(det) < 1 || std::fabs(det) < static_cast<float>(outW_) * static_cast<float>(outH_))
    return false;
  auto inside = [&](float ms, float mt) {
    for (auto [x, y] : {std::pair{0, 0}, {outW_, 0}, {outW_, outH_}, {0, outH_}}) {
      const float dx = static_cast<float>(x) - p[0].x, dy = static_cast<float>(y) - p[0].y;
      const float s = (dx * e2y - dy * e2x) / det, t = (e1x * dy - e1y * dx) / det;
      if (s < ms || s > 1 - ms || t < mt || t > 1 - mt) return false;
    }
    return true;
  };
  if (!inside(0, 0)) return false;
  const SDL_FPoint uv[4] = {{q.uv[0].x, q.uv[0].y},
                            {q.uv[1].x, q.uv[1].y},
                            {q.uv[2].x, q.uv[2].y},
                            {q.uv[3].x, q.uv[3].y}};
  SpriteTexture(*r.sprite, OnScreen(p, uv));
  const auto* e = static_cast<const SpriteTex*>(r.sprite->texture);
  return e && e->opaque &&
         inside(2.0f / static_cast<float>(e->width), 2.0f / static_cast<float>(e->height));
}

void FrameDrawer::DrawSprite(const Camera& cam, const SpriteRenderer& r) {
  const SpriteQuad q = r.Quad();
  if (q.fill <= 0) return;
  const SDL_FPoint uv[4] = {{q.uv[0].x, q.uv[0].y},
                            {q.uv[1].x, q.uv[1].y},
                            {q.uv[2].x, q.uv[2].y},
                            {q.uv[3].x, q.uv[3].y}};
  SDL_FPoint p[4];
  for (int i = 0; i < 4; ++i) {
    const Vec3 v = cam.WorldToScreenPoint(q.visible[static_cast<size_t>(i)]);
    p[i] = {v.x, static_cast<float>(outH_) - v.y};
  }
  Picture(*r.sprite, p, uv, ToSdl(r.color));
}

void FrameDrawer::DrawTextMesh(const Camera& cam, const TextRenderer& t) {
  if (t.fontSize <= 0) return;
  const Affine m = t.transform().localToWorld();
  const float worldSize = static_cast<float>(t.fontSize) / 100.0f;
  // Render at the pixel size the text covers on screen, scale and camera included.
  const Vec3 a = cam.WorldToScreenPoint(m.Point({0, 0, 0}));
  const Vec3 b = cam.WorldToScreenPoint(m.Point({0, worldSize, 0}));
  const float px = std::hypot(b.x - a.x, b.y - a.y);
  if (px < 1) return;
  const auto align = t.alignment == TextAlignment::Left    ? TextCache::Left
                     : t.alignment == TextAlignment::Right ? TextCache::Right
                                                           : TextCache::Center;
  TextStyle base;
  base.color = t.color;
  base.size = t.fontSize;
  float bw = 0, bh = 0;
  const auto& pieces = LayoutText(t.text, base, px / static_cast<float>(t.fontSize), align, bw, bh);
  const float unit = worldSize / px;  // world units per rendered pixel
  const float x0 = align == TextCache::Left ? 0 : align == TextCache::Right ? -bw : -bw / 2;
  const float y0 = bh / 2;
  // The block's top-left on screen (y down) and a rendered pixel's steps right and down. An
  // upright, unscaled text steps exactly one screen pixel, so its glyphs keep whole-pixel
  // offsets from one another and round on screen as the whole line does.
  auto screen = [&](float x, float y) {
    const Vec3 v = cam.WorldToScreenPoint(m.Point({x, y, 0}));
    return SDL_FPoint{v.x, static_cast<float>(outH_) - v.y};
  };
  // Snapped to 1/256 pixel, so that float noise in the transform does not decide on which
  // side of a pixel edge a line lands.
  const SDL_FPoint raw = screen(x0 * unit, y0 * unit);
  const SDL_FPoint o{std::round(raw.x * 256) / 256, std::round(raw.y * 256) / 256};
  const SDL_FPoint ox = screen((x0 + 1) * unit, y0 * unit);
  const SDL_FPoint oy = screen(x0 * unit, (y0 - 1) * unit);
  SDL_FPoint ax{ox.x - raw.x, ox.y - raw.y}, ay{oy.x - raw.x, oy.y - raw.y};
  if (std::fabs(ax.x - 1) < 1e-3f && std::fabs(ax.y) < 1e-3f && std::fabs(ay.x) < 1e-3f &&
      std::fabs(ay.y - 1) < 1e-3f) {
    ax = {1, 0};
    ay = {0, 1};
  }
  for (const TextPiece& p : pieces) {
    SDL_FPoint uv[4];
    p.Corners(uv);
    const SDL_FPoint tl{o.x + p.x * ax.x + p.y * ay.x, o.y + p.x * ax.y + p.y * ay.y};
    const SDL_FPoint right{p.w * ax.x, p.w * ax.y}, down{p.h * ay.x, p.h * ay.y};
    const SDL_FPoint c[4] = {{tl.x + down.x, tl.y + down.y},
                             {tl.x + down.x + right.x, tl.y + down.y + right.y},
                             {tl.x + right.x, tl.y + right.y},
                             tl};
    Quad(p.texture, c, uv, p.color);
  }
}

void FrameDrawer::RepackPages() {
  for (SpriteTex* e : entries_) {
    if (!e->packed) continue;
    e->image = {};
    e->pieces.clear();
    e->packed = false;
    e->released = true;
  }
  text_.ForgetPaged();
  atlas_.Reset();
}

void FrameDrawer::Draw() {
  SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
  ++frame_;
  // A frame that needed a second page (more than one page's pictures at once) gives it back.
  if (atlas_.pages() > 1) RepackPages();
  const Camera* cam = Camera::main();
  SDL_Color bg = ToSdl(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
  batchTex_ = nullptr;
  stats_ = {};
  countTex_ = nullptr;
  frameTextures_.clear();

  RenderWorld* world = RenderWorld::Get();
  if (world && cam) {
    const std::vector<DrawItem>& list = world->DrawList();
    // What lies under an opaque picture that covers the whole screen (the sky and yard a
    // background keeps for taller screens) is neither drawn nor loaded.
    size_t first = list.size();
    while (first > 0 && !(list[first - 1].sprite && HidesScreen(*cam, *list[first - 1].sprite))) {
      --first;
    }
    if (first > 0) --first;
    for (size_t i = first; i < list.size(); ++i) {
      const DrawItem& it = list[i];
      if (it.sprite) {
        if (it.sprite->color.a > 0) DrawSprite(*cam, *it.sprite);
      } else if (it.text) {
        DrawTextMesh(*cam, *it.text);
      }
    }
  }
  DrawUi();
  Flush();
  if (frame_ > kKeepUnusedFrames) ReleaseLarge(frame_ - kKeepUnusedFrames);
  stats_.textures = static_cast<int>(frameTextures_.size());
  if (world) world->lastFrame = stats_;
}

}  // namespace lg::sdl
