/*
 * Wakes a sleeping plant for a limited time and then removes itself. canGrowInMap and grow both
 * look up the sleeper through SleepIn; grow then starts the timed sequence and switches on Update,
 * which watches the cell. Either of these can end the bean through DoDestroy, which acts only
 * once.
 */
#include "plants/coffee_bean_grow.h"

#include "audio/audio_manager.h"
#include "plants/plant_sleep.h"
#include "plants/plant_sprite_display.h"
#include "plants/pumpkin_grow.h"

namespace game {

LG_REGISTER_COMPONENT(CoffeeBeanGrow);

void CoffeeBeanGrow::Describe(TypeBuilder& t) {
  PlantGrow::Describe(t);
  t.field("destroySound", &CoffeeBeanGrow::destroySound);
  t.field("effectiveTime", &CoffeeBeanGrow::effectiveTime);
  t.field("duration", &CoffeeBeanGrow::duration);
  t.field("animationTime", &CoffeeBeanGrow::animationTime);
  t.field("sleepPlant", &CoffeeBeanGrow::sleepPlant);
}

void CoffeeBeanGrow::Awake() {
  PlantGrow::Awake();
  if (GameObject* plant = transform().Find("plant")) animator = plant->GetComponent<Animator>();
  // Update stays off until grow has set the row and column it checks.
  SetEnabled(false);
}

PlantSleep* CoffeeBeanGrow::SleepIn(GameObject* cell) {
  if (!cell) return nullptr;
  if (auto* sleep = cell->GetComponent<PlantSleep>()) return sleep;
  auto* pumpkin = cell->GetComponent<PumpkinGrow>();
  GameObject* inner = pumpkin ? pumpkin->innerPlant.get() : nullptr;
  return inner ? inner->GetComponent<PlantSleep>() : nullptr;
}

bool CoffeeBeanGrow::canGrowInMap(int _row, int _col) {
  if (!OnGrid(_row, _col)) return false;
  // An awake mushroom would only be sent to sleep once the bean wears off.
  PlantSleep* sleep = SleepIn(model->map[_row][_col].get());
  return sleep && sleep->TakesBean();
}

void CoffeeBeanGrow::grow(int _row, int _col) {
  row = _row;
  col = _col;
  PlantSleep* sleep = OnGrid(row, col) ? SleepIn(model->map[row][col].get()) : nullptr;
  sleepPlant = sleep ? &sleep->gameObject() : nullptr;
  // Marked at planting rather than at waking, so the mushroom already counts as taken while
  // effectiveTime runs.
  if (sleep) sleep->SetBean(&gameObject());
  if (PlantSpriteDisplay* d = display.get()) d->SetOrderByRow(row);
  effect = StartSequence(TakeEffect());
  SetEnabled(true);
}

void CoffeeBeanGrow::Update() {
  if (ended) return;
  if (!OnGrid(row, col) || !model->map[row][col]) {
    // Stopped first, so that no pending wake-up fires while the "destroy" animation plays.
    StopSequence(effect);
    DoDestroy();
  }
}

Sequence CoffeeBeanGrow::TakeEffect() {
  co_await WaitSeconds(effectiveTime);
  // Looked up again after the wait, since the mushroom may have gone in the meantime.
  GameObject* plant = sleepPlant.get();
  if (auto* sleep = plant ? plant->GetComponent<PlantSleep>() : nullptr) sleep->WakeUp(duration);
  co_await WaitSeconds(duration);
  DoDestroy();
}

void CoffeeBeanGrow::DoDestroy() {
  if (ended) return;
  // The object lives on for animationTime and Update keeps running, so the flag prevents a second
  // trigger, sound and Destroy.
  ended = true;
  if (Animator* a = animator.get()) a->SetTrigger("destroy");
  Destroy(&gameObject(), animationTime);
  PlayOneShot(destroySound);
}

}  // namespace game
