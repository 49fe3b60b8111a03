/*
 * Lays out every canvas in screen pixels and turns pointer presses into control actions. DrawList
 * and HitTest both start with Build, which sorts the canvases and has Visit walk each object tree,
 * filling items_ for drawing and targets_ for presses in the same order. Drawing reads its list
 * forwards and hit testing reads its list backwards, so what is drawn last is pressed first.
 * Canvases join and leave UiWorld in Awake and OnDestroy, while UiPointer remembers the dragged
 * slider from one frame to the next.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <memory>

#include "platform/drawing/screen.h"

namespace lg {

LG_REGISTER_COMPONENT(Canvas);
LG_REGISTER_COMPONENT(RectTransform);
LG_REGISTER_COMPONENT(Image);
LG_REGISTER_COMPONENT(Text);
LG_REGISTER_COMPONENT(Button);
LG_REGISTER_COMPONENT(Toggle);
LG_REGISTER_COMPONENT(Slider);

namespace {

const ModuleRegistrar kRegistrar(25, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<UiWorld>();
});

Rect ScreenRect() {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Edges count as inside, so two rectangles that touch both contain a point on their border; in
// HitTest the one drawn later then gets it.
bool Contains(const Rect& r, Vec3 p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// The control on an object: an enabled Button, Toggle or Slider.
Component* ControlOn(const GameObject& go) {
  // The first enabled control in component order wins. A disabled one is passed over, so a press
  // can go on to a control higher up.
  for (const auto& c : go.components()) {
    Component* p = c.get();
    if (!p->enabled()) continue;
    if (dynamic_cast<Button*>(p) || dynamic_cast<Toggle*>(p) || dynamic_cast<Slider*>(p)) return p;
  }
  return nullptr;
}

bool Interactable(const Component* c) {
  if (auto* b = dynamic_cast<const Button*>(c)) return b->interactable;
  if (auto* t = dynamic_cast<const Toggle*>(c)) return t->interactable;
  if (auto* s = dynamic_cast<const Slider*>(c)) return s->interactable;
  return false;
}

// Alpha drops as well as brightness: opaque white (1, 1, 1, 1) becomes (0.78, 0.78, 0.78, 0.5).
Color Dimmed(Color c) { return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f}; }

}  // namespace

// ---- components ---------------------------------------------------------------------------

void Canvas::Describe(TypeBuilder& t) {
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("sortingOrder", &Canvas::sortingOrder);
  t.field("fitCamera", &Canvas::fitCamera);
}

float Canvas::scaleFactor() const {
  const Rect r = pixelRect();
  // A reference size of zero or less would divide by zero or flip the layout, so one unit is then
  // one pixel. Otherwise 800x480 on a 1600x720 screen gives min(2, 1.5) = 1.5.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  return std::min(r.width / referenceResolution.x, r.height / referenceResolution.y);
}

Rect Canvas::pixelRect() const {
  if (fitCamera) {
    if (const Camera* cam = Camera::main()) return cam->fittedRect();
  }
  return ScreenRect();
}

void Canvas::Awake() {
  if (auto* ui = UiWorld::Get()) ui->canvases.push_back(this);
}

void Canvas::OnDestroy() {
  // Build dereferences each listed pointer, so a canvas must leave the list before it is gone.
  if (auto* ui = UiWorld::Get()) std::erase(ui->canvases, this);
}

void RectTransform::Describe(TypeBuilder& t) {
  t.field("anchorMin", &RectTransform::anchorMin);
  t.field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot);
  t.field("anchoredPosition", &RectTransform::anchoredPosition);
  t.field("size", &RectTransform::size);
}

// Only canvas units are multiplied by scale; the anchors are fractions of a parent already in
// pixels. With a parent 800 wide at x 0, scale 2, anchors 0 and 1, pivot 0.5 and size.x -20, the
// width is 800 - 40 = 760, the pivot lands at 400 and the left edge at 400 - 380 = 20.
Rect RectTransform::Layout(const Rect& parent, float scale) const {
  const float ax0 = parent.x + anchorMin.x * parent.width;
  const float ax1 = parent.x + anchorMax.x * parent.width;
  const float ay0 = parent.y + anchorMin.y * parent.height;
  const float ay1 = parent.y + anchorMax.y * parent.height;
  const float w = (ax1 - ax0) + size.x * scale, h = (ay1 - ay0) + size.y * scale;
  const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * scale;
  const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * scale;
  return {px - pivot.x * w, py - pivot.y * h, w, h};
}

namespace {
// Recurses to the nearest canvas or the root, then applies one Layout step per RectTransform on
// the way back down. The canvas test comes first so that a RectTransform on the canvas object
// itself is ignored, as in Visit.
Rect RectOf(const GameObject& go, float scale) {
  if (const auto* canvas = go.GetComponent<Canvas>()) return canvas->pixelRect();
  const GameObject* parent = go.transform().parent();
  Rect outer = parent ? RectOf(*parent, scale) : ScreenRect();
  const RectTransform* rt = go.GetComponent<RectTransform>();
  return rt ? rt->Layout(outer, scale) : outer;
}
}  // namespace

Rect RectTransform::screenRect() const {
  const Canvas* canvas = GetComponentInParent<Canvas>();
  return RectOf(gameObject(), canvas ? canvas->scaleFactor() : 1.0f);
}

void Image::Describe(TypeBuilder& t) {
  t.field("sprite", &Image::sprite);
  t.field("color", &Image::color);
}

void Text::Describe(TypeBuilder& t) {
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("color", &Text::color);
  t.field("alignment", &Text::alignment);
}

void Button::Describe(TypeBuilder& t) {
  t.field("interactable", &Button::interactable);
  t.field("onClick", &Button::onClick);
  t.method("Click", &Button::Click);
}

void Button::Click() {
  // The check sits here so that Press, and handlers that call Click by name, obey it too.
  if (interactable) onClick.Invoke();
}

void Toggle::Describe(TypeBuilder& t) {
  t.field("interactable", &Toggle::interactable);
  t.field("isOn", &Toggle::isOn);
  t.field("onValueChanged", &Toggle::onValueChanged);
  t.field("graphic", &Toggle::graphic);
  t.method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
  // Returning on no change also ends the loop when two toggles set each other from their handlers.
  // The new state is stored before the handlers run, so they can read it. interactable is not
  // consulted here; callers test it first.
  if (on == isOn) return;
  isOn = on;
  ShowGraphic();
  onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
  if (GameObject* g = graphic.get()) g->SetActive(isOn);
}

void Slider::Describe(TypeBuilder& t) {
  t.field("interactable", &Slider::interactable);
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("value", &Slider::value);
  t.field("onValueChanged", &Slider::onValueChanged);
  t.field("fillRect", &Slider::fillRect);
  t.field("handleRect", &Slider::handleRect);
  t.method("SetValue", &Slider::SetValue);
}

float Slider::normalizedValue() const {
  return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::Awake() {
  // std::clamp needs its lower bound first, hence min and max around the limits. Loading a value
  // corrects it and shows it without notifying anyone.
  value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
  ShowValue();
}

void Slider::SetValue(float v) {
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  // Compared after clamping, so pushing a slider already at its maximum further right notifies
  // nobody.
  if (v == value) return;
  value = v;
  ShowValue();
  onValueChanged.Invoke(value);
}

void Slider::ShowValue() {
  const float t = normalizedValue();
  // Only the right anchor of the fill moves, so it grows from its left one; the handle moves both
  // and keeps its width. The next Build picks up the new anchors.
  if (RectTransform* f = fillRect.get()) f->anchorMax.x = t;
  if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

// ---- layout and drawing -------------------------------------------------------------------

UiWorld* UiWorld::Get() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<UiWorld>() : nullptr;
}

void UiWorld::Visit(const Canvas& canvas, GameObject& go, const Rect& parent, float scale,
                    bool dimmed) {
  // Returns before the children are reached, so the whole subtree is neither drawn nor pressed.
  if (!go.activeInHierarchy() || go.IsDestroying()) return;
  const bool isRoot = &go == &canvas.gameObject();
  if (!isRoot && go.GetComponent<Canvas>()) return;  // a nested canvas draws itself
  Rect rect = parent;
  // The canvas object's own RectTransform is left out because the rectangle passed in is already
  // the canvas's final one.
  const RectTransform* rt = isRoot ? nullptr : go.GetComponent<RectTransform>();
  if (rt) rect = rt->Layout(parent, scale);

  const Component* control = ControlOn(go);
  // A control that is not interactable is dimmed with everything drawn on it (its label).
  const bool dim = dimmed || (control && !Interactable(control));
  bool target = control != nullptr;
  if (const Image* img = go.GetComponent<Image>(); img && img->enabled()) {
    items_.push_back({&canvas, img, nullptr, rect, scale, dim ? Dimmed(img->color) : img->color});
    target = true;
  }
  if (const Text* txt = go.GetComponent<Text>(); txt && txt->enabled() && !txt->text.empty()) {
    items_.push_back({&canvas, nullptr, txt, rect, scale, dim ? Dimmed(txt->color) : txt->color});
    target = true;
  }
  // An Image or Text without a RectTransform is drawn but not pressable, since it only borrows its
  // parent's whole area. A control is listed even when it draws nothing, because HitTest looks up
  // its rectangle here.
  if (target && (rt || control)) targets_.push_back({&go, rect});
  const auto& children = go.transform().children();
  for (size_t i = 0; i < children.size(); ++i) Visit(canvas, *children[i], rect, scale, dim);
}

void UiWorld::Build() {
  items_.clear();
  targets_.clear();
  sorted_.assign(canvases.begin(), canvases.end());
  std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
    // std::sort does not keep the order of equal elements, so the id settles ties and canvases
    // with the same sortingOrder do not swap between frames.
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->id() < b->id();
  });
  for (const Canvas* c : sorted_) {
    if (!c->isActiveAndEnabled()) continue;
    Visit(*c, c->gameObject(), c->pixelRect(), c->scaleFactor(), false);
  }
}

const std::vector<UiDrawItem>& UiWorld::DrawList() {
  Build();
  return items_;
}

UiWorld::Hit UiWorld::HitTest(Vec3 screen) {
  Build();
  Hit hit;
  // The first match ends the search even if no control is found above it, so a bare Image covering
  // a button keeps the press from that button.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    if (!Contains(it->rect, screen)) continue;
    hit.element = it->go;
    break;
  }
  if (!hit.element) return hit;
  // The press goes up to the nearest control, not past the element's canvas.
  for (GameObject* o = hit.element; o; o = o->transform().parent()) {
    if (Component* c = ControlOn(*o)) {
      hit.control = c;
      // The pressed element may be a small child such as a slider's handle, while SlideTo needs
      // the rectangle of the whole control.
      for (const Target& t : targets_) {
        if (t.go == o) hit.controlRect = t.rect;
      }
      break;
    }
    // Tested after ControlOn, so a control on the canvas object itself can still take the press.
    if (o->GetComponent<Canvas>()) break;
  }
  return hit;
}

// ---- presses ------------------------------------------------------------------------------

namespace {
void SlideTo(Slider& s, const Rect& r, float x) {
  // With a rectangle at x 100 and 200 wide, a pointer at 150 gives t = 0.25, which is 2.5 on a
  // range of 0 to 10. Positions beyond the ends stick to the limits.
  const float t = r.width > 0 ? Mathf::Clamp01((x - r.x) / r.width) : 0.0f;
  s.SetValue(s.minValue + t * (s.maxValue - s.minValue));
}
}  // namespace

bool UiPointer::Handle(Vec3 pointer, bool pressed, bool held) {
  UiWorld* ui = UiWorld::Get();
  if (!ui) return false;
  if (Slider* s = dragging_.get()) {
    // A drag ends on release or once the slider stops being usable; a new press in the same call
    // is still handled below.
    if (!held || !s->isActiveAndEnabled() || !s->interactable) {
      dragging_.Reset();
    } else if (!pressed) {
      // The slider may have moved since the press, so its rectangle is laid out afresh. The
      // pointer need not be over it: only x counts.
      ui->Build();
      for (const auto& t : ui->targets_) {
        if (t.go == &s->gameObject()) SlideTo(*s, t.rect, pointer.x);
      }
      // Following a drag is not a new press, so only the call that started it reports one as
      // taken.
      return false;
    }
  }
  if (!pressed || ui->canvases.empty()) return false;
  UiWorld::Hit hit = ui->HitTest(pointer);
  if (!hit.control) return false;
  if (!Interactable(hit.control)) return true;
  if (auto* b = dynamic_cast<Button*>(hit.control)) {
    b->Click();
  } else if (auto* t = dynamic_cast<Toggle*>(hit.control)) {
    t->SetIsOn(!t->isOn);
  } else if (auto* s = dynamic_cast<Slider*>(hit.control)) {
    SlideTo(*s, hit.controlRect, pointer.x);
    dragging_ = s;
  }
  return true;
}

bool UiPointer::Press(GameObject& go) {
  // The result tells that a control was there, not that it reacted: a button that is not
  // interactable still gives true. Sliders are left out, as they need a pointer position.
  if (auto* b = go.GetComponent<Button>()) {
    b->Click();
    return true;
  }
  if (auto* t = go.GetComponent<Toggle>()) {
    if (t->interactable) t->SetIsOn(!t->isOn);
    return true;
  }
  return false;
}

}  // namespace lg
