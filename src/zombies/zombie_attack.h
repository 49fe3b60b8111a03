// Stops the zombie at the first plant ahead of it in its row (within `range`) and bites that
// plant every `cd` seconds, the first bite `cd` after stopping, with the eating sound looping
// meanwhile. Walks on (switches ZombieMove back on) when the plant is gone and none other is in
// reach. Needs a ZombieMove on the same object and an Animator on the child "zombie"
// (parameter "isAttacking"); uses the object's AudioSource, if any, until a loop replaces it.
#pragma once

#include "core/game_model.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/drawing/animator.h"

namespace game {
using namespace lg;

class ZombieMove;

class ZombieAttack : public Component {
  LG_COMPONENT(ZombieAttack)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* attackSound = nullptr;  // looped while eating
  int atk = 100;                           // damage of one bite
  float cd = 1;                            // seconds between bites, and from stopping to the first
  float range = 0.8f;                      // how far ahead (in x) a plant may stand

  void Awake() override;
  void Update() override;
  // One bite on the target if it is still there (or on a shell planted over it since); then the
  // next one is scheduled either way.
  void DoAttack();
  // Ends the loop and the bites and switches this component off (death, being eaten).
  void StopAttack();
  // Lets go of the plant being eaten (a row change): loop and bites end and the zombie walks on
  // until it finds a plant in its row. Nothing happens to a zombie that is not eating.
  void StopEating();
  // The nearest plant of the row ahead within range (lower column on a tie), or nullptr.
  // Objects in the grid without a PlantHealthy (a crater) are walked past.
  GameObject* SearchPlant() const;

 protected:
  Ref<Animator> animator;
  Ref<AudioSource> audioSource;  // the eating loop now playing or last played
  GameModel* model = nullptr;
  Ref<ZombieMove> move;
  Ref<GameObject> target;  // the plant being eaten

 private:
  void WalkOn(ZombieMove& m);
  // Whether the object stands in a cell of the zombie's row (a covered plant does not).
  bool InRow(const GameObject* plant) const;
};

}  // namespace game
