#include "plants/plant_sun.h"

#include "core/sun_landing.h"
#include "effects/tweens.h"
#include "platform/core/random.h"
#include "platform/drawing/render.h"

namespace game {

LG_REGISTER_COMPONENT(PlantSun);

namespace {
constexpr int kSunOrder = 10000;  // above every lawn row, below the carried plant
constexpr float kScatter = 0.8f;
}  // namespace

GameObject* ThrowSun(const Prefab* sun, Vec3 at) {
  if (!sun) return nullptr;
  GameObject* go = Instantiate(sun, at);
  if (auto* sprite = go->GetComponent<SpriteRenderer>()) sprite->sortingOrder = kSunOrder;
  // Drawn in this order so that a seed gives the same scatter.
  const float x = Random::Range(-kScatter, kScatter);
  const float y = Random::Range(-kScatter, kScatter);
  auto* jump = go->AddComponent<JumpBy>();
  // Never under the HUD nor off the screen, where no finger reaches it.
  jump->offset = SunLanding::Offset(at, {x, y, 0}, kScatter);
  jump->height = Random::Range(0.3f, 0.6f);
  jump->time = Random::Range(0.4f, 0.6f);
  jump->Begin();
  return go;
}

void PlantSun::Describe(TypeBuilder& t) {
  t.field("sun", &PlantSun::sun);
  t.field("sunCount", &PlantSun::sunCount);
  t.field("produceCd", &PlantSun::produceCd);
  t.method("AfterGrow", &PlantSun::AfterGrow);
}

void PlantSun::Awake() {
  // With a produceCd of 24 the first wait is 6 seconds, and later ones are 24.
  cdTime = produceCd * 0.25f;
  SetEnabled(false);
}

void PlantSun::Update() {
  // Zero still counts as waiting, so the throw comes in the frame after the countdown drops below
  // zero.
  if (cdTime >= 0) {
    cdTime -= Time::deltaTime();
    return;
  }
  cdTime = produceCd;
  ProduceSun();
}

void PlantSun::ProduceSun() {
  for (int i = 0; i < sunCount; ++i) ThrowSun(sun, transform().position());
}

}  // namespace game
