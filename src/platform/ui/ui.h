// Screen-space UI: a Canvas scaled from its reference resolution, RectTransform layout, Image,
// Text, and the controls Button, Toggle and Slider with their handler lists (ui_event.h).
//
// Layout: an element's rectangle follows the chain of RectTransforms up to its Canvas, whose
// rectangle is the whole screen (or, with fitCamera, the main camera's fitted band, so a HUD
// stays with a letterboxed world). Sizes and positions are in canvas units; one unit is
// scaleFactor() pixels (the smaller of width / reference width and height / reference height
// of that rectangle, so nothing is cut). Objects without a RectTransform between take their
// parent's rectangle.
//
// Presses: the topmost element under the pointer (the last drawn: later in hierarchy order,
// later canvases over earlier ones) takes a primary press; the press goes to the control on
// that element or its nearest ancestor: a Button clicks, a Toggle flips, a Slider takes the x
// position (and follows a drag). A press that reaches a control, interactable or not, never
// reaches a world collider. Elements with no control above them (a bare Image) let it through.
//
// What a backend reads, after Engine::Step(), over the world and under the GUI boxes (gui.h):
//  UiWorld::Get()->DrawList(): every visible Image and Text in draw order, with its screen
//  rectangle in pixels (y up from the bottom-left: flip for a y-down target), the canvas scale
//  (a Text's fontSize × scale is its pixel size) and the colour to draw with. An Image without
//  a sprite is a solid rectangle of its colour. Text is rich text (rich_text.h).
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/ui/ui_event.h"

namespace lg {

class Canvas : public Component {
  LG_COMPONENT(Canvas)
 public:
  static void Describe(TypeBuilder& t);
  Vec2 referenceResolution{800, 480};  // canvas units that fit the screen
  int sortingOrder = 0;                // canvases draw in this order, ties by creation
  bool fitCamera = false;              // lay out in the main camera's fittedRect()

  float scaleFactor() const;  // pixels per canvas unit
  Rect pixelRect() const;     // the whole screen, or the camera's fitted band

  void Awake() override;
  void OnDestroy() override;
};

class RectTransform : public Component {
  LG_COMPONENT(RectTransform)
 public:
  static void Describe(TypeBuilder& t);
  Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent rectangle, (0,0) bottom-left
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};  // fraction of this rectangle placed at the anchored position
  Vec2 anchoredPosition;   // canvas units from the anchor point to the pivot
  // Canvas units: the size when the anchors meet; with anchors apart, what is added to their
  // span (so 0 fills it, negative insets it).
  Vec2 size{100, 100};

  // In screen pixels, y up; follows the parents up to the Canvas.
  Rect screenRect() const;
  // One step of the layout: this element inside `parent` (pixels) at `scale` pixels per unit.
  Rect Layout(const Rect& parent, float scale) const;
};

class Image : public Component {
  LG_COMPONENT(Image)
 public:
  static void Describe(TypeBuilder& t);
  const Sprite* sprite = nullptr;  // stretched over the rectangle; null: a solid rectangle
  Color color;
};

class Text : public Component {
  LG_COMPONENT(Text)
 public:
  static void Describe(TypeBuilder& t);
  std::string text;   // rich text
  int fontSize = 14;  // canvas units
  Color color{0.196f, 0.196f, 0.196f, 1};
  TextAlignment alignment = TextAlignment::Left;  // horizontally; vertically centred
};

class Button : public Component {
  LG_COMPONENT(Button)
 public:
  static void Describe(TypeBuilder& t);
  bool interactable = true;
  HandlerList onClick;

  void Click();  // runs the handlers when interactable
};

class Toggle : public Component {
  LG_COMPONENT(Toggle)
 public:
  static void Describe(TypeBuilder& t);
  bool interactable = true;
  bool isOn = true;
  HandlerList onValueChanged;  // gets the new isOn
  Ref<GameObject> graphic;     // the check mark: active while isOn (optional)

  void SetIsOn(bool on);  // notifies when it changes
  void Awake() override { ShowGraphic(); }

 private:
  void ShowGraphic();
};

class Slider : public Component {
  LG_COMPONENT(Slider)
 public:
  static void Describe(TypeBuilder& t);
  bool interactable = true;
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  HandlerList onValueChanged;     // gets the new value
  Ref<RectTransform> fillRect;    // its anchorMax.x follows the value (optional)
  Ref<RectTransform> handleRect;  // its anchors' x follow the value (optional)

  float normalizedValue() const;
  void SetValue(float v);  // clamps to [minValue, maxValue]; notifies when it changes
  void Awake() override;

 private:
  void ShowValue();
};

struct UiDrawItem {
  const Canvas* canvas = nullptr;
  const Image* image = nullptr;  // exactly one of image / text is set
  const Text* text = nullptr;
  Rect rect;        // screen pixels, y up
  float scale = 1;  // the canvas's pixels per unit
  Color color;      // the element's colour; dimmed on and under a control that is not interactable
};

// The canvases of the running engine and their layout.
class UiWorld : public EngineModule {
 public:
  static UiWorld* Get();
  std::vector<Canvas*> canvases;  // unordered

  // Valid until the next call; no allocation once grown.
  const std::vector<UiDrawItem>& DrawList();

  // What a press at `screen` reaches: the element's object and the control that takes it.
  struct Hit {
    GameObject* element = nullptr;
    Component* control = nullptr;  // Button, Toggle or Slider; null when none
    Rect controlRect;
  };
  Hit HitTest(Vec3 screen);

 private:
  friend class UiPointer;
  struct Target {
    GameObject* go;
    Rect rect;
  };
  void Build();
  void Visit(const Canvas& canvas, GameObject& go, const Rect& parent, float scale, bool dimmed);
  std::vector<Canvas*> sorted_;
  std::vector<UiDrawItem> items_;
  std::vector<Target> targets_;  // elements and controls in draw order, for presses
};

// The UI part of the pointer step (driven by PointerEvents, physics.h).
class UiPointer {
 public:
  // Returns true when a press was taken by a control.
  bool Handle(Vec3 pointer, bool pressed, bool held);
  void Reset() { dragging_.Reset(); }

  // As if the player pressed the control on `go` (the runner's press-ui): clicks a Button,
  // flips a Toggle. False when `go` has neither.
  static bool Press(GameObject& go);

 private:
  Ref<Slider> dragging_;
};

}  // namespace lg
