// SDL mouse, touch and key events → lg::InputEvent (screen pixels of the drawable, y up).
// The first finger down is the primary button. SDL synthesises mouse events from touches and
// touches from the mouse; both synthetic kinds are dropped, or every tap would count twice.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/ui/input.h"

namespace lg::sdl {

class SdlInputDevice : public InputDevice {
 public:
  // Translates one SDL event; false when it is not an input event. `window` scales window
  // points to drawable pixels (high DPI).
  bool Translate(const SDL_Event& e, SDL_Window* window);
  void Poll(std::vector<InputEvent>& out) override;

  static KeyCode FromSdl(SDL_Keycode k);

 private:
  void Pointer(InputEvent::Type type, float px, float py, int button);
  std::vector<InputEvent> queue_;
  SDL_FingerID primaryFinger_ = 0;
  bool fingerDown_ = false;
  float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace lg::sdl
