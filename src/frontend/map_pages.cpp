#include "frontend/map_pages.h"

#include <algorithm>
#include <cmath>

#include "frontend/button_settings.h"
#include "platform/drawing/screen.h"
#include "platform/ui/input.h"

namespace game {

LG_REGISTER_COMPONENT(MapPages);

void MapPages::Describe(TypeBuilder& t) {
  t.field("pages", &MapPages::pages);
  t.field("dots", &MapPages::dots);
  t.field("prev", &MapPages::prev);
  t.field("next", &MapPages::next);
  t.field("background", &MapPages::background);
  t.field("edges", &MapPages::edges);
  t.field("overlays", &MapPages::overlays);
  t.field("swipe", &MapPages::swipe);
  t.field("page", &MapPages::page);
  t.method("Next", &MapPages::Next);
  t.method("Prev", &MapPages::Prev);
}

// On the first frame, after every stage button has started (and so locked itself while
// shown): opening on a page earlier would leave the hidden buttons to decide later.
void MapPages::Update() {
  if (!placed_) {
    placed_ = true;
    Show(NewestPage());
    return;
  }
  FollowSwipe();
}

// A swipe to the left shows the next page, to the right the one before. It counts only when it
// began off every button (a press on one has opened it already) and with no panel over the map.
void MapPages::FollowSwipe() {
  if (Input::GetMouseButtonDown(0)) {
    const Vec3 at = Input::mousePosition();
    UiWorld* ui = UiWorld::Get();
    swiping_ = ui && !ui->HitTest(at).control;
    for (const Ref<GameObject>& ref : overlays) {
      if (const GameObject* panel = ref.get(); panel && panel->activeInHierarchy())
        swiping_ = false;
    }
    swipeFrom_ = at.x;
  }
  if (!swiping_ || !Input::GetMouseButtonUp(0)) return;
  swiping_ = false;
  const float dx = Input::mousePosition().x - swipeFrom_;
  if (std::abs(dx) < swipe * static_cast<float>(Screen::width())) return;
  if (dx < 0) {
    Next();
  } else {
    Prev();
  }
}

int MapPages::NewestPage() const {
  int best = 0, bestLevel = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    for (const Ref<GameObject>& ref : pages[i].objects) {
      const GameObject* go = ref.get();
      const auto* stage = go ? go->GetComponent<LevelManagerUnlocked>() : nullptr;
      if (stage && stage->Level <= ButtonSettings::releasedLevelStatic &&
          stage->Level > bestLevel) {
        bestLevel = stage->Level;
        best = static_cast<int>(i);
      }
    }
  }
  return best;
}

void MapPages::Show(int index) {
  if (pages.empty()) return;
  page = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
  // Hide first, then show: an object listed on two pages stays shown on both.
  for (size_t i = 0; i < pages.size(); ++i) {
    if (static_cast<int>(i) == page) continue;
    for (const Ref<GameObject>& ref : pages[i].objects) {
      if (GameObject* go = ref.get()) go->SetActive(false);
    }
  }
  for (const Ref<GameObject>& ref : pages[page].objects) {
    if (GameObject* go = ref.get()) go->SetActive(true);
  }
  for (size_t i = 0; i < dots.size(); ++i) {
    GameObject* dot = dots[i].get();
    if (GameObject* on = dot ? dot->transform().Find("on") : nullptr) {
      on->SetActive(static_cast<int>(i) == page);
    }
  }
  const MapPage& open = pages[page];
  if (SpriteRenderer* r = background.get(); r && open.backdrop) r->sprite = open.backdrop;
  if (SpriteRenderer* r = edges.get(); r && open.edges) r->sprite = open.edges;
  if (GameObject* go = prev.get()) go->SetActive(page > 0);
  if (GameObject* go = next.get()) go->SetActive(page + 1 < static_cast<int>(pages.size()));
}

}  // namespace game
