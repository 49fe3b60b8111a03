/*
 * Times the puffs of the fume mushrooms and places their fumes. Update waits out the cooldown,
 * asks the virtual ZombieNear whether to fire, and starts Shoot, which calls the virtual Puff and
 * holds the attack animation for a while. GloomShroom replaces just those two steps, so cooldown,
 * sound and animation are shared. Awake switches the component off, and AfterGrow has to enable it
 * before Update can act.
 */
#include "plants/fume_shroom.h"

#include "audio/audio_manager.h"
#include "plants/shooter.h"
#include "platform/drawing/render.h"
#include "projectiles/fume_bullets.h"

namespace game {

LG_REGISTER_COMPONENT(FumeShroom);
LG_REGISTER_COMPONENT(GloomShroom);

namespace {
int AttackingId() {  // looked up on first use, not during static set-up
  static const int id = Animator::StringToHash("isAttacking");
  return id;
}
// Drawn one above the plants of the row.
int FumeOrder(int row) { return (row + 1) * 1000 + 1; }
}  // namespace

void FumeShroom::Describe(TypeBuilder& t) {
  t.field("bullet", &FumeShroom::bullet);
  t.field("bulletOffset", &FumeShroom::bulletOffset);
  t.field("cd", &FumeShroom::cd);
  t.field("range", &FumeShroom::range);
  t.field("attackTime", &FumeShroom::attackTime);
  t.field("shootSound", &FumeShroom::shootSound);
  t.method("AfterGrow", &FumeShroom::AfterGrow);
}

void GloomShroom::Describe(TypeBuilder& t) { FumeShroom::Describe(t); }

void FumeShroom::Awake() {
  if (GameObject* plant = transform().Find("plant")) animator = plant->GetComponent<Animator>();
  grow = GetComponent<PlantGrow>();
  search = GetComponent<SearchZombie>();
  SetEnabled(false);
}

void FumeShroom::Update() {
  if (!CooledDown(cdTime)) return;
  PlantGrow* g = grow.get();
  SearchZombie* s = search.get();
  if (!g || !s || !ZombieNear(*s, g->row)) return;
  PlayOneShot(shootSound);
  StartSequence(Shoot());
  // The cooldown is set only after a puff, so while no zombie is near the search is repeated every
  // frame.
  cdTime = cd;
}

bool FumeShroom::ZombieNear(SearchZombie& s, int row) const {
  return s.IsZombieInRange(row, 0, range);
}

// The row is ignored, so zombies in neighbouring rows count too.
bool GloomShroom::ZombieNear(SearchZombie& s, int) const { return s.IsZombieInRange(range); }

void FumeShroom::Puff(Vec3 at, int row) {
  if (!bullet) return;
  GameObject* go = Instantiate(bullet, at);
  if (auto* fume = go->GetComponent<FumeShroomBullet>()) fume->row = row;
  // Row 2 gives order (2 + 1) * 1000 + 1 = 3001, and the -1 of a plant without a PlantGrow gives
  // 1.
  if (auto* sprite = go->GetComponent<SpriteRenderer>()) sprite->sortingOrder = FumeOrder(row);
}

void GloomShroom::Puff(Vec3 at, int row) {
  if (!bullet) return;
  GameObject* go = Instantiate(bullet, at);
  if (GameObject* picture = go->transform().Find("bullet")) {
    if (auto* sprite = picture->GetComponent<SpriteRenderer>())
      sprite->sortingOrder = FumeOrder(row);
  }
}

// Runs to its end even if the plant falls asleep meanwhile; ends with the plant's object.
Sequence FumeShroom::Shoot() {
  Puff(transform().position() + bulletOffset, grow ? grow->row : -1);
  if (Animator* a = animator.get()) a->SetBool(AttackingId(), true);
  co_await WaitSeconds(attackTime);
  if (Animator* a = animator.get()) a->SetBool(AttackingId(), false);
}

}  // namespace game
