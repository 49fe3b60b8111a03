// A sun drop, collected by a press: its value goes to the counter at once and the drop flies
// to `disappearPos` while shrinking, gone after `actionTime`. Uncollected it fades (the
// template's FadeOut) and is gone `disappearTime` after its creation. Needs a 2D collider.
#pragma once

#include "core/game_model.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace game {
using namespace lg;

class Sun : public Component {
  LG_COMPONENT(Sun)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* sound = nullptr;  // played once when collected
  Vec3 disappearPos;                 // where a collected drop flies to
  int value = 25;
  float actionTime = 0.5f;  // seconds of the flight
  float disappearTime = 0;  // lifetime of an uncollected drop, seconds
  GameModel* model = nullptr;
  Vec3 speed;       // flight velocity
  Vec3 scaleSpeed;  // shrink per second

  void Awake() override;
  void OnMouseDown() override;
  void Update() override;

  bool collected() const { return collected_; }

 private:
  bool collected_ = false;
};

// The sun counter: shows GameModel::sun in its child "Text", drawn over its own background.
class SunLabel : public Component {
  LG_COMPONENT(SunLabel)
 public:
  static void Describe(TypeBuilder& t);
  Ref<GameObject> text;  // the child "Text" with the text mesh
  GameModel* model = nullptr;

  void Awake() override;
  void Update() override;

 private:
  int shown_ = -1;
  bool hasShown_ = false;
};

}  // namespace game
