// What the app sees of the SDL backend. No SDL header here: src/app includes this, and only
// src/platform/sdl/ may include SDL.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace lg::sdl {

struct WindowSettings {
  std::string title = "Lawnguard";
  int width = 1280;  // window size in screen points; the drawable may be larger (high DPI)
  int height = 720;
  bool audio = true;
};

// Window, renderer, input and audio devices. Open() plugs the devices into the current engine.
class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Empty once the window is open, else why none can be made ("cannot open a window: …").
  std::string Open(const WindowSettings& settings);
  void Close();

  // Polls SDL events: pointer and keys are queued for the engine's next input step; window
  // events update lg::Screen; closing the window asks the engine to quit.
  void PumpEvents();
  // Blocks up to `ms` for an event; used while the app sits in the background.
  void WaitEvents(int ms);
  // True while the app is in the background (Android) or minimised. entered/left latch once.
  bool backgrounded() const;
  bool TakeEnteredBackground();
  bool TakeLeftBackground();
  bool TakeFocusLost();    // the window lost the keyboard focus since the last call
  bool TakeFocusGained();  // and got it back

  void DrawAndPresent();  // the current engine's frame
  bool vsync() const;     // presenting waits for the display

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Draws the current engine's frame with SDL's software renderer into an image of lg::Screen's
// size and saves it as PNG, written whole or not at all (a temporary file renamed over the
// old one). Needs no window or display. Empty on success, else why not.
std::string SaveScreenshotPng(const std::string& file);

// How many SVG sprites this process has rasterised while running, by every drawer; the build's
// pictures (tools/raster) count none. The browser test reads it to see the start paid for none.
int SvgsRasterised();

// Installs lg::TextMetrics for as long as the handle is held: text measured by the drawer's own
// layout on a software renderer, with no display needed. Null, with a log line, when it cannot.
std::shared_ptr<void> InstallTextMetrics();

// A drawing target for benchmarks and tools: the software renderer over an RGBA image, or an
// accelerated renderer on a hidden window. Draws the current engine's frame.
class DrawTarget {
 public:
  enum class Kind { Software, Accelerated };
  // Null, with a log line, when this kind cannot be made here (no display, no GPU context).
  static std::unique_ptr<DrawTarget> Create(Kind kind, int width, int height);
  virtual ~DrawTarget() = default;
  virtual void DrawFrame() = 0;  // draw and present, waiting until the pixels are done
  // Loads the textures of every sprite named (rasterising SVGs); returns how many loaded.
  virtual int LoadSprites(const std::vector<std::string>& names) = 0;
  virtual std::string rendererName() const = 0;
  virtual int drawCalls() const = 0;  // of the last frame
  virtual int quads() const = 0;
  // Draws the current engine's frame, reads it back and saves it as PNG; false with a log
  // line on failure.
  virtual bool SavePng(const std::string& file) = 0;
};

// Reads a PNG (or any image SDL_image knows) as RGBA bytes, row by row from the top; for tests
// and tools that check screenshots.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // Pixel at (x, y) counted from the top-left; {r, g, b, a}.
  std::array<int, 4> At(int x, int y) const;
};
bool LoadImage(const std::string& file, Image& out);

// The user's writable data folder for this game (SDL's pref path), with a trailing separator;
// empty when the platform gives none.
std::string UserDataFolder();

// Seconds on a monotonic high-resolution clock.
double NowSeconds();
void SleepSeconds(double s);

}  // namespace lg::sdl
