// The plants that blow up once and are gone. Planting sends "AfterGrow", which restarts the
// picture's machine (child "plant") and lights the fuse: `delayTime` seconds later the plant
// explodes in one frame and dies through its PlantHealthy. A plant eaten or dug up during its
// fuse takes the fuse with it and never explodes. Each needs a PlantGrow and a PlantHealthy on
// its object (the cherry bomb also a SearchZombie). Zombies are always taken from copies of
// the row lists, since each BoomDie takes its zombie out of the live list.
#pragma once

#include "cards/plant_grow.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/sequence.h"
#include "platform/loading/prefab.h"

namespace game {
using namespace lg;

// A blast picture from `effect` at `at`, gone after `life` seconds; when inFront, drawn one
// sorting order in front of the sprite of `plant`'s child "plant".
GameObject* PlaceBlastPicture(const Prefab* effect, Vec3 at, const Component& plant, float life,
                              bool inFront = true);

class FusePlant : public Component {
 public:
  const AudioClip* explodeSound = nullptr;
  const Prefab* effect = nullptr;  // the explosion picture
  float delayTime = 0;             // fuse time in seconds

  void AfterGrow();

 protected:
  virtual void Blast() = 0;
  GameObject* PlaceEffect(Vec3 at, float life, bool inFront = true);
  void PlayBlast() const;
  void DieNow();
  // The lawn cell the plant stands in, or nullptr before planting.
  PlantGrow* Grow() const;

 private:
  Sequence Explode();
  bool exploded = false;
};

// Blows up every zombie of every row within `explodeRange` of it, the bound included.
class CherryBomb : public FusePlant {
  LG_COMPONENT(CherryBomb)
 public:
  static void Describe(TypeBuilder& t);
  Vec3 effectOffset;
  float explodeRange = 0;

 protected:
  void Blast() override;
};

// Burns its whole row, also zombies still off the lawn; the flame lies along the row.
class Jalapeno : public FusePlant {
  LG_COMPONENT(Jalapeno)
 public:
  static void Describe(TypeBuilder& t);
  static constexpr float kFlameX = 1.8f;  // the middle of the lawn, whatever the column

 protected:
  void Blast() override;
};

// Blows up every zombie on the lawn and leaves a `crater` in its cell.
class DoomShroom : public FusePlant {
  LG_COMPONENT(DoomShroom)
 public:
  static void Describe(TypeBuilder& t);
  const Prefab* crater = nullptr;
  Vec3 effectOffset;

 protected:
  void Blast() override;
};

// Hits every zombie on the lawn for `atk`, freezes it for `frozenTime` and slows it to half
// speed for `speedDownTime` after that.
class IceShroom : public FusePlant {
  LG_COMPONENT(IceShroom)
 public:
  static void Describe(TypeBuilder& t);
  Vec3 effectOffset;
  int atk = 0;
  float frozenTime = 0;
  float speedDownTime = 0;

  static constexpr float kSlowRatio = 0.5f;

 protected:
  void Blast() override;
};

// Holds its cell for `leftTime` seconds: nothing can be planted there, and zombies walk past
// it since it has no PlantHealthy to bite. Needs a PlantGrow on its object.
class Crater : public Component {
  LG_COMPONENT(Crater)
 public:
  static void Describe(TypeBuilder& t);
  float leftTime = 0;

  void Awake() override;
  void AfterGrow();

 private:
  Sequence DoDestroy();
  Ref<PlantGrow> grow;
};

}  // namespace game
