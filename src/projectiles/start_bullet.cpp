/*
 * Moves the star along its direction, then asks the radius search for the closest zombie of all
 * rows; a hit damages it and destroys the star, otherwise leaving the view does.
 */
#include "projectiles/start_bullet.h"

#include "projectiles/bullet.h"
#include "zombies/zombie_healthy.h"

namespace game {

LG_REGISTER_COMPONENT(StartBullet);

void StartBullet::Describe(TypeBuilder& t) {
  t.field("atk", &StartBullet::atk);
  t.field("speed", &StartBullet::speed);
  t.field("range", &StartBullet::range);
  t.field("direction", &StartBullet::direction);
}

void StartBullet::Awake() { search = GetComponent<SearchZombie>(); }

void StartBullet::Update() {
  if (ended_) return;
  transform().Translate(direction * (speed * Time::deltaTime()), false);
  if (SearchZombie* s = search.get()) {
    if (GameObject* z = s->SearchClosetZombie(range)) {
      if (auto* healthy = z->GetComponent<ZombieHealthy>()) healthy->Damage(atk);
      // Keeps a further Update from hitting again before the destroyed object is gone.
      ended_ = true;
      Destroy(&gameObject());
      return;
    }
  }
  if (OutOfView(transform().position())) {
    ended_ = true;
    Destroy(&gameObject());
  }
}

}  // namespace game
