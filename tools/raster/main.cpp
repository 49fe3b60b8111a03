// lg_raster ASSETS OUT [--jobs N]
// Rasterises every ASSETS/sprites/NAME.svg with SDL2_image (nanosvg) at each density of
// lg::kRasterDensities, at the size the game draws it there (lg::RasterSize, with the
// sprite's pixelsPerUnit from NAME.sprite.json), into OUT/raster/<density>/NAME.qoi. A picture
// newer than its SVG and its sidecar is kept; one whose SVG is gone is removed. Exit status 1
// with a one-line reason when a sprite cannot be read or rasterised, 2 for a bad command line.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/drawing/raster_size.h"

namespace {

namespace fs = std::filesystem;

// One sprite at one density. main fills the fields shared by all densities once, then copies the
// struct for each density, so the workers have no mutable job data in common.
struct Job {
  fs::path svg, sidecar, out;
  std::string text;  // the SVG
  lg::RasterPixels size;
};

// Returns an empty string for a file that cannot be opened. An unreadable sidecar therefore shows
// up later as JSON that does not parse.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A picture that is newer than everything it is made from.
bool UpToDate(const Job& j) {
  std::error_code ec;
  const auto made = fs::last_write_time(j.out, ec);
  // No picture has been made yet, or its time cannot be read: make it.
  if (ec) return false;
  // On failure last_write_time returns the smallest time, which would pass as old, so ec has to be
  // tested as well.
  if (fs::last_write_time(j.svg, ec) > made || ec) return false;
  // A sprite without a sidecar is not stale for that reason, and equal times count as up to date.
  return !fs::exists(j.sidecar, ec) || fs::last_write_time(j.sidecar, ec) <= made;
}

// The picture as QOI (qoiformat.org: lossless, and decoded several times faster than PNG,
// which the first frame feels; SDL_image reads it).
std::string Qoi(SDL_Surface* rgba) {
  std::string o = "qoif";
  // Most significant byte first, whatever the host's byte order: a width of 300 is written as 00
  // 00 01 2c.
  auto put32 = [&](uint32_t v) {
    for (int shift : {24, 16, 8, 0}) o.push_back(static_cast<char>((v >> shift) & 0xff));
  };
  put32(static_cast<uint32_t>(rgba->w));
  put32(static_cast<uint32_t>(rgba->h));
  o.push_back(4);  // RGBA
  o.push_back(0);  // sRGB with linear alpha
  // A decoder rebuilds this table and prev from the bytes alone, so both must start with these
  // values and change in step with it.
  unsigned char seen[64][4] = {};
  unsigned char prev[4] = {0, 0, 0, 255};
  int run = 0;
  const auto flushRun = [&] {
    // The length is stored less one. A run of 62 gives 0xfd; longer ones would collide with 0xfe
    // and 0xff, the tags of full pixels, hence the flush at 62 below.
    if (run > 0) o.push_back(static_cast<char>(0xc0 | (run - 1)));
    run = 0;
  };
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row =
        static_cast<const unsigned char*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const unsigned char* p = row + x * 4;
      if (std::memcmp(p, prev, 4) == 0) {
        if (++run == 62) flushRun();
        continue;
      }
      // The pending run stands for earlier pixels, so it must go out before this one.
      flushRun();
      // The pixel's slot in seen. Opaque black gives 255 * 11 % 64 = 53.
      const int h = (p[0] * 3 + p[1] * 5 + p[2] * 7 + p[3] * 11) % 64;
      if (std::memcmp(seen[h], p, 4) == 0) {
        o.push_back(static_cast<char>(h));
      } else if (p[3] == prev[3]) {
        // Differences wrap modulo 256, as the decoder's additions do: from 255 to 1 is +2, not
        // -254.
        const int dr = static_cast<signed char>(p[0] - prev[0]);
        const int dg = static_cast<signed char>(p[1] - prev[1]);
        const int db = static_cast<signed char>(p[2] - prev[2]);
        const int drg = dr - dg, dbg = db - dg;
        if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
          // Two bits a channel, biased by 2: (1, 0, -1) becomes 0x79.
          o.push_back(static_cast<char>(0x40 | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
        } else if (dg >= -32 && dg <= 31 && drg >= -8 && drg <= 7 && dbg >= -8 && dbg <= 7) {
          // Red and blue are stored relative to green's change. For (12, 10, 5) drg is 2 and dbg
          // is -5, giving 0xaa 0xa3.
          o.push_back(static_cast<char>(0x80 | (dg + 32)));
          o.push_back(static_cast<char>((drg + 8) << 4 | (dbg + 8)));
        } else {
          o.push_back(static_cast<char>(0xfe));
          o.append(reinterpret_cast<const char*>(p), 3);
        }
      } else {
        // The difference forms carry no alpha, so a changed alpha that is not in the table needs
        // all four channels.
        o.push_back(static_cast<char>(0xff));
        o.append(reinterpret_cast<const char*>(p), 4);
      }
      std::memcpy(seen[h], p, 4);
      std::memcpy(prev, p, 4);
    }
  }
  // The image may end inside a run.
  flushRun();
  o.append(7, '\0');
  o.push_back(1);
  return o;
}

// Empty on success, else why not.
std::string Rasterise(const Job& j) {
  // SDL reads straight from j.text without copying it, so the string must stay untouched until the
  // close below.
  SDL_RWops* rw = SDL_RWFromConstMem(j.text.data(), static_cast<int>(j.text.size()));
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, j.size.width, j.size.height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) return std::string("cannot rasterise: ") + IMG_GetError();
  // Qoi reads four bytes a pixel in the order R, G, B, A, which RGBA32 gives on either byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return std::string("cannot convert: ") + SDL_GetError();
  const std::string bytes = Qoi(rgba);
  SDL_FreeSurface(rgba);
  // The picture is written beside its target and renamed into place. A half-written file under the
  // final name would have a new time, and UpToDate would keep it.
  const fs::path part = j.out.string() + ".part";
  bool saved = false;
  {
    // The inner scope closes the file before it is renamed.
    std::ofstream f(part, std::ios::binary);
    saved = static_cast<bool>(f.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
  }
  std::error_code ec;
  // The comma runs the rename and then tests ec; the rename is skipped when writing failed.
  if (!saved || (fs::rename(part, j.out, ec), ec)) {
    fs::remove(part, ec);
    return "cannot write " + j.out.string();
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // hardware_concurrency may return 0 when it does not know, so the lower bound of 1 is needed.
  unsigned jobs = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  if (args.size() == 4 && args[2] == "--jobs") {
    // atoi gives 0 for text that is not a number, which becomes one job.
    jobs = static_cast<unsigned>(std::max(1, std::atoi(args[3].c_str())));
    args.resize(2);
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: lg_raster ASSETS OUT [--jobs N]\n");
    return 2;
  }
  const fs::path sprites = fs::path(args[0]) / "sprites", out = fs::path(args[1]) / "raster";
  std::error_code ec;
  if (!fs::is_directory(sprites, ec)) {
    std::fprintf(stderr, "lg_raster: no folder %s\n", sprites.string().c_str());
    return 2;
  }

  std::vector<Job> todo;
  // Every picture that should exist, stale or not. It decides what is deleted below and gives the
  // up-to-date count.
  std::vector<fs::path> keep;
  for (const auto& entry : fs::directory_iterator(sprites)) {
    if (entry.path().extension() != ".svg") continue;
    const std::string name = entry.path().stem().string();
    Job j;
    j.svg = entry.path();
    j.sidecar = sprites / (name + ".sprite.json");
    j.text = ReadAll(j.svg);
    float w = 0, h = 0;
    if (!lg::SvgSize(j.text, w, h)) {
      std::fprintf(stderr, "lg_raster: %s: no size on its <svg> element\n", j.svg.c_str());
      return 1;
    }
    float ppu = 100;
    if (fs::exists(j.sidecar, ec)) {
      // With exceptions switched off, bad JSON comes back as a discarded value, which is tested
      // next.
      const auto meta = nlohmann::json::parse(ReadAll(j.sidecar), nullptr, false);
      if (meta.is_discarded() || !meta.is_object() ||
          (meta.contains("pixelsPerUnit") && !meta["pixelsPerUnit"].is_number())) {
        std::fprintf(stderr, "lg_raster: %s: not a sprite sidecar (pixelsPerUnit)\n",
                     j.sidecar.c_str());
        return 1;
      }
      ppu = meta.value("pixelsPerUnit", 100.0f);
    }
    // The game's sprite size is the SVG's, rounded to whole pixels.
    const int width = static_cast<int>(std::lround(w)), height = static_cast<int>(std::lround(h));
    for (int density : lg::kRasterDensities) {
      Job at = j;
      at.size = lg::RasterSize(width, height, ppu, static_cast<float>(density));
      at.out = out / std::to_string(density) / (name + ".qoi");
      keep.push_back(at.out);
      if (!UpToDate(at)) todo.push_back(std::move(at));
    }
  }
  // The folders must exist before the loop below iterates over them and before the workers write
  // into them.
  for (int density : lg::kRasterDensities) fs::create_directories(out / std::to_string(density));
  // Pictures of sprites that are gone.
  for (int density : lg::kRasterDensities) {
    for (const auto& entry : fs::directory_iterator(out / std::to_string(density))) {
      // This also clears .part files left by an interrupted run, so it has to finish before the
      // workers create new ones.
      if (std::find(keep.begin(), keep.end(), entry.path()) == keep.end()) {
        fs::remove(entry.path(), ec);
      }
    }
  }

  std::atomic<size_t> next{0};
  std::mutex failing;
  std::string failure;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < jobs; ++t) {
    workers.emplace_back([&] {
      // The atomic increment hands each index to one worker; a worker stops once its index is past
      // the end.
      for (size_t i; (i = next++) < todo.size();) {
        if (std::string why = Rasterise(todo[i]); !why.empty()) {
          std::lock_guard<std::mutex> lock(failing);
          // Only the first reason is kept, and the remaining pictures are still made, so a later
          // run can keep them.
          if (failure.empty()) failure = todo[i].svg.string() + ": " + why;
        }
      }
    });
  }
  // After the joins no worker can touch failure, so it is read without the lock.
  for (auto& w : workers) w.join();
  if (!failure.empty()) {
    std::fprintf(stderr, "lg_raster: %s\n", failure.c_str());
    return 1;
  }
  std::printf("lg_raster: %zu pictures made, %zu up to date\n", todo.size(),
              keep.size() - todo.size());
  return 0;
}
