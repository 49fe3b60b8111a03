/*
 * Moves the player between scenes and keeps stage progress in one static number, shared by the
 * stage-end buttons and the map's stage buttons. It is read from storage when a ButtonSettings
 * wakes and can be raised by ButtonNextLevel. Map buttons compare their level with it in Start and
 * do not follow later changes.
 */
#include "frontend/button_settings.h"

#include <climits>

#include "frontend/card_info_canvas.h"
#include "platform/storage/store.h"

namespace game {

LG_REGISTER_COMPONENT(ButtonSettings);
LG_REGISTER_COMPONENT(LevelManagerUnlocked);

void ButtonSettings::Describe(TypeBuilder& t) {
  t.field("releasedLevel", &ButtonSettings::releasedLevel);
  t.field("nextLevel", &ButtonSettings::nextLevel);
  t.method("ButtonNextLevel", &ButtonSettings::ButtonNextLevel);
  t.method("ButtonMenu", &ButtonSettings::ButtonMenu);
}

void ButtonSettings::Awake() {
  // A stored stage below 1 (a hand-edited save) counts as none: stage 1 stays open.
  releasedLevelStatic = PlayerPrefs::GetInt("Level", releasedLevelStatic, 1, INT_MAX);
}

void ButtonSettings::ButtonNextLevel() {
  SceneManager::LoadScene(nextLevel);
  // Replaying an older stage must not lower progress: with 5 released, a button that releases 3
  // leaves both the number and the store at 5.
  if (releasedLevelStatic <= releasedLevel) {
    releasedLevelStatic = releasedLevel;
    PlayerPrefs::SetInt("Level", releasedLevelStatic);
  }
}

void ButtonSettings::ButtonMenu() {
  SceneManager::LoadScene("Map");
  if (CardInfoCanvas* canvas = CardInfoCanvas::Instance()) canvas->changeViewVideoBtn(false);
}

void LevelManagerUnlocked::Describe(TypeBuilder& t) {
  t.field("Level", &LevelManagerUnlocked::Level);
  t.field("Image", &LevelManagerUnlocked::Image);
  t.field("newest", &LevelManagerUnlocked::newest);
  t.field("finished", &LevelManagerUnlocked::finished);
  t.method("LevelSelect", &LevelManagerUnlocked::LevelSelect);
}

void LevelManagerUnlocked::Start() {
  // With stage 4 released, button 3 is open and finished, 4 is open and newest, and 5 is locked.
  bool unlocked = ButtonSettings::releasedLevelStatic >= Level;
  if (auto* button = GetComponent<Button>()) button->interactable = unlocked;
  // The member Image hides the type of that name here, hence the qualified lg::Image.
  if (lg::Image* lock = Image.get()) lock->gameObject().SetActive(!unlocked);
  if (GameObject* mark = newest.get()) {
    mark->SetActive(Level == ButtonSettings::releasedLevelStatic);
  }
  if (GameObject* mark = finished.get())
    mark->SetActive(Level < ButtonSettings::releasedLevelStatic);
}

void LevelManagerUnlocked::LevelSelect(std::string _level) {
  LevelString = _level;
  SceneManager::LoadScene(_level);
  if (CardInfoCanvas* canvas = CardInfoCanvas::Instance()) canvas->changeViewVideoBtn(true);
}

}  // namespace game
