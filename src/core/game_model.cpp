/*
 * Provides the one model of the run and edits its row lists by comparing object handles.
 */
#include "core/game_model.h"

#include <algorithm>

namespace game {

GameModel& GameModel::GetInstance() {
  static GameModel* instance = new GameModel();  // never released: lives for the run
  return *instance;
}

void GameModel::Clear() {
  for (auto& row : map) row.fill(nullptr);
  // The assignment also gives each list a new version, which tells an index built over the old
  // contents to rebuild.
  for (auto& list : zombieList) list = {};
  for (auto& list : bulletList) list = {};
}

bool GameModel::Remove(RowList& list, const GameObject* go) {
  if (!go) return false;
  Handle h = go->handle();
  auto it = std::find_if(list.begin(), list.end(),
                         [h](const Ref<GameObject>& r) { return r.handle() == h; });
  if (it == list.end()) return false;
  // Erasing invalidates iterators, so don't call this while looping over the same list.
  list.erase(it);
  return true;
}

bool GameModel::Contains(const RowList& list, const GameObject* go) {
  if (!go) return false;
  return std::any_of(list.begin(), list.end(),
                     [h = go->handle()](const Ref<GameObject>& r) { return r.handle() == h; });
}

}  // namespace game
