// Input as the components see it: pointer position in screen pixels (y grows upward),
// primary (0) and secondary (1) buttons, and keys, with "went down this frame" queries.
// Backends feed events through an InputDevice; tests and scripts inject them directly.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace lg {

enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// "M", "m", "Escape", "Space", "1", "F5"; KeyCode::None for an unknown name.
KeyCode KeyFromName(std::string_view name);
const char* KeyName(KeyCode key);

struct InputEvent {
  enum class Type { PointerMove, PointerDown, PointerUp, KeyDown, KeyUp, Quit };
  Type type = Type::PointerMove;
  float x = 0, y = 0;  // screen pixels, y up; for pointer events
  int button = 0;      // 0 primary, 1 secondary
  KeyCode key = KeyCode::None;
};

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

class Input : public EngineModule {
 public:
  static Input& Get();  // the running engine's

  static Vec3 mousePosition() { return Get().pointer_; }
  static bool GetMouseButtonDown(int button) { return Get().Flag(Get().down_, button); }
  static bool GetMouseButton(int button) { return Get().Flag(Get().held_, button); }
  static bool GetMouseButtonUp(int button) { return Get().Flag(Get().up_, button); }
  static bool GetKeyDown(KeyCode k) { return Get().keysDown_[static_cast<size_t>(k)]; }
  static bool GetKey(KeyCode k) { return Get().keysHeld_[static_cast<size_t>(k)]; }

  void SetDevice(InputDevice* device) { device_ = device; }
  // Queued and applied in the input step of the next frame.
  void Inject(const InputEvent& e) { injected_.push_back(e); }

  void OnPhase(Phase phase) override;

 private:
  bool Flag(const std::array<bool, 3>& a, int b) const {
    return b >= 0 && b < 3 && a[static_cast<size_t>(b)];
  }
  void Apply(const InputEvent& e);

  InputDevice* device_ = nullptr;
  std::vector<InputEvent> injected_;
  std::vector<InputEvent> polled_;
  Vec3 pointer_;
  std::array<bool, 3> down_{}, held_{}, up_{};
  std::array<bool, static_cast<size_t>(KeyCode::Count)> keysDown_{}, keysHeld_{};
};

}  // namespace lg
