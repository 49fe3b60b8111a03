// What a page's test interface reads of the running game, in screen pixels counted from the
// top-left (the page scales them to its own pixels). Reads only: nothing here changes the game.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::probe {

struct Box {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
};
struct Point {
  float x = 0, y = 0;
};

const std::string& Scene();  // the active scene's name
int Sun();                   // the player's sun
int StoredLevel();           // the save's "Level" (0 when none)
bool Paused();               // the game's clock stands still
// The on-screen rectangle of a UI element by scene path ("Canvas/Stage1"); none when no live
// element has that path, or while its button takes no press (not interactable).
std::optional<Box> UiRect(std::string_view path);
// A lawn cell's centre; none outside the lawn or without a main camera.
std::optional<Point> Cell(int row, int col);
// The centre of the k-th card (from 0): of the open card dialog's offer while it shows, else
// of the bar; top to bottom, then left to right.
std::optional<Point> Card(int k);
// The suns on screen still to be collected.
std::vector<Point> Suns();
// The name of the plant standing in a cell (the one a shell holds); empty for none.
std::string PlantIn(int row, int col);

}  // namespace app::probe
