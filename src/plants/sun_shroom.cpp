/*
 * Runs two timers in one Update, one for throwing suns and one for growing up. They meet in the
 * sun pointer, which starts at the small template and is switched once on growing.
 */
#include "plants/sun_shroom.h"

#include "plants/plant_sleep.h"
#include "plants/plant_sun.h"

namespace game {

LG_REGISTER_COMPONENT(SunShroom);

void SunShroom::Describe(TypeBuilder& t) {
  t.field("littleSun", &SunShroom::littleSun);
  t.field("normalSun", &SunShroom::normalSun);
  t.field("produceCd", &SunShroom::produceCd);
  t.field("growTime", &SunShroom::growTime);
  t.method("AfterGrow", &SunShroom::AfterGrow);
}

void SunShroom::Awake() {
  if (GameObject* plant = transform().Find("plant")) animator = plant->GetComponent<Animator>();
  sun = littleSun;
  cdTime = produceCd * 0.25f;
  SetEnabled(false);
}

void SunShroom::Update() {
  if (cdTime >= 0) {
    cdTime -= Time::deltaTime();
  } else {
    cdTime = produceCd;
    ProduceSun();
  }

  // Growth is handled after production, so a sun thrown in the very frame it grows up is still a
  // small one.
  if (curGrowTime < growTime) {
    curGrowTime += Time::deltaTime();
  } else if (!hasGrown) {
    // This flag keeps the growing step from running again on later frames.
    hasGrown = true;
    sun = normalSun;
    if (Animator* a = animator.get()) a->SetTrigger("growUp");
    if (auto* sleep = GetComponent<PlantSleep>()) {
      // A sleep a coffee bean scheduled for this very frame must not catch the grown mushroom.
      sleep->CancelInvoke();
      Destroy(sleep);
    }
  }
}

void SunShroom::ProduceSun() { ThrowSun(sun, transform().position()); }

}  // namespace game
