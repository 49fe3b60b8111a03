/*
 * Watches the plant's row and fires a timed salvo when a zombie comes into range. Update handles
 * cooldown and search, and the Shoot sequence then spaces out the bullets by itself.
 */
#include "plants/plant_shoot.h"

#include "audio/audio_manager.h"
#include "plants/shooter.h"

namespace game {

LG_REGISTER_COMPONENT(PlantShoot);

void PlantShoot::Describe(TypeBuilder& t) {
  t.field("bullets", &PlantShoot::bullets);
  t.field("bulletOffset", &PlantShoot::bulletOffset);
  t.field("interval", &PlantShoot::interval);
  t.field("cd", &PlantShoot::cd);
  t.field("range", &PlantShoot::range);
  t.field("shootSound", &PlantShoot::shootSound);
  t.method("AfterGrow", &PlantShoot::AfterGrow);
}

void PlantShoot::Awake() {
  grow = GetComponent<PlantGrow>();
  search = GetComponent<SearchZombie>();
  SetEnabled(false);
}

void PlantShoot::Update() {
  if (!CooledDown(cdTime)) return;
  PlantGrow* g = grow.get();
  SearchZombie* s = search.get();
  if (!g || !s || !s->IsZombieInRange(g->row, 0, range)) return;
  PlayOneShot(shootSound);
  StartSequence(Shoot());
  cdTime = cd;
}

// Runs to its end even if the plant is disabled meanwhile; ends with the plant's object.
Sequence PlantShoot::Shoot() {
  // Position and row are read once, so the whole salvo shares them.
  const Vec3 at = transform().position() + bulletOffset;
  const int row = grow ? grow->row : -1;
  for (const Prefab* bullet : bullets) {
    FireRowBullet(bullet, at, row);
    // Also waits after the last bullet: two bullets at interval 0.2 leave at 0 and 0.2 s, and the
    // sequence ends at 0.4 s.
    co_await WaitSeconds(interval);
  }
}

}  // namespace game
