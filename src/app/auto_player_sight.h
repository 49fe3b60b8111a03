// What the scripted player can see on screen, shared by its files: live objects, the plant
// in a cell, zombies still standing, and whether a UI control would catch a press at a point.
#pragma once

#include "core/game_model.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace app::sight {

inline bool Live(const lg::GameObject* go) {
  return go && go->activeInHierarchy() && !go->IsDestroying();
}

// The plant standing in a cell, as drawn on the lawn.
inline const lg::GameObject* PlantAt(int row, int col) {
  const lg::GameObject* go = game::GameModel::GetInstance().map[row][col].get();
  return Live(go) ? go : nullptr;
}

// A zombie still on its feet: one falling, burnt to ash or swallowed has left its row.
inline bool Standing(const lg::GameObject* zombie) {
  for (const auto& row : game::GameModel::GetInstance().zombieList)
    if (game::GameModel::Contains(row, zombie)) return true;
  return false;
}

// A UI control or panel drawn over that point: a press there would reach it, not the lawn.
inline bool Covered(lg::Vec3 world) {
  const lg::Camera* cam = lg::Camera::main();
  lg::UiWorld* ui = lg::UiWorld::Get();
  if (!cam || !ui) return false;
  return ui->HitTest(cam->WorldToScreenPoint(world)).element != nullptr;
}

}  // namespace app::sight
