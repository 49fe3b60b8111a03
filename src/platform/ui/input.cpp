/*
 * Turns queued events into per-frame input state. In the Input phase OnPhase clears the flags for
 * what changed last frame, then Apply folds in the device's events followed by the injected ones.
 * The held arrays and the pointer position carry over between frames, while the down and up flags
 * last for one. The name table serves both directions of key lookup.
 */
#include "platform/ui/input.h"

#include <cctype>
#include <string>

namespace lg {

namespace {
const ModuleRegistrar kRegistrar(10, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<Input>();
});

// Indexed by KeyCode, so the order must follow the enum. The assertion below catches a wrong count
// but not two swapped names.
constexpr const char* kNames[] = {
    "None",      "A",   "B",    "C",     "D",  "E",    "F",   "G",     "H",      "I",
    "J",         "K",   "L",    "M",     "N",  "O",    "P",   "Q",     "R",      "S",
    "T",         "U",   "V",    "W",     "X",  "Y",    "Z",   "0",     "1",      "2",
    "3",         "4",   "5",    "6",     "7",  "8",    "9",   "Space", "Return", "Escape",
    "Backspace", "Tab", "Left", "Right", "Up", "Down", "F1",  "F2",    "F3",     "F4",
    "F5",        "F6",  "F7",   "F8",    "F9", "F10",  "F11", "F12"};
static_assert(std::size(kNames) == static_cast<size_t>(KeyCode::Count));
}  // namespace

KeyCode KeyFromName(std::string_view name) {
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  };
  for (size_t i = 1; i < std::size(kNames); ++i) {
    if (same(name, kNames[i])) return static_cast<KeyCode>(i);
  }
  if (same(name, "Enter")) return KeyCode::Return;
  if (same(name, "Esc")) return KeyCode::Escape;
  return KeyCode::None;
}

const char* KeyName(KeyCode key) {
  auto i = static_cast<size_t>(key);
  return i < std::size(kNames) ? kNames[i] : "None";
}

Input& Input::Get() {
  static Input fallback;  // reads as "nothing pressed" when no engine module exists
  Engine* e = Engine::CurrentOrNull();
  Input* in = e ? e->GetModule<Input>() : nullptr;
  return in ? *in : fallback;
}

void Input::Apply(const InputEvent& e) {
  // A negative button becomes a huge size_t, so the b < 3 tests reject it as they do 3 and above.
  auto b = static_cast<size_t>(e.button);
  switch (e.type) {
    case InputEvent::Type::PointerMove:
      pointer_ = {e.x, e.y, 0};
      break;
    case InputEvent::Type::PointerDown:
      pointer_ = {e.x, e.y, 0};
      if (b < 3) {
        down_[b] = true;
        held_[b] = true;
      }
      break;
    case InputEvent::Type::PointerUp:
      pointer_ = {e.x, e.y, 0};
      if (b < 3) {
        up_[b] = true;
        held_[b] = false;
      }
      break;
    case InputEvent::Type::KeyDown:
      // A repeated KeyDown for a key still held is not a new press. After a press and release
      // within one frame, GetKeyDown is true and GetKey false.
      if (!keysHeld_[static_cast<size_t>(e.key)]) keysDown_[static_cast<size_t>(e.key)] = true;
      keysHeld_[static_cast<size_t>(e.key)] = true;
      break;
    case InputEvent::Type::KeyUp:
      keysHeld_[static_cast<size_t>(e.key)] = false;
      break;
    case InputEvent::Type::Quit:
      Engine::Current().Quit();
      break;
  }
}

void Input::OnPhase(Phase phase) {
  if (phase != Phase::Input) return;
  down_ = {};
  up_ = {};
  keysDown_ = {};
  polled_.clear();
  if (device_) device_->Poll(polled_);
  for (const auto& e : polled_) Apply(e);
  // Applied after the device's events, so an injected pointer position overrides the polled one.
  for (const auto& e : injected_) Apply(e);
  injected_.clear();
}

}  // namespace lg
