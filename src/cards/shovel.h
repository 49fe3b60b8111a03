// The shovel. Shovel sits on the shovel slot and owns the icon: picked up ("OnSelect") the
// icon turns 45 degrees, dropped it goes back where and as it was. HandlerForShovel, on the
// object named "GameController" beside HandlerForPlant, carries the icon with the pointer and
// turns the plant under it translucent. A press sells the plant under the pointer at that
// press and puts the shovel back: one dig per lift. A press anywhere else (off the lawn, an
// empty cell), the secondary button, the back key or a press on the slot puts it back; a
// press on a card is the planting handler's, and a card lifted puts the shovel back. Plants
// tagged "UnableSell" are never highlighted nor sold. The slot needs a 2D collider.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace game {
using namespace lg;

class Shovel : public Component {
  LG_COMPONENT(Shovel)
 public:
  static void Describe(TypeBuilder& t);

  static constexpr float LIFT_ANGLE = 45;  // degrees about the icon's own z

  Ref<GameObject> shovel;  // the icon
  Vec3 oriPos;             // the icon's world position and rotation in the slot
  Quat oriRot;

  void Awake() override;
  void OnSelect();
  void CancelSelected();
};

class HandlerForShovel : public Component {
  LG_COMPONENT(HandlerForShovel)
 public:
  static void Describe(TypeBuilder& t);

  static constexpr float HIGHLIGHT_ALPHA = 0.6f;
  static constexpr Vec3 ICON_OFFSET{0.1f, 0.1f, 0};  // the icon's tip sits by the pointer

  const AudioClip* shovelLift = nullptr;
  const AudioClip* shovelCancel = nullptr;
  const AudioClip* shovelDig = nullptr;  // played when a plant is dug up (optional)
  Ref<GameObject> shovelBg;              // the slot, with its collider and Shovel
  Ref<GameObject> shovel;                // the icon while carried; empty while in the slot
  Ref<GameObject> selectedPlant;         // the plant under the shovel

  void Update() override;
  // Switched off with the shovel in hand: it goes back to its slot.
  void OnDisable() override { CancelSelectedShovel(); }
  void HandleMouseMoveForShovel();
  void HandleMouseDownForShovel();
  void CancelSelectedShovel();

  bool carrying() const { return static_cast<bool>(shovel); }

 private:
  void Highlight(GameObject* plant);
  void Lift(GameObject& slot);
  void PutBack(bool sound);
};

}  // namespace game
