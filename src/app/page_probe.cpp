/*
 * Answers a page's questions about the running game from the live engine, model and store at the
 * moment of the call, keeping nothing in between. World positions pass through the main camera and
 * UI boxes come from their RectTransform; both are then flipped to count from the top. A question
 * without an answer gives an empty result instead of an error.
 */
#include "app/page_probe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/auto_player_sight.h"
#include "cards/card.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "core/sun.h"
#include "platform/core/engine.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/screen.h"
#include "platform/loading/scene_loader.h"
#include "platform/storage/store.h"
#include "platform/ui/ui.h"

namespace app::probe {

using namespace lg;

namespace {

// Uses the main camera unchecked, so callers test Camera::main() first. On a screen 600 high, a
// point 450 up from the bottom comes out at y 150.
Point OnScreen(Vec3 world) {
  const Vec3 s = Camera::main()->WorldToScreenPoint(world);
  return {s.x, static_cast<float>(Screen::height()) - s.y};
}

}  // namespace

const std::string& Scene() { return Engine::Current().activeScene(); }
int Sun() { return game::GameModel::GetInstance().sun; }
int StoredLevel() { return PlayerPrefs::GetInt("Level"); }
bool Paused() { return Time::timeScale() == 0; }

std::optional<Box> UiRect(std::string_view path) {
  GameObject* go = FindByScenePath(Engine::Current(), path);
  const auto* rt = go && sight::Live(go) ? go->GetComponent<RectTransform>() : nullptr;
  if (!rt) return std::nullopt;
  if (const auto* button = go->GetComponent<Button>(); button && !button->interactable)
    return std::nullopt;
  const Rect r = rt->screenRect();
  // r.y is the lower edge, so the top is r.y + r.height: on a screen 600 high, a box at y 100 and
  // 50 high gets y 450.
  return Box{r.x, static_cast<float>(Screen::height()) - (r.y + r.height), r.width, r.height};
}

std::optional<Point> Cell(int row, int col) {
  if (row < 0 || row >= sight::kRows || col < 0 || col >= sight::kCols || !Camera::main())
    return std::nullopt;
  return OnScreen(game::StageMap::GetPlantPos(row, col));
}

std::optional<Point> Card(int k) {
  if (k < 0 || !Camera::main()) return std::nullopt;
  std::vector<Vec3> offer, bar;
  for (GameObject* go : Engine::Current().objects()) {
    if (!sight::Live(go) || !go->GetComponent<game::Card>()) continue;
    if (go->CompareTag("SelectingCard")) offer.push_back(go->transform().position());
    if (go->CompareTag("Card")) bar.push_back(go->transform().position());
  }
  // One live offer card is enough to hide the whole bar from the count of k.
  std::vector<Vec3>& cards = offer.empty() ? bar : offer;
  std::sort(cards.begin(), cards.end(), [](const Vec3& a, const Vec3& b) {
    // Rows a little apart count as one row.
    if (std::abs(a.y - b.y) > 0.05f) return a.y > b.y;
    return a.x < b.x;
  });
  if (k >= static_cast<int>(cards.size())) return std::nullopt;
  return OnScreen(cards[static_cast<size_t>(k)]);
}

std::vector<Point> Suns() {
  std::vector<Point> out;
  if (!Camera::main()) return out;
  for (GameObject* go : Engine::Current().objects()) {
    const auto* sun = sight::Live(go) ? go->GetComponent<game::Sun>() : nullptr;
    if (!sun || sun->collected()) continue;
    const Point p = OnScreen(go->transform().position());
    // The right and bottom edges are exclusive: at width 800, x 799.5 is kept and 800 dropped.
    if (p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) &&
        p.y < static_cast<float>(Screen::height()))
      out.push_back(p);
  }
  return out;
}

std::string PlantIn(int row, int col) {
  if (row < 0 || row >= sight::kRows || col < 0 || col >= sight::kCols) return {};
  const GameObject* plant = sight::Inside(sight::PlantAt(row, col));
  return plant ? plant->name : std::string();
}

}  // namespace app::probe
