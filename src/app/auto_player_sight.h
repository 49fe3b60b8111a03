// What the scripted player can see on screen, shared by its files: the lawn's size and edge,
// live objects, the plant in a cell and the plant a shell holds, zombies still standing, and
// whether a UI control would catch a press at a point.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/game_model.h"
#include "core/stage_map.h"
#include "plants/pumpkin_grow.h"
#include "platform/core/game_object.h"
#include "platform/drawing/camera.h"
#include "platform/ui/ui.h"

namespace app::sight {

inline constexpr int kRows = game::StageMap::ROW_MAX;
inline constexpr int kCols = game::StageMap::COL_MAX;
inline constexpr float kLawnEdge = 5.6f;  // a zombie left of this is on the lawn
// A zombie further right is still out on the street, however wide the screen: a player takes
// it in once it nears the lawn.
inline constexpr float kSightEdge = 6.45f;

inline bool Live(const lg::GameObject* go) {
  return go && go->activeInHierarchy() && !go->IsDestroying();
}

// The plant standing in a cell, as drawn on the lawn.
inline const lg::GameObject* PlantAt(int row, int col) {
  const lg::GameObject* go = game::GameModel::GetInstance().map[row][col].get();
  return Live(go) ? go : nullptr;
}

// The plant a shell holds, or the plant itself.
inline const lg::GameObject* Inside(const lg::GameObject* plant) {
  const auto* shell = plant ? plant->GetComponent<game::PumpkinGrow>() : nullptr;
  if (!shell) return plant;
  const lg::GameObject* inner = shell->innerPlant.get();
  return Live(inner) ? inner : nullptr;
}

// The zombies still on their feet: one falling, burnt to ash or swallowed has left its row.
// Taken once a look, so that asking about each zombie does not read every row again.
class Standing {
 public:
  Standing() {
    for (const auto& row : game::GameModel::GetInstance().zombieList)
      for (const auto& z : row) ids_.push_back(z.handle().serial);
    std::sort(ids_.begin(), ids_.end());
  }
  // Serials are never reused, so a listed reference is this zombie when its serial is.
  bool operator()(const lg::GameObject* zombie) const {
    return zombie && std::binary_search(ids_.begin(), ids_.end(), zombie->id());
  }

 private:
  std::vector<uint64_t> ids_;
};

// A UI control or panel drawn over that point: a press there would reach it, not the lawn.
inline bool Covered(lg::Vec3 world) {
  const lg::Camera* cam = lg::Camera::main();
  lg::UiWorld* ui = lg::UiWorld::Get();
  if (!cam || !ui) return false;
  return ui->HitTest(cam->WorldToScreenPoint(world)).element != nullptr;
}

}  // namespace app::sight
