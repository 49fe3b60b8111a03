#include "projectiles/bullet.h"

#include "platform/camera.h"
#include "platform/render.h"
#include "zombies/abnormal_state.h"
#include "zombies/zombie_healthy.h"

namespace game {

LG_REGISTER_COMPONENT(Bullet);
LG_REGISTER_COMPONENT(SnowBullet);

namespace {
constexpr float kSplashTime = 0.2f;  // seconds a splash stays
}  // namespace

bool OutOfView(Vec3 world) {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  const Vec3 p = cam->WorldToScreenPoint(world);
  const Rect r = cam->pixelRect();
  return p.x < r.x || p.x > r.x + r.width || p.y < r.y || p.y > r.y + r.height;
}

void Bullet::Describe(TypeBuilder& t) {
  t.field("effect", &Bullet::effect);
  t.field("atk", &Bullet::atk);
  t.field("speed", &Bullet::speed);
  t.field("range", &Bullet::range);
  t.field("rightward", &Bullet::rightward);
  t.property("row", &Bullet::row, &Bullet::SetRow);
  t.method("DoDestroy", &Bullet::DoDestroy);
  t.method("Reverse", &Bullet::Reverse);
}

void Bullet::Awake() {
  model = &GameModel::GetInstance();
  search = GetComponent<SearchZombie>();
  _row = -1;
}

void Bullet::SetRow(int value) {
  _row = value;
  if (value >= 0 && value < GameModel::ROWS) model->bulletList[value].push_back(&gameObject());
}

void Bullet::Update() {
  if (ended_) return;
  transform().Translate({speed * Time::deltaTime(), 0, 0}, true);
  GameObject* hit = nullptr;
  if (SearchZombie* s = search.get(); s && _row >= 0 && _row < GameModel::ROWS)
    hit =
        rightward ? s->SearchClosetZombie(_row, 0, range) : s->SearchClosetZombie(_row, -range, 0);
  target = hit;
  if (hit) {
    if (auto* healthy = hit->GetComponent<ZombieHealthy>()) healthy->Damage(atk);
    HitEffect();
  }
  if (!ended_ && OutOfView(transform().position())) HitEffect();
}

void Bullet::HitEffect() {
  if (ended_) return;
  if (effect) {
    GameObject* splash = Instantiate(effect, transform().position());
    // Over the zombie it hit: one above the zombies' place in the band (bullet + 1).
    auto* own = GetComponent<SpriteRenderer>();
    auto* drawn = splash->GetComponentInChildren<SpriteRenderer>(true);
    if (own && drawn) drawn->sortingOrder = own->sortingOrder + 2;
    Destroy(splash, kSplashTime);
  }
  DoDestroy();
}

void Bullet::DoDestroy() {
  if (_row >= 0 && _row < GameModel::ROWS)
    GameModel::Remove(model->bulletList[_row], &gameObject());
  ended_ = true;
  Destroy(&gameObject());
}

void Bullet::Reverse() {
  rightward = !rightward;
  transform().Rotate({0, 180, 0});
}

void SnowBullet::Describe(TypeBuilder& t) {
  Bullet::Describe(t);
  t.field("downRatio", &SnowBullet::downRatio);
  t.field("effectiveTime", &SnowBullet::effectiveTime);
}

void SnowBullet::HitEffect() {
  if (ended()) return;
  Bullet::HitEffect();
  // Only a hit slows: a pea that leaves the view has no target.
  if (GameObject* z = target.get()) {
    if (auto* state = z->GetComponent<AbnormalState>()) state->SpeedDown(effectiveTime, downRatio);
  }
}

}  // namespace game
