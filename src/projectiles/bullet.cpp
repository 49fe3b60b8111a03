#include "projectiles/bullet.h"

#include "platform/drawing/camera.h"
#include "platform/drawing/render.h"
#include "zombies/abnormal_state.h"
#include "zombies/zombie_healthy.h"

namespace game {

LG_REGISTER_COMPONENT(Bullet);
LG_REGISTER_COMPONENT(SnowBullet);

namespace {
constexpr float kSplashTime = 0.2f;  // seconds a splash stays
}  // namespace

namespace {
// The view's corners in the world, found once a frame: hundreds of bullets ask every frame.
// Every engine's clock phase forgets it, so no engine reads another's view.
struct View {
  bool known = false;
  bool any = false;
  Vec3 min, max;
};
View view;

class ViewReset : public EngineModule {
 public:
  void OnPhase(Phase phase) override {
    if (phase == Phase::Clock) view.known = false;
  }
  void OnSceneUnloaded() override { view.known = false; }
};

const ModuleRegistrar kRegistrar(5, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<ViewReset>();
});

void FindView() {
  view.known = true;
  const Camera* cam = Camera::main();
  view.any = cam != nullptr;
  if (cam) {
    const Rect r = cam->pixelRect();
    view.min = cam->ScreenToWorldPoint({r.x, r.y, 0});
    view.max = cam->ScreenToWorldPoint({r.x + r.width, r.y + r.height, 0});
  }
}

// OutOfView, inlined into the pea's step.
inline bool Outside(Vec3 world) {
  if (!view.known) FindView();
  if (!view.any) return false;
  return world.x < view.min.x || world.x > view.max.x || world.y < view.min.y ||
         world.y > view.max.y;
}
}  // namespace

bool OutOfView(Vec3 world) { return Outside(world); }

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
}

// A template or a scene may give the row, which is set before Awake: the row stays, and the
// model is asked for here.
void Bullet::SetRow(int value) {
  _row = value;
  if (value >= 0 && value < GameModel::ROWS)
    GameModel::GetInstance().bulletList[value].push_back(&gameObject());
}

void Bullet::Update() {
  if (ended_) return;
  Transform& t = transform();
  t.Translate({speed * Time::deltaTime(), 0, 0}, true);
  GameObject* hit = nullptr;
  // The search stands on this object: it searches from the pea's own x.
  if (search && _row >= 0 && _row < GameModel::ROWS) {
    const float x = t.position().x;
    hit = rightward ? SearchZombie::ClosestInRow(*model, _row, x, 0, range)
                    : SearchZombie::ClosestInRow(*model, _row, x, -range, 0);
  }
  target = hit;
  if (hit) {
    // Flying right it meets the zombie's face (and a shield held there); reversed, its back.
    if (auto* healthy = hit->GetComponent<ZombieHealthy>())
      rightward ? healthy->FrontShot(atk) : healthy->Damage(atk);
    HitEffect();
  }
  if (!ended_ && Outside(t.position())) HitEffect();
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
  // The destroyed object lasts until the end of the frame, so this flag is what stops another hit
  // or splash.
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
  // Tested before the base call, which sets the flag itself through DoDestroy; a test after it
  // would always skip the slowing.
  if (ended()) return;
  Bullet::HitEffect();
  // Only a hit slows: a pea that leaves the view has no target.
  if (GameObject* z = target.get()) {
    if (auto* state = z->GetComponent<AbnormalState>()) state->SpeedDown(effectiveTime, downRatio);
  }
}

}  // namespace game
