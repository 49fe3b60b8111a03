// The immediate-mode interface: during drawing, every enabled component on an active object
// gets OnGUI(), in creation order, and may call GUI::Box / GUI::Button. GUI rectangles are in
// screen pixels with y DOWN from the top-left, as OnGUI code computes them
// (y = Screen::height() − screenY − …). Text is rich text (rich_text.h) when the style says so.
//
// What a backend reads, last, over the world and the UI: GuiLayer::Get()->boxes(), this frame's
// boxes in call order, each with its rectangle (y down, and the same in y-up screen pixels),
// text and the style it was drawn with (a copy of the skin's box or button style).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/drawing/camera.h"

namespace lg {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct GUIStyle {
  int fontSize = 14;  // pixels
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  Color textColor = Color::White();
  Color background{0.1f, 0.1f, 0.1f, 0.7f};
};

inline constexpr float kGuiBoxPadding = 4;  // pixels between a box's edge and its text

struct GUISkin {
  GUIStyle box;
  GUIStyle button;
};

struct GuiBox {
  Rect rect;        // as given: pixels, y down from the top-left
  Rect screenRect;  // the same in screen pixels, y up
  std::string text;
  GUIStyle style;
  bool button = false;
};

class GUI {
 public:
  // The running engine's skin; changes last until changed again.
  static GUISkin& skin();
  static void Box(const Rect& r, std::string_view text);
  // Drawn like a box; true when the primary button went down inside it this frame.
  static bool Button(const Rect& r, std::string_view text);
};

// Runs the OnGUI pass in the drawing step and keeps its boxes for the backend.
class GuiLayer : public EngineModule {
 public:
  static GuiLayer* Get();
  void OnPhase(Phase phase) override;
  std::span<const GuiBox> boxes() const { return {boxes_.data(), count_}; }
  GUISkin skin;

  void Record(const Rect& r, std::string_view text, const GUIStyle& style, bool button);

 private:
  std::vector<GuiBox> boxes_;  // reused frame to frame; the first count_ are this frame's
  size_t count_ = 0;
  std::vector<Handle> pass_;  // this frame's OnGUI components, reused
};

}  // namespace lg
