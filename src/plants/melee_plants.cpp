/*
 * Drives the plants that wait for a zombie in their own row and then swallow it. Squash and
 * PotatoMine act once: Update finds a zombie, schedules the plant's end and switches the component
 * off. Chomper goes round in a loop: Update starts a bite, the end of the animator's bite state
 * reaches DoEat through EatAction, and DoEat decides between chewing and another try. The two
 * halves of that loop share cdTime and isReady.
 */
#include "plants/melee_plants.h"

#include "audio/audio_manager.h"
#include "plants/explosive_plants.h"
#include "plants/plant_healthy.h"
#include "platform/drawing/render.h"
#include "zombies/zombie_healthy.h"

namespace game {

LG_REGISTER_COMPONENT(Squash);
LG_REGISTER_COMPONENT(Chomper);
LG_REGISTER_COMPONENT(EatAction);
LG_REGISTER_COMPONENT(PotatoMine);

namespace {
constexpr int kOverZombies = 10;

Animator* PictureAnimator(const Component& c) {
  GameObject* picture = c.transform().Find("plant");
  return picture ? picture->GetComponent<Animator>() : nullptr;
}

void Fire(const Ref<Animator>& a, const char* trigger) {
  if (Animator* an = a.get()) an->SetTrigger(trigger);
}

void EatZombie(GameObject& zombie) {
  if (auto* h = zombie.GetComponent<ZombieHealthy>()) h->Eat();
}

void DieNow(Component& c) {
  if (auto* h = c.GetComponent<PlantHealthy>())
    h->Die();
  else
    Destroy(&c.gameObject());
}

// Gives -1 both for a missing PlantGrow and for a row off the lawn, so callers need a single test
// for row < 0 and may use any other result as an index into the row lists.
int RowOf(const Ref<PlantGrow>& grow) {
  const PlantGrow* g = grow.get();
  return g && g->row >= 0 && g->row < GameModel::ROWS ? g->row : -1;
}
}  // namespace

// ---- Squash --------------------------------------------------------------------------------

void Squash::Describe(TypeBuilder& t) {
  t.field("findZombie", &Squash::findZombie);
  t.field("range", &Squash::range);
  t.field("actionTime", &Squash::actionTime);
  t.field("destroyTime", &Squash::destroyTime);
  t.method("AfterGrow", &Squash::AfterGrow);
}

void Squash::Awake() {
  animator = PictureAnimator(*this);
  grow = GetComponent<PlantGrow>();
  search = GetComponent<SearchZombie>();
  SetEnabled(false);
}

void Squash::Update() {
  const int row = RowOf(grow);
  SearchZombie* s = search.get();
  if (row < 0 || !s) return;
  GameObject* zombie = s->SearchClosetZombie(row, -range, range);
  if (!zombie) return;
  target = zombie;
  // It lands on the zombie; its cell in the grid stays where it was planted.
  Vec3 at = transform().position();
  // Only x changes, so the squash stays at its own row's height.
  at.x = zombie->transform().position().x;
  transform().SetPosition(at);
  // Coming down on the zombie's head: drawn in front of its row's zombies and their armour.
  if (GameObject* picture = transform().Find("plant"))
    if (auto* sprite = picture->GetComponent<SpriteRenderer>())
      sprite->sortingOrder += kOverZombies;
  Fire(animator, "attack");
  PlayOneShot(findZombie);
  StartSequence("DoEat", DoEat());
  // Switching off keeps Update from finding a second target; the sequence just started carries on
  // without it.
  SetEnabled(false);
}

Sequence Squash::DoEat() {
  co_await WaitSeconds(actionTime);
  // The target is looked up again after the wait. If it is gone by then nobody is eaten, but the
  // squash is still used up and dies.
  if (GameObject* zombie = target.get()) EatZombie(*zombie);
  co_await WaitSeconds(destroyTime);
  DieNow(*this);
}

// ---- Chomper -------------------------------------------------------------------------------

void Chomper::Describe(TypeBuilder& t) {
  t.field("chompSound", &Chomper::chompSound);
  t.field("eatRange", &Chomper::eatRange);
  t.field("cd", &Chomper::cd);
  t.method("AfterGrow", &Chomper::AfterGrow);
  t.method("ChompSound", &Chomper::ChompSound);
  t.method("DoEat", &Chomper::DoEat);
}

void Chomper::Awake() {
  animator = PictureAnimator(*this);
  grow = GetComponent<PlantGrow>();
  model = &GameModel::GetInstance();
  search = GetComponent<SearchZombie>();
  SetEnabled(false);
}

void Chomper::Update() {
  // The frame that uses up the cooldown also returns, so the next step comes one frame later: 0.01
  // left minus a frame of 0.016 gives -0.006, and the following frame goes on.
  if (cdTime > 0) {
    cdTime -= Time::deltaTime();
    return;
  }
  // isReady turns false only when DoEat has swallowed something, so "ready" fires once after each
  // meal and not after a missed bite.
  if (!isReady) {
    isReady = true;
    Fire(animator, "ready");
  }
  const int row = RowOf(grow);
  SearchZombie* s = search.get();
  if (row < 0 || !s || !s->IsZombieInRange(row, 0, eatRange)) return;
  Fire(animator, "eat");
  // Keeps Update from firing "eat" again while the bite plays; DoEat then sets the cooldown anew.
  cdTime = cd;
  Invoke("ChompSound", kChompDelay);
}

void Chomper::ChompSound() { PlayOneShot(chompSound); }

// Zombies are measured again as the bite ends, since they have moved since Update saw them. With
// the plant at x = 2 and eatRange 1.5, one at 3.4 is eaten, while one at 3.6 or 1.9 is not.
void Chomper::DoEat() {
  const int row = RowOf(grow);
  int eaten = 0;
  if (row >= 0) {
    const float x = transform().position().x;
    // The loop runs over a copy so that an Eat which takes its zombie out of the live row cannot
    // disturb it.
    const GameModel::RowList copy = model->zombieList[row];
    for (const Ref<GameObject>& z : copy) {
      GameObject* go = z.get();
      if (!go) continue;
      const float dx = go->transform().position().x - x;
      if (dx < 0 || dx > eatRange) continue;
      EatZombie(*go);
      ++eaten;
    }
  }
  if (eaten > 0) {
    isReady = false;
    // Chewing counts from the swallow, not from the start of the bite: with cd 40 and a bite
    // lasting 1 s, "ready" comes about 41 s after "eat".
    cdTime = cd;
  } else {
    Fire(animator, "cancelEat");
    cdTime = 0;
  }
}

void EatAction::OnStateExit(Animator& a) {
  if (GameObject* root = a.transform().parent()) root->SendMessage("DoEat");
}

// ---- PotatoMine ----------------------------------------------------------------------------

void PotatoMine::Describe(TypeBuilder& t) {
  t.field("explodeSound", &PotatoMine::explodeSound);
  t.field("effect", &PotatoMine::effect);
  t.field("effectOffset", &PotatoMine::effectOffset);
  t.field("readyTime", &PotatoMine::readyTime);
  t.field("range", &PotatoMine::range);
  t.field("destroyTime", &PotatoMine::destroyTime);
  t.method("AfterGrow", &PotatoMine::AfterGrow);
  t.method("GetReady", &PotatoMine::GetReady);
  t.method("DoDestroy", &PotatoMine::DoDestroy);
}

void PotatoMine::Awake() {
  animator = PictureAnimator(*this);
  grow = GetComponent<PlantGrow>();
  search = GetComponent<SearchZombie>();
  SetEnabled(false);
}

void PotatoMine::AfterGrow() {
  if (Animator* a = animator.get()) a->SetBool("isReady", false);
  // Unlike the other plants here, the mine stays switched off after planting; GetReady enables it,
  // so Update cannot set it off earlier.
  Invoke("GetReady", readyTime);
}

void PotatoMine::GetReady() {
  if (Animator* a = animator.get()) a->SetBool("isReady", true);
  SetEnabled(true);
}

void PotatoMine::Update() {
  const int row = RowOf(grow);
  SearchZombie* s = search.get();
  if (row < 0 || !s) return;
  const auto zombies = s->SearchZombiesInRange(row, -range, range);
  if (zombies.empty()) return;
  for (const Ref<GameObject>& z : zombies)
    if (GameObject* go = z.get()) EatZombie(*go);
  Fire(animator, "boom");
  PlaceBlastPicture(effect, transform().position() + effectOffset, *this, destroyTime);
  PlayOneShot(explodeSound);
  Invoke("DoDestroy", destroyTime);
  // Off after the first blast, so it cannot explode again or schedule a second DoDestroy while the
  // spent mine waits out destroyTime.
  SetEnabled(false);
}

void PotatoMine::DoDestroy() { DieNow(*this); }

}  // namespace game
