#include "projectiles/lawn_mower.h"

#include "audio/audio_manager.h"
#include "zombies/zombie_healthy.h"

namespace game {

LG_REGISTER_COMPONENT(LawnMower);

void LawnMower::Describe(TypeBuilder& t) {
  t.field("sound", &LawnMower::sound);
  t.field("row", &LawnMower::row);
  t.field("speed", &LawnMower::speed);
}

void LawnMower::Awake() { search = GetComponent<SearchZombie>(); }

void LawnMower::Update() {
  SearchZombie* s = search.get();
  if (!s) return;
  if (!startUp) {
    // The starting frame leaves the mower where it is.
    if (s->IsZombieInRange(row, 0, range)) {
      startUp = true;
      if (sound) AudioManager::GetInstance().PlaySound(sound, false);
    }
    return;
  }
  const float from = transform().position().x;
  transform().Translate({Time::deltaTime() * speed, 0, 0}, false);
  // The reach sweeps from where the mower was: a frame's drive can be longer than the reach
  // (a coarse step), and a zombie it drove past must not walk on into the house.
  const float swept = from - transform().position().x;
  // A snapshot: each kill takes its zombie out of the live row list.
  for (const Ref<GameObject>& z : s->SearchZombiesInRange(row, swept, range)) {
    if (GameObject* go = z.get()) {
      if (auto* healthy = go->GetComponent<ZombieHealthy>()) healthy->Damage(kHit);
    }
  }
  if (transform().position().x > kGoneX) Destroy(&gameObject());
}

}  // namespace game
