/*
 * Finds a landing offset by testing candidate spots against a snapshot of what covers the screen.
 * Building a View reads the camera's visible rectangle, the HUD sprites' world boxes and the
 * buttons' pixel boxes once; after that each test only compares rectangles. Offset tries the drawn
 * offset, then a grid around the plant, then a line towards the middle of the view, and stops at
 * the first spot that passes. The snapshot lasts for one call, so HUD parts moved or hidden since
 * are seen by the next one.
 */
#include "core/sun_landing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "platform/ui/ui.h"

namespace game {

namespace {

struct Box {
  float x0, y0, x1, y1;
  // The comparisons are strict, so boxes that merely share an edge do not overlap.
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The world rectangles of the HUD drawn over the lawn, found by name.
void HudBoxes(std::vector<Box>& out) {
  std::vector<SpriteRenderer*> sprites;
  for (const char* name : {"SunLabel", "ShovelBg", "Cards"}) {
    GameObject* go = GameObject::Find(name);
    if (!go || !go->activeInHierarchy()) continue;
    go->GetComponentsInChildren<SpriteRenderer>(sprites);
  }
  for (const SpriteRenderer* r : sprites) {
    if (!r->sprite || !r->enabled() || !r->gameObject().activeInHierarchy()) continue;
    const auto corners = r->Quad().corners;
    // Starts as a point and grows over the corners, so a rotated or flipped sprite still gets an
    // upright box.
    Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec3& c : corners) {
      b.x0 = std::min(b.x0, c.x);
      b.y0 = std::min(b.y0, c.y);
      b.x1 = std::max(b.x1, c.x);
      b.y1 = std::max(b.y1, c.y);
    }
    out.push_back(b);
  }
}

// The screen rectangles (pixels) of the UI controls showing: the stage's buttons.
void ControlBoxes(std::vector<Box>& out) {
  UiWorld* ui = UiWorld::Get();
  if (!ui) return;
  std::vector<Button*> buttons;
  for (const Canvas* canvas : ui->canvases) {
    if (canvas->gameObject().activeInHierarchy())
      canvas->gameObject().GetComponentsInChildren(buttons);
  }
  for (const Button* b : buttons) {
    const auto* rt = b->GetComponent<RectTransform>();
    if (!rt || !b->gameObject().activeInHierarchy()) continue;
    const Rect r = rt->screenRect();
    out.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
  }
}

class View {
 public:
  explicit View(const Camera& cam) : cam_(cam) {
    lo_ = cam.ViewportToWorldPoint({0, 0, 0});
    hi_ = cam.ViewportToWorldPoint({1, 1, 0});
    HudBoxes(hud_);
    ControlBoxes(controls_);
  }

  // The sun's middle square lies on the screen, clear of the HUD and the buttons.
  bool Tappable(Vec3 p) const {
    constexpr float m = SunLanding::MARGIN;
    const Box middle{p.x - m, p.y - m, p.x + m, p.y + m};
    if (middle.x0 < lo_.x || middle.x1 > hi_.x || middle.y0 < lo_.y || middle.y1 > hi_.y) {
      return false;
    }
    for (const Box& b : hud_) {
      if (middle.Overlaps(b)) return false;
    }
    // The buttons are measured in pixels, so the square is projected before comparing; min and max
    // keep the box upright whichever way the screen axes run.
    const Vec3 a = cam_.WorldToScreenPoint({middle.x0, middle.y0, 0});
    const Vec3 c = cam_.WorldToScreenPoint({middle.x1, middle.y1, 0});
    const Box onScreen{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x),
                       std::max(a.y, c.y)};
    for (const Box& b : controls_) {
      if (onScreen.Overlaps(b)) return false;
    }
    return true;
  }

  Vec3 middle() const { return (lo_ + hi_) * 0.5f; }

 private:
  const Camera& cam_;
  Vec3 lo_, hi_;
  std::vector<Box> hud_;       // world
  std::vector<Box> controls_;  // screen pixels
};

}  // namespace

bool SunLanding::Tappable(Vec3 p) {
  const Camera* cam = Camera::main();
  return !cam || View(*cam).Tappable(p);
}

Vec3 SunLanding::Offset(Vec3 from, Vec3 offset, float reach) {
  const Camera* cam = Camera::main();
  if (!cam) return offset;
  const View screen(*cam);
  if (screen.Tappable(from + offset)) return offset;
  // The grid of offsets within reach, nearest to the drawn one first.
  const int n = static_cast<int>(std::floor(reach / STEP + 1e-3f));
  std::vector<Vec3> tries;
  // Centred on the plant, not on the drawn offset, which keeps the tries within reach on both
  // axes.
  for (int i = -n; i <= n; ++i) {
    for (int j = -n; j <= n; ++j) {
      tries.push_back({static_cast<float>(i) * STEP, static_cast<float>(j) * STEP, 0});
    }
  }
  auto dist = [&](const Vec3& v) {
    const float dx = v.x - offset.x, dy = v.y - offset.y;
    return dx * dx + dy * dy;
  };
  // Being stable, the sort leaves equally distant spots in grid order, lower x first, then lower
  // y.
  std::stable_sort(tries.begin(), tries.end(),
                   [&](const Vec3& a, const Vec3& b) { return dist(a) < dist(b); });
  for (const Vec3& t : tries) {
    if (screen.Tappable(from + t)) return t;
  }
  // The plant itself stands under the HUD or off the screen: towards the middle of the screen.
  Vec3 toward = screen.middle() - from;
  toward.z = 0;
  const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y);
  if (length < 1e-4f) return offset;
  // Walks in whole steps: over a length of 2 the first try lies 0.05 of the way along.
  for (float d = STEP; d <= length; d += STEP) {
    const Vec3 t = toward * (d / length);
    if (screen.Tappable(from + t)) return t;
  }
  return offset;
}

}  // namespace game
