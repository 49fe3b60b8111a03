#include "platform/ui/gui.h"

#include <memory>

#include "platform/drawing/screen.h"
#include "platform/ui/input.h"

namespace lg {

namespace {
const ModuleRegistrar kRegistrar(95, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<GuiLayer>();
});
}  // namespace

GuiLayer* GuiLayer::Get() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<GuiLayer>() : nullptr;
}

void GuiLayer::OnPhase(Phase phase) {
  if (phase != Phase::Draw) return;
  count_ = 0;
  // Only classes that override OnGUI are listed. OnGUI may create or destroy components: walk
  // a copy; what it creates draws from the next frame on, what it destroys skips the rest.
  pass_.clear();
  for (const Component* c : Engine::Current().guiComponents()) pass_.push_back(c->handle());
  for (Handle h : pass_) {
    auto* c = static_cast<Component*>(ResolveHandle(h));
    if (!c) continue;
    GameObject& go = c->gameObject();
    if (go.activeInHierarchy() && !go.IsDestroying() && c->enabled()) c->OnGUI();
  }
}

void GuiLayer::Record(const Rect& r, std::string_view text, const GUIStyle& style, bool button) {
  if (count_ == boxes_.size()) boxes_.emplace_back();
  GuiBox& b = boxes_[count_++];
  b.rect = r;
  b.screenRect = {r.x, static_cast<float>(Screen::height()) - r.y - r.height, r.width, r.height};
  b.text.assign(text.data(), text.size());  // keeps last frame's capacity
  b.style = style;
  b.button = button;
}

GUISkin& GUI::skin() {
  static GUISkin fallback;  // no engine: a scratch skin
  GuiLayer* layer = GuiLayer::Get();
  return layer ? layer->skin : fallback;
}

void GUI::Box(const Rect& r, std::string_view text) {
  if (GuiLayer* layer = GuiLayer::Get()) layer->Record(r, text, layer->skin.box, false);
}

bool GUI::Button(const Rect& r, std::string_view text) {
  GuiLayer* layer = GuiLayer::Get();
  if (!layer) return false;
  layer->Record(r, text, layer->skin.button, true);
  if (!Input::GetMouseButtonDown(0)) return false;
  const Vec3 p = Input::mousePosition();
  const float y = static_cast<float>(Screen::height()) - p.y;
  return p.x >= r.x && p.x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

}  // namespace lg
