// The zombie almanac: a board listing every zombie kind of the text resource "zombiedata",
// each as its picture and name on a tile made from `slot`, and below them the chosen kind's
// picture, name, hit points, speed and description. A tile's press chooses its kind; Open
// shows the board (it starts hidden) with the first kind chosen, CloseClick hides it.
// Each picture is put together from the kind's template: the sprite of its child "zombie" and
// those of that child's own children (cone, crate, paper…) where the template places them; one
// that reaches out of the picture's box (the vaulter's pole) is shortened to its edge.
// Its children are found by the fixed names bg/list, bg/picture, bg/txt_name, bg/txt_hp,
// bg/txt_speed, bg/Barr/txt_info and bg/close; a tile's by pic, name and its own Image.
#pragma once

#include <vector>

#include "frontend/zombie_info.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"
#include "platform/ui/ui.h"

namespace game {
using namespace lg;

class ZombieAlmanac : public Component {
  LG_COMPONENT(ZombieAlmanac)
 public:
  static void Describe(TypeBuilder& t);

  const Prefab* slot = nullptr;             // one tile of the list
  const AudioClip* clickSound = nullptr;    // a tile's or the close button's press
  float slotStep = 136;                     // canvas units from one tile to the next
  Color slotColor{0.95f, 0.89f, 0.72f, 1};  // a tile's plate
  Color chosenColor{1, 0.83f, 0.42f, 1};    // the chosen tile's plate

  Ref<GameObject> list;
  Ref<GameObject> picture;
  Ref<Text> txt_name;
  Ref<Text> txt_hp;
  Ref<Text> txt_speed;
  Ref<Text> txt_info;
  Ref<Button> close;
  std::vector<ZombieInfo> zombieInfos;  // read from "zombiedata" when the board is created
  std::vector<Ref<GameObject>> slots;   // one tile a row, in order

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Open();
  void Choose(int index);
  void CloseClick();
  int chosen() const { return _chosen; }

 private:
  void PlayClick() const;

  int _chosen = -1;
};

}  // namespace game
