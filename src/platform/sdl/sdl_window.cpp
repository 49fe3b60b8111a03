/*
 * Opens the game's window, connects it to the engine and turns SDL's events into state that a main
 * loop can poll. Open builds window, renderer and drawer in that order, then hands over the input
 * and audio devices; Close takes the devices back and tears down in reverse. Impl::Handle records
 * window and app changes as flags, which the Take methods report once, and passes other events to
 * the input device. DrawAndPresent does nothing unless a drawer exists.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/screen.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/sdl/sdl_input.h"
#include "platform/ui/input.h"

namespace lg::sdl {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  std::unique_ptr<FrameDrawer> drawer;
  SdlInputDevice input;
  std::unique_ptr<SdlAudioDevice> audio;
  // Two separate reasons to be out of sight, each cleared by its own events; either one alone
  // counts as background.
  bool background = false, minimised = false;
  // Raised on a change and held until taken, so a change is not lost between two polls.
  bool entered = false, left = false;
  bool focusLost = false;
  bool focusGained = false;

  void UpdateScreen() {
    int w = 0, h = 0;
    // A failed query or an empty size leaves the last good screen size in place.
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
      Screen::SetSize(w, h);
    }
  }
  void Handle(const SDL_Event& e);
  // Flags are raised only when the combined state changes. Minimising and then going to the
  // background raises `entered` once, and `left` waits until both reasons are gone.
  void SetBackground(bool bg, bool min) {
    bool was = background || minimised;
    background = bg;
    minimised = min;
    bool now = background || minimised;
    if (now && !was) entered = true;
    if (!now && was) left = true;
  }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() { Close(); }

// Empty on success, else the reason. A window or renderer made before a failure stays in Impl for
// Close to release.
std::string Window::Open(const WindowSettings& settings) {
  Impl& m = *impl_;
  // Touch and mouse each arrive once: we drop SDL's synthesised copies ourselves, and keep the
  // hints that make them so, explicitly, on every platform.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return std::string("cannot start SDL video: ") + SDL_GetError();
  }
  m.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m.window) return std::string("cannot open a window: ") + SDL_GetError();
  m.renderer =
      SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!m.renderer) {
    Log::Write(std::string("no accelerated renderer (") + SDL_GetError() +
               "); drawing in software");
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!m.renderer) return std::string("cannot create a renderer: ") + SDL_GetError();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(m.renderer, &info);
  // Asked of the renderer actually obtained, since the request for vsync may not be met and the
  // software fallback does not ask for it.
  m.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  Log::Write(std::string("renderer: ") + (info.name ? info.name : "?"));
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
  // On a high-density display the output can have more pixels than the window size in the
  // settings.
  m.UpdateScreen();
  m.drawer = std::make_unique<FrameDrawer>(m.renderer);

  Engine& engine = Engine::Current();
  if (Input* in = engine.GetModule<Input>()) in->SetDevice(&m.input);
  if (settings.audio) {
    m.audio = std::make_unique<SdlAudioDevice>();
    // The audio system gets the device only once it has opened; otherwise its current device is
    // left alone.
    if (AudioSystem* a = engine.GetModule<AudioSystem>(); a && m.audio->open()) {
      a->SetDevice(m.audio.get());
    }
  }
  return {};
}

// May run again, as it does when the destructor follows an explicit call: the pointers are cleared
// at the end. The engine may already be gone, hence CurrentOrNull.
void Window::Close() {
  Impl& m = *impl_;
  if (Engine* e = Engine::CurrentOrNull()) {
    if (Input* in = e->GetModule<Input>()) in->SetDevice(nullptr);
    // The engine holds plain pointers, so they are cleared before the devices die. An audio device
    // that someone else has set stays.
    if (AudioSystem* a = e->GetModule<AudioSystem>(); a && a->device() == m.audio.get()) {
      a->SetDevice(nullptr);
    }
  }
  m.audio.reset();
  m.drawer.reset();
  if (m.renderer) SDL_DestroyRenderer(m.renderer);
  if (m.window) SDL_DestroyWindow(m.window);
  if (m.window || m.renderer) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  m.renderer = nullptr;
  m.window = nullptr;
}

// Window and background events return early and never reach the input device; a quit goes both to
// the engine and on to input.
void Window::Impl::Handle(const SDL_Event& e) {
  Impl& m = *this;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          m.UpdateScreen();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          m.focusLost = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          m.focusGained = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          m.SetBackground(m.background, true);
          break;
#ifdef __EMSCRIPTEN__
        // The browser's page going out of sight (another tab, the phone's home screen) is
        // the only background a page hears of.
        case SDL_WINDOWEVENT_HIDDEN:
          m.SetBackground(true, m.minimised);
          break;
        case SDL_WINDOWEVENT_SHOWN:
          m.SetBackground(false, m.minimised);
          break;
#endif
        // Either event ends the minimised state, while the background reason is kept as it was.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          m.SetBackground(m.background, false);
          m.UpdateScreen();
          break;
        default:
          break;
      }
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      m.SetBackground(true, m.minimised);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      m.SetBackground(false, m.minimised);
      return;
    case SDL_QUIT:
      // The engine also hears it through input, but it may not step again (background).
      if (Engine* eng = Engine::CurrentOrNull()) eng->Quit();
      break;
    default:
      break;
  }
  m.input.Translate(e, m.window);
}

void Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) impl_->Handle(e);
}

void Window::WaitEvents(int ms) {
  SDL_Event e;
  // The wait takes the event off the queue, so it must be handled here before the rest are pumped.
  if (SDL_WaitEventTimeout(&e, ms)) {
    impl_->Handle(e);
    PumpEvents();
  }
}

bool Window::backgrounded() const { return impl_->background || impl_->minimised; }
bool Window::TakeEnteredBackground() { return std::exchange(impl_->entered, false); }
bool Window::TakeLeftBackground() { return std::exchange(impl_->left, false); }
bool Window::TakeFocusLost() { return std::exchange(impl_->focusLost, false); }
bool Window::TakeFocusGained() { return std::exchange(impl_->focusGained, false); }
bool Window::vsync() const { return impl_->vsync; }

void Window::DrawAndPresent() {
  Impl& m = *impl_;
  if (!m.drawer) return;
  // Read again for each frame, so the drawer does not depend on a size event having arrived.
  m.UpdateScreen();
  m.drawer->Draw();
  SDL_RenderPresent(m.renderer);
}

std::string UserDataFolder() {
  // SDL creates the folder if needed and returns a string that the caller must free, so it is
  // copied first. An empty result means there is no such folder.
  char* p = SDL_GetPrefPath("Lawnguard", "lawnguard");
  if (!p) return {};
  std::string out = p;
  SDL_free(p);
  return out;
}

// The counter's starting point is arbitrary, so only differences between two calls mean anything.
// Its frequency is fixed while the system runs and is read once.
double NowSeconds() {
  static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / freq;
}

void SleepSeconds(double s) {
  // Zero and negative times return at once; a negative one must not reach the unsigned cast.
  // Fractions of a millisecond are cut: 0.0167 s sleeps for 16 ms.
  if (s > 0) SDL_Delay(static_cast<Uint32>(s * 1000.0));
}

}  // namespace lg::sdl
