// A row projectile: flies along its own x axis and hits the nearest zombie of its row within
// `range` ahead of it (behind it once reversed), at most one. It ends with its splash on a hit
// or when it leaves the main camera's view; DoDestroy ends it without one. Setting `row`
// enters it in that row's bullet list (a row off the lawn enters none and hits nothing).
// Needs a SearchZombie and a SpriteRenderer on its object.
#pragma once

#include "core/game_model.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"
#include "projectiles/search_zombie.h"

namespace game {
using namespace lg;

class Bullet : public Component {
  LG_COMPONENT(Bullet)
 public:
  static void Describe(TypeBuilder& t);

  const Prefab* effect = nullptr;  // splash where it ends, removed after 0.2 s; may be empty
  int atk = 0;                     // damage of one hit
  float speed = 0;                 // world units per second along its own x axis
  float range = 0;                 // reach of the hit test in front of it
  bool rightward = true;           // flies and searches to the right

  int row() const { return _row; }
  // Set once, right after creation: never takes the bullet out of another row's list.
  void SetRow(int value);
  // Out of its row list and destroyed, no splash. Harmless when run again.
  void DoDestroy();
  // Turns it about: flies and searches the other way, picture mirrored.
  void Reverse();

  void Awake() override;
  void Update() override;

  bool ended() const { return ended_; }

 protected:
  // Ends the bullet with its splash.
  virtual void HitEffect();

  GameModel* model = nullptr;
  Ref<SearchZombie> search;
  Ref<GameObject> target;  // the zombie hit this frame, or none
  int _row = -1;

 private:
  bool ended_ = false;  // a hit and leaving the view in one frame end it once
};

// A pea that also slows the zombie it hits, after the damage.
class SnowBullet : public Bullet {
  LG_COMPONENT(SnowBullet)
 public:
  static void Describe(TypeBuilder& t);

  float downRatio = 0.5f;   // speed factor while slowed
  float effectiveTime = 0;  // seconds the slow lasts

 protected:
  void HitEffect() override;
};

// True when the point lies outside the main camera's pixel rectangle; false with no camera.
bool OutOfView(Vec3 world);

}  // namespace game
