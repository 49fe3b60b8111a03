// Runs one stage from its first frame to its win or loss: resets the shared model, plays the
// ready phase, waits for the card choice (AfterSelectCard), releases the wave table as the
// progress time passes, drops sky sun on day stages, tests every frame whether a zombie has
// reached the house, and on a win stores the released stage under "Level" and moves on. Beside
// an EndlessWaves, that makes the waves instead of the wave table, and the stage is never won.
// Lives on the stage's object named "GameController", beside HandlerForPlant and
// HandlerForShovel, which it switches on and off (a scene without them still runs).
#pragma once

#include <string>
#include <vector>

#include "core/game_model.h"
#include "core/wave.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"

namespace game {
using namespace lg;

class GameTips;

class GameController : public Component {
  LG_COMPONENT(GameController)
 public:
  static void Describe(TypeBuilder& t);

  const AudioClip* bgmMusic = nullptr;
  const AudioClip* loseMusic = nullptr;
  const AudioClip* winMusic = nullptr;
  const AudioClip* readySound = nullptr;
  const AudioClip* zombieComing = nullptr;
  const AudioClip* hugeWaveSound = nullptr;
  const AudioClip* finalWaveSound = nullptr;
  const Prefab* Zombie1 = nullptr;
  const Prefab* Zombie2 = nullptr;
  const Prefab* Zombie3 = nullptr;
  const Prefab* Zombie4 = nullptr;
  const Prefab* Zombie5 = nullptr;
  Ref<GameObject> gameLabel;    // carries GameTips
  Ref<GameObject> progressBar;  // carries ProgressBar
  Ref<GameObject> cardDialog;
  Ref<GameObject> sunLabel;
  Ref<GameObject> shovelBg;
  const Prefab* sunPrefab = nullptr;
  float sunInterval = 0;  // seconds between two sky suns
  int WayFrom = 0;        // first spawn row
  int WayTo = 0;          // one past the last spawn row
  int initSun = 150;
  bool inDay = true;
  std::string nextStage;  // "Map", or the index of the plant the win presents
  std::vector<Wave> waves;
  float readyTime = 0;  // seconds
  float playTime = 0;   // progress seconds for a percentage of 1
  GameModel* model = nullptr;
  float elapsedTime = 0;
  bool hasLostGame = false;
  int releasedLevel = 0;                      // the stage number a win releases
  static inline int releasedLevelStatic = 1;  // highest stage released; kept for the run

  // The controller of the stage being played: its cards are chosen and it is neither won nor
  // lost. None during the card choice, after the end, and outside a stage.
  static GameController* Playing();
  static GameController* Current() { return current_.get(); }  // the live stage's, or none
  bool won() const { return won_; }  // the last wave is cleared and the win music started

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  Sequence GameReady();
  void AfterSelectCard();
  Sequence Workflow();
  void ShowProgressBar();
  Sequence UpdateProgress();
  Sequence WaitForWavePercentage(float percentage);
  Sequence WaitForZombieClear();
  void CreateZombies(const Wave& wave);
  void CreateOneZombie(ZombieType type);
  // A zombie from `prefab` in a random row of WayFrom..WayTo, on that row's list.
  GameObject* SpawnZombie(const Prefab* prefab);
  void ProduceSun();
  void LoseGame();
  void WinGame();
  void GoToNextStage();
  // The stage values checked at load (play time, row range, sky sun, wave table).
  void CheckValues(const ValueCheck& check) const;
  GameTips* Tips() const;  // the labels of gameLabel, or none

 private:
  static inline Ref<GameController> current_;  // the live stage's controller
  bool cardsChosen_ = false;
  bool won_ = false;

  float Progress() const;
  void SetHandlersEnabled(bool on);
  void PlaySound(const AudioClip* clip);
};

}  // namespace game
