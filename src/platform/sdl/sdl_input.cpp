/*
 * Turns SDL events into queued engine events and hands them over in arrival order. Translate sorts
 * each event by kind, brings pointer positions to drawable pixels and appends to the queue through
 * Pointer, or directly for keys and quit. Poll then empties that queue into the caller's list, so
 * events wait there between the two calls. The finger state lives across calls, which lets one
 * touch be followed from press to release.
 */
#include "platform/sdl/sdl_input.h"

#include "platform/drawing/screen.h"

namespace lg::sdl {

// The three range cases need A–Z, Alpha0–Alpha9 and F1–F12 to be consecutive in KeyCode: SDLK_c is
// SDLK_a + 2, so it gives A + 2. Keys with no mapping give None, which Translate drops.
KeyCode SdlInputDevice::FromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  }
  if (k >= SDLK_0 && k <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  }
  if (k >= SDLK_F1 && k <= SDLK_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  }
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // Android's back button
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    default:
      return KeyCode::None;
  }
}

void SdlInputDevice::Pointer(InputEvent::Type type, float px, float py, int button) {
  InputEvent ev;
  ev.type = type;
  ev.x = px;
  // Flips SDL's downward y: with a height of 1200, py 100 becomes 1100.
  ev.y = static_cast<float>(Screen::height()) - py;
  ev.button = button;
  queue_.push_back(ev);
}

bool SdlInputDevice::Translate(const SDL_Event& e, SDL_Window* window) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) {
        return true;  // synthesised from a touch, which we take directly
      }
      int ww = 1, wh = 1;
      // Sizes are read again on each mouse event, so a resize takes effect at the next one. An
      // 800-point-wide window on a 1600-pixel drawable gives a scale of 2, so x 100 becomes 200. A
      // zero size counts as 1 to avoid dividing by zero.
      if (window) SDL_GetWindowSize(window, &ww, &wh);
      scaleX_ = static_cast<float>(Screen::width()) / static_cast<float>(ww > 0 ? ww : 1);
      scaleY_ = static_cast<float>(Screen::height()) / static_cast<float>(wh > 0 ? wh : 1);
      if (e.type == SDL_MOUSEMOTION) {
        Pointer(InputEvent::Type::PointerMove, static_cast<float>(e.motion.x) * scaleX_,
                static_cast<float>(e.motion.y) * scaleY_, 0);
        return true;
      }
      int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
      // Other buttons are consumed without queuing anything.
      if (button < 0) return true;
      Pointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                            : InputEvent::Type::PointerUp,
              static_cast<float>(e.button.x) * scaleX_, static_cast<float>(e.button.y) * scaleY_,
              button);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // synthesised from the mouse
      // Touch coordinates are normalised to the window.
      float px = e.tfinger.x * static_cast<float>(Screen::width());
      float py = e.tfinger.y * static_cast<float>(Screen::height());
      if (e.type == SDL_FINGERDOWN) {
        if (fingerDown_) return true;  // only the first finger acts as the pointer
        fingerDown_ = true;
        primaryFinger_ = e.tfinger.fingerId;
        // The move comes first so that the pointer is already at the touch point when the press
        // arrives.
        Pointer(InputEvent::Type::PointerMove, px, py, 0);
        Pointer(InputEvent::Type::PointerDown, px, py, 0);
      } else if (fingerDown_ && e.tfinger.fingerId == primaryFinger_) {
        if (e.type == SDL_FINGERUP) {
          // A finger still resting on the screen does not take over; the next finger to go down
          // becomes the pointer.
          fingerDown_ = false;
          Pointer(InputEvent::Type::PointerUp, px, py, 0);
        } else {
          Pointer(InputEvent::Type::PointerMove, px, py, 0);
        }
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key gives a single KeyDown.
      if (e.key.repeat) return true;
      KeyCode k = FromSdl(e.key.keysym.sym);
      if (k == KeyCode::None) return true;
      InputEvent ev;
      ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      ev.key = k;
      queue_.push_back(ev);
      return true;
    }
    case SDL_QUIT: {
      InputEvent ev;
      ev.type = InputEvent::Type::Quit;
      queue_.push_back(ev);
      return true;
    }
    default:
      return false;
  }
}

void SdlInputDevice::Poll(std::vector<InputEvent>& out) {
  // Appends, keeping whatever the caller's list already holds.
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

}  // namespace lg::sdl
