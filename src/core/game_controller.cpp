/*
 * Runs one stage from the reset of the lawn to a win or a loss. Start clears the shared model and
 * hides the HUD; AfterSelectCard, which must come later, switches the handlers on and starts
 * Workflow. Workflow releases the wave table as elapsedTime advances, or hands over to
 * EndlessWaves when one sits beside it. UpdateProgress drives that clock as a sequence of its own,
 * so stopping it holds back the waves as well as the bar. The zombie lists in the model decide
 * both ends: Update loses the stage when a zombie gets too far left, and Workflow wins it once the
 * last wave is gone.
 */
#include "core/game_controller.h"

#include <charconv>
#include <climits>
#include <stdexcept>

#include "audio/audio_manager.h"
#include "cards/handler_for_plant.h"
#include "cards/shovel.h"
#include "core/endless_waves.h"
#include "core/game_pause.h"
#include "core/game_tips.h"
#include "core/progress_bar.h"
#include "core/stage_map.h"
#include "core/utility.h"
#include "effects/tweens.h"
#include "plants/sprite_display.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/storage/store.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "zombies/zombie_move.h"

namespace game {

LG_REGISTER_COMPONENT(GameController);

void GameController::Describe(TypeBuilder& t) {
  t.field("bgmMusic", &GameController::bgmMusic);
  t.field("loseMusic", &GameController::loseMusic);
  t.field("winMusic", &GameController::winMusic);
  t.field("readySound", &GameController::readySound);
  t.field("zombieComing", &GameController::zombieComing);
  t.field("hugeWaveSound", &GameController::hugeWaveSound);
  t.field("finalWaveSound", &GameController::finalWaveSound);
  t.field("Zombie1", &GameController::Zombie1);
  t.field("Zombie2", &GameController::Zombie2);
  t.field("Zombie3", &GameController::Zombie3);
  t.field("Zombie4", &GameController::Zombie4);
  t.field("Zombie5", &GameController::Zombie5);
  t.field("gameLabel", &GameController::gameLabel);
  t.field("progressBar", &GameController::progressBar);
  t.field("cardDialog", &GameController::cardDialog);
  t.field("sunLabel", &GameController::sunLabel);
  t.field("shovelBg", &GameController::shovelBg);
  t.field("sunPrefab", &GameController::sunPrefab);
  t.field("sunInterval", &GameController::sunInterval);
  t.field("WayFrom", &GameController::WayFrom);
  t.field("WayTo", &GameController::WayTo);
  t.field("initSun", &GameController::initSun);
  t.field("inDay", &GameController::inDay);
  t.field("nextStage", &GameController::nextStage);
  t.field("waves", &GameController::waves);
  t.field("readyTime", &GameController::readyTime);
  t.field("playTime", &GameController::playTime);
  t.field("elapsedTime", &GameController::elapsedTime);
  t.field("hasLostGame", &GameController::hasLostGame);
  t.field("releasedLevel", &GameController::releasedLevel);
  t.method("AfterSelectCard", &GameController::AfterSelectCard);
  t.method("ShowProgressBar", &GameController::ShowProgressBar);
  t.method("ProduceSun", &GameController::ProduceSun);
  t.method("LoseGame", &GameController::LoseGame);
  t.method("WinGame", &GameController::WinGame);
  t.method("GoToNextStage", &GameController::GoToNextStage);
  t.check(&GameController::CheckValues);
}

// Gives the controller only between the choice of cards and the end of the stage; before, after
// and without a stage it is null.
GameController* GameController::Playing() {
  GameController* c = current_.get();
  return c && c->cardsChosen_ && !c->won_ && !c->hasLostGame ? c : nullptr;
}

void GameController::Awake() {
  current_ = this;
  model = &GameModel::GetInstance();
  // A stored stage below 1 (a hand-edited save) counts as none: stage 1 stays open.
  releasedLevelStatic = PlayerPrefs::GetInt("Level", releasedLevelStatic, 1, INT_MAX);
}

void GameController::OnDestroy() {
  // A controller that has already replaced this one in its own Awake stays current.
  if (current_.get() == this) current_.Reset();
}

// Null when the label or its GameTips is absent; callers test for it and go on without the
// message.
GameTips* GameController::Tips() const {
  GameObject* label = gameLabel.get();
  return label ? label->GetComponent<GameTips>() : nullptr;
}

// Progress as a fraction of playTime. The scene check refuses a play time of 0 or less; should
// one get through (a controller set up in code), the bar shows full and every wave is due at once.
float GameController::Progress() const { return playTime > 0 ? elapsedTime / playTime : 1.0f; }

void GameController::SetHandlersEnabled(bool on) {
  if (auto* plant = GetComponent<HandlerForPlant>()) plant->SetEnabled(on);
  if (auto* shovel = GetComponent<HandlerForShovel>()) shovel->SetEnabled(on);
}

void GameController::PlaySound(const AudioClip* clip) { PlayOneShot(clip); }

void GameController::Start() {
  // The model is shared through GetInstance and not owned by this controller, so it is cleared
  // before this stage's sun and daylight go in.
  model->Clear();
  model->sun = initSun;
  model->inDay = inDay;
  // The bar gets one flag per large wave, placed at the fraction of playTime at which that wave is
  // due.
  std::vector<float> flags;
  for (const Wave& w : waves) {
    if (w.isLargeWave) flags.push_back(w.percentage);
  }
  if (GameObject* bar = progressBar.get()) {
    if (auto* pb = bar->GetComponent<ProgressBar>()) pb->InitWithFlag(flags);
  }
  // Each of these comes back at its own moment: the sun label and card dialog in GameReady, the
  // shovel slot in AfterSelectCard, and the bar when the waves begin.
  for (const Ref<GameObject>& go : {progressBar, cardDialog, sunLabel, shovelBg}) {
    if (GameObject* o = go.get()) o->SetActive(false);
  }
  SetHandlersEnabled(false);
  StartSequence(GameReady());
  if (bgmMusic) AudioManager::GetInstance().PlayMusic(bgmMusic, true);
}

Sequence GameController::GameReady() {
  co_await WaitSeconds(0);
  co_await WaitSeconds(0);
  if (GameObject* o = sunLabel.get()) o->SetActive(true);
  if (GameObject* o = cardDialog.get()) o->SetActive(true);
}

void GameController::AfterSelectCard() {
  if (GameObject* dialog = cardDialog.get()) Destroy(dialog);
  if (GameObject* o = shovelBg.get()) o->SetActive(true);
  SetHandlersEnabled(true);
  // From here Playing() returns this controller, until won_ or hasLostGame is set.
  cardsChosen_ = true;
  StartSequence(Workflow());
  if (inDay) {
    if (sunInterval > 0) {
      // The first sun comes one full interval after the cards are chosen, not at once. The string
      // is the name registered in Describe, and LoseGame and WinGame cancel by the same one.
      InvokeRepeating("ProduceSun", sunInterval, sunInterval);
    } else {
      // Refused at load; a controller set up in code gets no sky sun rather than a flood.
      Log::Write("GameController: sunInterval must be above 0; no sky sun");
    }
  }
}

Sequence GameController::Workflow() {
  // Started on the tips object and not awaited, so the message runs alongside the ready time
  // instead of adding to it.
  if (GameTips* tips = Tips()) tips->StartSequence(tips->DoShowStart());
  PlaySound(readySound);
  co_await WaitSeconds(readyTime);
  // An endless stage never gets to the wave table or to WinGame below: Run comes back only after a
  // loss.
  if (auto* endless = GetComponent<EndlessWaves>()) {
    co_await endless->Run(*this);
    co_return;
  }
  ShowProgressBar();
  PlaySound(zombieComing);
  for (size_t i = 0; i < waves.size(); ++i) {
    // The table is taken in order, so a wave with a smaller percentage than the one before it is
    // due immediately.
    co_await WaitForWavePercentage(waves[i].percentage);
    if (waves[i].isLargeWave) {
      // Stopping the clock freezes elapsedTime during the lead-in. Otherwise the time spent
      // clearing the lawn would count toward the following waves and bunch them up behind this
      // one.
      StopSequence("UpdateProgress");
      co_await WaitForZombieClear();
      co_await WaitSeconds(3);
      if (GameTips* tips = Tips()) {
        tips->StartSequence(tips->DoShowLabel(tips->approachingLabel, 3));
      }
      PlaySound(hugeWaveSound);
      co_await WaitSeconds(3);
      StartSequence("UpdateProgress", UpdateProgress());
    }
    // The final message belongs to the last entry whether or not it is large. A large last wave
    // shows both: the approaching label, then this one three seconds later.
    if (i + 1 == waves.size()) {
      if (GameTips* tips = Tips()) tips->StartSequence(tips->DoShowLabel(tips->finalLabel, 3));
      PlaySound(finalWaveSound);
    }
    CreateZombies(waves[i]);
  }
  // The lists have to be empty after the last release; waves still to come are no concern here,
  // since the loop has ended.
  co_await WaitForZombieClear();
  co_await WaitSeconds(2);
  WinGame();
}

void GameController::ShowProgressBar() {
  if (GameObject* bar = progressBar.get()) bar->SetActive(true);
  // The name lets Workflow stop and restart this sequence around a large wave.
  StartSequence("UpdateProgress", UpdateProgress());
}

Sequence GameController::UpdateProgress() {
  for (;;) {
    // The time is added up in a field, so a restarted sequence carries on from where the stopped
    // one left off. It keeps growing past playTime, which takes Progress() above 1.
    elapsedTime += Time::deltaTime();
    if (GameObject* bar = progressBar.get()) {
      if (auto* pb = bar->GetComponent<ProgressBar>()) pb->SetProgress(Progress());
    }
    co_await NextFrame();
  }
}

// With a playTime of 100, a percentage of 0.3 is reached once elapsedTime is 30.
Sequence GameController::WaitForWavePercentage(float percentage) {
  while (playTime > 0 && Progress() < percentage) co_await NextFrame();
}

Sequence GameController::WaitForZombieClear() {
  for (;;) {
    bool any = false;
    for (const auto& list : model->zombieList) {
      // Entries whose zombie is gone count as empty, so the lists need not be shortened for the
      // lawn to be clear.
      for (const auto& z : list) any = any || static_cast<bool>(z);
    }
    if (!any) co_return;
    // The lawn is looked at only this often, so the last zombie's end can go unnoticed for up to
    // 2.1 seconds.
    co_await WaitSeconds(2.1f);
  }
}

void GameController::CreateZombies(const Wave& wave) {
  for (const Wave::Data& entry : wave.zombieData) {
    for (uint32_t n = 0; n < entry.count; ++n) CreateOneZombie(entry.zombieType);
  }
}

void GameController::CreateOneZombie(ZombieType type) {
  const Prefab* templates[] = {Zombie1, Zombie2, Zombie3, Zombie4, Zombie5};
  // The type's number indexes the templates from 0, so 2 picks Zombie3. The value is tested before
  // use, as one outside 0 to 4 would read past the array.
  auto index = static_cast<int32_t>(type);
  if (index < 0 || index > 4) throw std::runtime_error("Wrong zombie type");
  const Prefab* prefab = templates[index];
  if (!prefab) throw std::runtime_error("No template for Zombie" + std::to_string(index + 1));
  SpawnZombie(prefab);
}

GameObject* GameController::SpawnZombie(const Prefab* prefab) {
  if (!prefab) throw std::runtime_error("No zombie template");
  // Refused at load too; here it keeps a range set in code from indexing past the row lists.
  if (WayFrom < 0 || WayTo > StageMap::ROW_MAX || WayFrom >= WayTo) {
    throw std::runtime_error("Wrong row range");
  }
  GameObject* zombie = Instantiate(prefab, {});
  // WayTo is itself not drawn, which is why the check above admits it equal to ROW_MAX: 0 and 5
  // give rows 0 to 4.
  int row = Random::Range(WayFrom, WayTo);
  zombie->transform().SetPosition(StageMap::GetZombiePos(row));
  if (auto* move = zombie->GetComponent<ZombieMove>()) move->row = row;
  if (auto* display = zombie->GetComponent<SpriteDisplay>()) display->SetOrderByRow(row);
  // Entering the list is what makes the zombie count: the loss test, WaitForZombieClear and the
  // endless stage's LawnClear see only what is in it.
  model->zombieList[static_cast<size_t>(row)].push_back(zombie);
  return zombie;
}

void GameController::ProduceSun() {
  if (!sunPrefab) return;
  float x = Random::Range(StageMap::GRID_LEFT, StageMap::GRID_RIGHT);
  float y = Random::Range(StageMap::GRID_BOTTOM, StageMap::GRID_TOP);
  GameObject* sun = Instantiate(sunPrefab, {x, 3.8f, 0});
  auto* fall = sun->AddComponent<MoveBy>();
  // The sun starts at height 3.8 and drops to y, and the time equals the distance: for y = 1 it
  // falls 2.8 units in 2.8 seconds. Both fields are set before Begin.
  fall->offset = {0, y - 3.8f, 0};
  fall->time = 3.8f - y;
  fall->Begin();
}

void GameController::Update() {
  if (Input::GetKeyDown(KeyCode::M) && GamePause::PlayInputAllowed()) model->sun += 50;
  if (hasLostGame) {
    // A press that a UI control took has been handled there (on the menu button itself it
    // must not click twice). Otherwise the press is the menu button's, as a press on it would
    // be: only a shown, enabled button, and its own interactable flag decides.
    if (Utility::WorldPressDown(0) && !GamePause::Paused()) {
      GameObject* menu = GameObject::Find("btn_menu");
      auto* button = menu ? menu->GetComponent<Button>() : nullptr;
      if (button && button->isActiveAndEnabled()) button->Click();
    }
    // Leaving here keeps the search below from calling LoseGame again on each later frame while
    // the zombie still stands past the limit.
    return;
  }
  for (const auto& list : model->zombieList) {
    for (const auto& z : list) {
      GameObject* zombie = z.get();
      if (zombie && zombie->transform().position().x < -2.4f) {
        LoseGame();
        hasLostGame = true;
        // One zombie is enough; returning at once keeps a second one past the limit in the same
        // frame from ending the stage twice.
        return;
      }
    }
  }
}

void GameController::LoseGame() {
  if (GameTips* tips = Tips()) tips->ShowLostTip();
  // Switching the handlers off also runs their OnDisable, which returns a carried plant to its
  // card and the shovel to its slot.
  SetHandlersEnabled(false);
  CancelInvoke("ProduceSun");
  if (loseMusic) AudioManager::GetInstance().PlayMusic(loseMusic, false);
  if (auto* endless = GetComponent<EndlessWaves>()) endless->OnLost();
}

void GameController::WinGame() {
  // Playing() gives null from here on, although the scene stays up until GoToNextStage runs two
  // seconds later.
  won_ = true;
  CancelInvoke("ProduceSun");
  if (winMusic) AudioManager::GetInstance().PlayMusic(winMusic, false);
  // Progress never goes down: winning a stage with releasedLevel 3 when 7 is already stored writes
  // nothing.
  if (releasedLevel >= releasedLevelStatic) {
    releasedLevelStatic = releasedLevel;
    PlayerPrefs::SetInt("Level", releasedLevelStatic);
  }
  Invoke("GoToNextStage", 2);
}

void GameController::GoToNextStage() {
  if (nextStage == "Map") {
    SceneManager::LoadScene(nextStage);
    return;
  }
  int index = 0;
  const char* begin = nextStage.data();
  const char* end = begin + nextStage.size();
  auto [ptr, ec] = std::from_chars(begin, end, index);
  // The whole string has to be a number: "12" passes, while "12a" stops before the end and an
  // empty one yields no number.
  if (ec != std::errc() || ptr != end || nextStage.empty()) {
    Log::Write("GoToNextStage: nextStage \"" + nextStage + "\" is neither Map nor a plant index");
    return;
  }
  // The almanac view presents the awarded plant; a stage without one stays where it is.
  for (GameObject* go : Engine::Current().objects()) {
    // The view is found by its component name and called through its registered method, so this
    // code needs no header of it. The first one that has OnShow gets the index, and the search
    // ends.
    if (Component* view = go->GetComponent(std::string_view("CardInfoView"))) {
      if (const MethodInfo* onShow = view->Type().FindMethod("OnShow")) {
        onShow->call(*view, Arg(index));
        return;
      }
    }
  }
  Log::Write("GoToNextStage: no CardInfoView to present plant " + nextStage);
}

}  // namespace game
