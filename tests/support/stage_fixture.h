// A lawn built in code: an engine stepped with a fixed dt, a cleared GameModel, and zombies and
// plants put together the way their templates are (children "zombie"/"shadow" or "plant"/
// "shadow", components added first and woken together). Shared by the zombie, projectile and
// plant tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cards/plant_grow.h"
#include "core/game_model.h"
#include "core/stage_map.h"
#include "effects/tweens.h"
#include "plants/plant_healthy.h"
#include "plants/plant_sprite_display.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/drawing/animator.h"
#include "platform/drawing/render.h"
#include "projectiles/search_zombie.h"
#include "zombies/abnormal_state.h"
#include "zombies/zombie_attack.h"
#include "zombies/zombie_healthy.h"
#include "zombies/zombie_move.h"
#include "zombies/zombie_sprite_display.h"

namespace game::testing {

// One zombie: its root and the components the tests reach for.
struct Zombie {
  GameObject* go = nullptr;
  ZombieMove* move = nullptr;
  ZombieAttack* attack = nullptr;
  ZombieHealthy* healthy = nullptr;
  ZombieSpriteDisplay* display = nullptr;
  AbnormalState* state = nullptr;
  Animator* animator = nullptr;  // on the child "zombie"
  SpriteRenderer* sprite = nullptr;
  SpriteRenderer* shadow = nullptr;
  Ref<GameObject> ref;  // empty once the zombie is destroyed
};

class StageFixture : public ::testing::Test {
 protected:
  // 1/64 s is exact in binary, so times add up without drift.
  static constexpr double kDt = 1.0 / 64.0;

  StageFixture() : engine(EngineConfig{kDt, 7}) {}

  void SetUp() override {
    Log::SetEcho(false);
    Random::InitState(7);
    GameModel::GetInstance().Clear();
  }
  void TearDown() override { GameModel::GetInstance().Clear(); }

  GameModel& model() { return GameModel::GetInstance(); }

  // Steps until game time has advanced by `seconds` (to the nearest frame).
  void RunFor(double seconds) {
    int frames = static_cast<int>(seconds / kDt + 0.5);
    engine.Run(frames);
  }
  // Steps every frame whose time is at most t: the next Step is the first frame after t.
  void StepTo(double t) {
    while (Now() + kDt <= t + 1e-9) engine.Step();
  }
  double Now() const { return engine.time().time; }

  template <class T>
  T* Add(GameObject* go) {
    return static_cast<T*>(engine.AddComponentRaw(*go, T::StaticType()));
  }
  GameObject* Child(GameObject* parent, const char* name) {
    GameObject* c = engine.CreateObject(name);
    c->transform().SetParent(parent, false);
    return c;
  }

  // The parameters the game's zombie and plant machines have; one state without a clip.
  static const AnimatorController* Controller() {
    static const AnimatorController* c = [] {
      auto* ctl = new AnimatorController();
      ctl->name = "test";
      auto param = [&](const char* name, AnimatorParameterType type) {
        AnimatorParameter p;
        p.name = name;
        p.id = Animator::StringToHash(name);
        p.type = type;
        ctl->parameters.push_back(p);
      };
      param("isAttacking", AnimatorParameterType::Bool);
      param("hp", AnimatorParameterType::Int);
      param("boomDie", AnimatorParameterType::Trigger);
      // idle -> boom -> boom2, each on "boomDie": shows every trigger that was fired.
      for (const char* name : {"idle", "boom", "boom2"}) {
        AnimatorState s;
        s.name = name;
        s.loop = true;
        ctl->states.push_back(s);
      }
      for (int from = 0; from < 2; ++from) {
        AnimatorTransition t;
        t.from = from;
        t.to = from + 1;
        t.conditions.push_back({2, AnimatorCondition::Op::Equal, 1});
        ctl->transitions.push_back(t);
        ctl->states[static_cast<size_t>(from)].transitions.push_back(from);
      }
      return ctl;
    }();
    return c;
  }

  // A zombie of `row` standing at x, in the row's list, ordered by its row, as the spawner
  // leaves it. Special zombies name their variants of the three components.
  template <class Move = ZombieMove, class Attack = ZombieAttack, class Healthy = ZombieHealthy>
  Zombie MakeZombie(int row, float x, int hp = 100,
                    const AnimatorController* controller = nullptr) {
    Zombie z;
    z.go = engine.CreateObject("Zombie");
    z.go->transform().localPosition = {x, StageMap::GetPlantPos(row, 0).y, 0};
    GameObject* body = Child(z.go, "zombie");
    z.sprite = Add<SpriteRenderer>(body);
    z.sprite->sortingOrder = 0;
    z.animator = Add<Animator>(body);
    z.animator->controller = controller ? controller : Controller();
    Add<Blink>(body);
    GameObject* shadow = Child(z.go, "shadow");
    z.shadow = Add<SpriteRenderer>(shadow);
    z.shadow->color = {0, 0, 0, 0.5f};
    z.move = Add<Move>(z.go);
    z.attack = Add<Attack>(z.go);
    z.healthy = Add<Healthy>(z.go);
    z.display = Add<ZombieSpriteDisplay>(z.go);
    z.state = Add<AbnormalState>(z.go);
    z.move->row = row;
    z.move->groanSound = &groan;
    z.attack->attackSound = &chomp;
    z.healthy->damageSound = &hit;
    z.healthy->hp = hp;
    engine.Awaken(*z.go);
    z.display->SetOrderByRow(row);
    model().zombieList[row].push_back(z.go);
    z.ref = z.go;
    return z;
  }

  // A plant of kind T (PlantHealthy or a variant) with `hp`, planted into [row, col] unless
  // row is -1. Carries a SearchZombie for the variants that look for zombies.
  template <class T = PlantHealthy>
  T* MakePlant(int row, int col, int hp, bool withShadow = true) {
    GameObject* go = engine.CreateObject("Plant");
    GameObject* picture = Child(go, "plant");
    Add<SpriteRenderer>(picture);
    Add<Animator>(picture)->controller = Controller();
    if (withShadow) Add<SpriteRenderer>(Child(go, "shadow"));
    Add<PlantGrow>(go);
    T* healthy = Add<T>(go);
    healthy->hp = hp;
    Add<PlantSpriteDisplay>(go);
    Add<SearchZombie>(go);
    engine.Awaken(*go);
    if (row >= 0) go->GetComponent<PlantGrow>()->grow(row, col);
    return healthy;
  }

  static Animator* AnimatorOf(Component* c) {
    return c->transform().Find("plant")->GetComponent<Animator>();
  }

  // Audio events of one clip, from the engine's audio record.
  int Plays(const AudioClip& clip, bool loop = false) const {
    int n = 0;
    for (const auto& e : AudioSystem::Get()->events())
      if (e.kind == AudioEvent::Kind::Play && e.clip == clip.name && e.loop == loop) ++n;
    return n;
  }
  int Stops(const AudioClip& clip) const {
    int n = 0;
    for (const auto& e : AudioSystem::Get()->events())
      if (e.kind == AudioEvent::Kind::Stop && e.clip == clip.name) ++n;
    return n;
  }

  static AudioClip Clip(std::string name, float length) {
    AudioClip c;
    c.name = std::move(name);
    c.length = length;
    return c;
  }

  AudioClip groan = Clip("groan", 1);
  AudioClip chomp = Clip("chomp", 0.5f);
  AudioClip hit = Clip("hit", 0.25f);
  Engine engine;
};

}  // namespace game::testing
