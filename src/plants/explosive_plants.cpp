/*
 * Runs the one-shot plants through a shared fuse and gives each its own explosion. AfterGrow
 * starts the Explode sequence, which waits, checks that the plant is awake and has not gone off
 * yet, and then calls the subclass's Blast. Blast places a picture, deals with the zombies, plays
 * the sound and removes the plant, so whatever it needs from the plant's position or cell is read
 * before that removal. Crater is started by the same message but runs its own timer, and hands its
 * cell back at the end.
 */
#include "plants/explosive_plants.h"

#include <vector>

#include "audio/audio_manager.h"
#include "core/game_model.h"
#include "plants/plant_healthy.h"
#include "plants/pumpkin_grow.h"
#include "platform/drawing/animator.h"
#include "platform/drawing/render.h"
#include "projectiles/search_zombie.h"
#include "zombies/abnormal_state.h"
#include "zombies/zombie_healthy.h"

namespace game {

LG_REGISTER_COMPONENT(CherryBomb);
LG_REGISTER_COMPONENT(Jalapeno);
LG_REGISTER_COMPONENT(DoomShroom);
LG_REGISTER_COMPONENT(IceShroom);
LG_REGISTER_COMPONENT(Crater);

namespace {
constexpr float kBlastLife = 1.5f;  // seconds the explosion picture outlives the plant
constexpr float kFlameLife = 1.2f;
constexpr float kFlameRise = 0.5f;  // the flame sits a little above the row's plants

// Copies first: every BoomDie or Damage that kills takes the zombie out of the live list.
template <class Fn>
void ForEachZombieOfRow(int row, Fn fn) {
  // A row outside 0 to ROWS - 1 does nothing. Callers rely on this: Jalapeno passes -1 when it has
  // no PlantGrow, which then burns nobody instead of indexing outside the lists.
  if (row < 0 || row >= GameModel::ROWS) return;
  const GameModel::RowList copy = GameModel::GetInstance().zombieList[row];
  for (const Ref<GameObject>& z : copy)
    if (GameObject* go = z.get()) fn(*go);
}

template <class Fn>
void ForEachZombie(Fn fn) {
  // Each row is copied when its turn comes, not all at the start, so a later row's copy already
  // shows what fn did during the earlier ones.
  for (int row = 0; row < GameModel::ROWS; ++row) ForEachZombieOfRow(row, fn);
}

void BoomDie(GameObject& zombie) {
  if (auto* h = zombie.GetComponent<ZombieHealthy>()) h->BoomDie();
}

// Registers the fields the fuse plants share. delayTime is not among them, so each plant's own
// Describe has to add it.
template <class T>
void DescribeFuse(TypeBuilder& t) {
  t.field("explodeSound", &T::explodeSound);
  t.field("effect", &T::effect);
}
}  // namespace

// ---- FusePlant -----------------------------------------------------------------------------

void FusePlant::AfterGrow() {
  // Restarting the picture here makes its animation begin together with the fuse.
  if (GameObject* picture = transform().Find("plant"))
    if (auto* a = picture->GetComponent<Animator>()) a->Restart();
  StartSequence("Explode", Explode());
}

// The wait has two stages: delayTime runs down whether or not the plant is enabled, then enabled()
// is checked once a frame. With a delayTime of 1, a plant woken after 0.5 s still explodes at 1 s,
// while one woken after 5 s explodes about then, without a fresh fuse.
Sequence FusePlant::Explode() {
  co_await WaitSeconds(delayTime);
  // A mushroom planted by day sleeps with its fuse burnt down, until a coffee bean wakes it.
  while (!enabled()) co_await NextFrame{};
  if (exploded) co_return;  // a second "AfterGrow" lights a second fuse; one blast only
  exploded = true;
  Blast();
}

// Without a template it places nothing and returns null. The drawing order is changed only if both
// the new picture and the child "plant" have a sprite; otherwise the template's own order stays. A
// plant drawn at order 2000 gets its blast at 2001.
GameObject* PlaceBlastPicture(const Prefab* effect, Vec3 at, const Component& plant, float life,
                              bool inFront) {
  if (!effect) return nullptr;
  GameObject* go = Instantiate(effect, at);
  if (inFront) {
    auto* sprite = go->GetComponentInChildren<SpriteRenderer>(true);
    GameObject* picture = plant.transform().Find("plant");
    auto* own = picture ? picture->GetComponent<SpriteRenderer>() : nullptr;
    if (sprite && own) sprite->sortingOrder = own->sortingOrder + 1;
  }
  // The timer is set on the picture, which is not made a child of the plant here, so the plant can
  // die in the same frame and the picture still lasts `life` seconds.
  Destroy(go, life);
  return go;
}

GameObject* FusePlant::PlaceEffect(Vec3 at, float life, bool inFront) {
  return PlaceBlastPicture(effect, at, *this, life, inFront);
}

void FusePlant::PlayBlast() const { PlayOneShot(explodeSound); }

// Death goes through PlantHealthy where there is one, because that path also empties the plant's
// cell, which DoomShroom depends on. The plain Destroy is the fallback for an object without it.
void FusePlant::DieNow() {
  if (auto* h = GetComponent<PlantHealthy>())
    h->Die();
  else
    Destroy(&gameObject());
}

PlantGrow* FusePlant::Grow() const { return GetComponent<PlantGrow>(); }

// ---- CherryBomb ----------------------------------------------------------------------------

void CherryBomb::Describe(TypeBuilder& t) {
  DescribeFuse<CherryBomb>(t);
  t.field("effectOffset", &CherryBomb::effectOffset);
  t.field("explodeRange", &CherryBomb::explodeRange);
  t.field("delayTime", &CherryBomb::delayTime);
  t.method("AfterGrow", &CherryBomb::AfterGrow);
}

void CherryBomb::Blast() {
  PlaceEffect(transform().position() + effectOffset, kBlastLife);
  // Without a SearchZombie nobody is hurt, but the bomb still shows its blast, sounds and dies.
  if (auto* search = GetComponent<SearchZombie>())
    for (const Ref<GameObject>& z : search->SearchZombiesInRange(explodeRange))
      if (GameObject* go = z.get()) BoomDie(*go);
  PlayBlast();
  DieNow();
}

// ---- Jalapeno ------------------------------------------------------------------------------

void Jalapeno::Describe(TypeBuilder& t) {
  DescribeFuse<Jalapeno>(t);
  t.field("delayTime", &Jalapeno::delayTime);
  t.method("AfterGrow", &Jalapeno::AfterGrow);
}

void Jalapeno::Blast() {
  // Only the height comes from the plant: one standing at y = 1 gets its flame at x = 1.8, y =
  // 1.5, in whichever column it was planted.
  PlaceEffect({kFlameX, transform().position().y + kFlameRise, 0}, kFlameLife);
  PlantGrow* g = Grow();
  ForEachZombieOfRow(g ? g->row : -1, BoomDie);
  PlayBlast();
  DieNow();
}

// ---- DoomShroom ----------------------------------------------------------------------------

void DoomShroom::Describe(TypeBuilder& t) {
  DescribeFuse<DoomShroom>(t);
  t.field("crater", &DoomShroom::crater);
  t.field("effectOffset", &DoomShroom::effectOffset);
  t.field("delayTime", &DoomShroom::delayTime);
  t.method("AfterGrow", &DoomShroom::AfterGrow);
}

void DoomShroom::Blast() {
  // Position, row and column are copied now because they are used again after DieNow to place the
  // crater.
  const Vec3 at = transform().position();
  PlantGrow* g = Grow();
  const int row = g ? g->row : -1;
  const int col = g ? g->col : -1;
  PlaceEffect(at + effectOffset, kBlastLife);
  ForEachZombie(BoomDie);
  // A shell around it goes with the blast: the crater holds its cell bare, as no shell ever
  // covers a crater.
  PlantHealthy* shell = nullptr;
  // The cell's object counts as a shell only if it is a pumpkin whose inner plant is this very
  // mushroom. The test compares against the living plant, so it must run before DieNow.
  if (PlantGrow::OnGrid(row, col))
    if (GameObject* there = GameModel::GetInstance().map[row][col].get())
      if (auto* pumpkin = there->GetComponent<PumpkinGrow>();
          pumpkin && pumpkin->innerPlant.get() == &gameObject())
        shell = there->GetComponent<PlantHealthy>();
  // Dying first: its death empties the cell, which the crater then takes.
  DieNow();
  if (shell) shell->Die();
  PlayBlast();
  // With no crater template, or when the plant was never on the grid, the blast ends here and
  // leaves the cell empty.
  if (!crater || !PlantGrow::OnGrid(row, col)) return;
  GameObject* hole = Instantiate(crater, at);
  // Planting the crater like any plant puts it in the cell and sends the "AfterGrow" that starts
  // its countdown.
  if (auto* holeGrow = hole->GetComponent<PlantGrow>()) holeGrow->grow(row, col);
}

// ---- IceShroom -----------------------------------------------------------------------------

void IceShroom::Describe(TypeBuilder& t) {
  DescribeFuse<IceShroom>(t);
  t.field("effectOffset", &IceShroom::effectOffset);
  t.field("atk", &IceShroom::atk);
  t.field("frozenTime", &IceShroom::frozenTime);
  t.field("speedDownTime", &IceShroom::speedDownTime);
  t.field("delayTime", &IceShroom::delayTime);
  t.method("AfterGrow", &IceShroom::AfterGrow);
}

void IceShroom::Blast() {
  PlaceEffect(transform().position() + effectOffset, kBlastLife,
              false);  // the frost keeps its order
  ForEachZombie([this](GameObject& zombie) {
    // A zombie the hit kills still gets both conditions: its body stands frozen as it falls.
    if (auto* h = zombie.GetComponent<ZombieHealthy>()) h->Damage(atk);
    if (auto* s = zombie.GetComponent<AbnormalState>()) {
      s->FreezeUp(frozenTime);
      // Both conditions start now, so the slowing has to span the freeze as well. With frozenTime
      // 4 and speedDownTime 6 it is set for 10 s: the first 4 pass frozen, and 6 s at half speed
      // remain.
      s->SpeedDown(frozenTime + speedDownTime, kSlowRatio);
    }
  });
  PlayBlast();
  DieNow();
}

// ---- Crater --------------------------------------------------------------------------------

void Crater::Describe(TypeBuilder& t) {
  t.field("leftTime", &Crater::leftTime);
  t.method("AfterGrow", &Crater::AfterGrow);
}

void Crater::Awake() { grow = GetComponent<PlantGrow>(); }

void Crater::AfterGrow() { StartSequence("DoDestroy", DoDestroy()); }

Sequence Crater::DoDestroy() {
  co_await WaitSeconds(leftTime);
  // A crater has no PlantHealthy to empty the cell for it, so it does this itself. It clears the
  // cell only while the grid still names this crater; anything else that stands there by then is
  // kept.
  if (PlantGrow* g = grow.get(); g && PlantGrow::OnGrid(g->row, g->col)) {
    Ref<GameObject>& cell = GameModel::GetInstance().map[g->row][g->col];
    if (cell.get() == &gameObject()) cell = nullptr;
  }
  Destroy(&gameObject());
}

}  // namespace game
