/*
 * Fires one star along each stored direction whenever the cooldown is over and the search finds a
 * zombie. Awake prepares the directions once, and Shoot hands them to the stars unchanged.
 */
#include "plants/starfruit.h"

#include "audio/audio_manager.h"
#include "plants/shooter.h"
#include "projectiles/start_bullet.h"

namespace game {

LG_REGISTER_COMPONENT(Starfruit);

void Starfruit::Describe(TypeBuilder& t) {
  t.field("bullet", &Starfruit::bullet);
  t.field("bulletOffset", &Starfruit::bulletOffset);
  t.field("direction", &Starfruit::direction);
  t.field("cd", &Starfruit::cd);
  t.field("range", &Starfruit::range);
  t.field("shootSound", &Starfruit::shootSound);
  t.method("AfterGrow", &Starfruit::AfterGrow);
}

void Starfruit::Awake() {
  search = GetComponent<SearchZombie>();
  for (Vec3& d : direction) {
    // A direction of (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0). The test keeps a zero
    // vector from being divided by zero.
    if (float len = d.Length(); len > 0) d = d / len;
  }
  SetEnabled(false);
}

void Starfruit::Update() {
  if (!CooledDown(cdTime)) return;
  SearchZombie* s = search.get();
  if (!s || !s->IsZombieInRange(range)) return;
  PlayOneShot(shootSound);
  Shoot();
  cdTime = cd;
}

void Starfruit::Shoot() {
  if (!bullet) return;
  const Vec3 at = transform().position() + bulletOffset;
  for (const Vec3& d : direction) {
    GameObject* go = Instantiate(bullet, at);
    if (auto* star = go->GetComponent<StartBullet>()) star->direction = d;
  }
}

}  // namespace game
