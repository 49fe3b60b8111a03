/*
 * Runs two independent shooters in one Update, sharing the bullet template, cd and range. Each
 * side waits out its own cooldown, searches its half of the row, then fires and refills.
 */
#include "plants/split_pea.h"

#include "audio/audio_manager.h"
#include "plants/shooter.h"

namespace game {

LG_REGISTER_COMPONENT(SplitPea);

void SplitPea::Describe(TypeBuilder& t) {
  t.field("bullet", &SplitPea::bullet);
  t.field("rightOffset", &SplitPea::rightOffset);
  t.field("leftOffset", &SplitPea::leftOffset);
  t.field("cd", &SplitPea::cd);
  t.field("range", &SplitPea::range);
  t.field("shootSound", &SplitPea::shootSound);
  t.method("AfterGrow", &SplitPea::AfterGrow);
}

void SplitPea::Awake() {
  grow = GetComponent<PlantGrow>();
  search = GetComponent<SearchZombie>();
  SetEnabled(false);
}

void SplitPea::Update() {
  PlantGrow* g = grow.get();
  SearchZombie* s = search.get();
  if (!g || !s) return;
  // CooledDown stands first so that the timer runs whether or not a zombie is near, and the search
  // is made only when a shot is ready.
  if (CooledDown(rightCdTime) && s->IsZombieInRange(g->row, 0, range)) {
    PlayOneShot(shootSound);
    RightShoot();
    rightCdTime = cd;
  }
  if (CooledDown(leftCdTime) && s->IsZombieInRange(g->row, -range, 0)) {
    PlayOneShot(shootSound);
    LeftShoot();
    leftCdTime = cd;
  }
}

void SplitPea::RightShoot() {
  FireRowBullet(bullet, transform().position() + rightOffset, grow->row);
}

void SplitPea::LeftShoot() {
  GameObject* go = FireRowBullet(bullet, transform().position() + leftOffset, grow->row);
  // Without a bullet template go is null, and there is nothing to turn round.
  if (Bullet* b = go ? go->GetComponent<Bullet>() : nullptr) b->Reverse();
}

}  // namespace game
