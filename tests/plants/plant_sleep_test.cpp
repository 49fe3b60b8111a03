/*
 * Plays out how a mushroom sleeps by day, how a coffee bean wakes it for a while, and what sleep
 * switches off in it. The fixture builds each plant by hand: a body with an animated child, then
 * components and their settings, then Awaken, and last grow, which puts it into a cell. Tests set
 * the model's day flag before planting, step the engine, and read the sleep state, the stopped
 * component's enabled flag, the animator and the number of suns. Rounds of a loop share one
 * engine, so they clear the model first and remove their plants at the end.
 */
#include "plants/plant_sleep.h"

#include "plants/coffee_bean_grow.h"
#include "plants/plant_sun.h"
#include "plants/pumpkin_grow.h"
#include "plants/sun_shroom.h"
#include "support/inline_prefab.h"
#include "support/stage_fixture.h"

namespace game {
namespace {

using testing::InlinePrefab;
using testing::StageFixture;

// The mushroom's and the bean's machines as their templates have them: awake and asleep, a
// young and a grown look, and the bean's going.
const AnimatorController* ShroomController() {
  // Parsed once and shared by the animators of all bodies here. From sleep the machine goes only
  // back to idle or, on "destroy", to gone, so a mushroom has to be awake to reach its grown look.
  static const AnimatorController c = AnimatorController::Parse(Json::parse(R"({
    "parameters": [{"name": "isSleeping", "type": "bool"}, {"name": "growUp", "type": "trigger"},
                   {"name": "destroy", "type": "trigger"}],
    "entry": "idle",
    "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "sleep", "length": 1, "loop": true},
               {"name": "grown", "length": 1, "loop": true}, {"name": "gone"}],
    "transitions": [
      {"from": "idle", "to": "sleep", "conditions": [{"param": "isSleeping", "value": true}]},
      {"from": "sleep", "to": "idle", "conditions": [{"param": "isSleeping", "value": false}]},
      {"from": "idle", "to": "grown", "conditions": [{"param": "growUp"}]},
      {"from": "any", "to": "gone", "conditions": [{"param": "destroy"}]}]
  })"),
                                                                "shroom", "inline:shroom");
  return &c;
}

// Plain pointers into one mushroom, good while the object and its components last. Growing up
// takes the sleep component off, so sleep is not to be used after that.
struct Shroom {
  GameObject* go = nullptr;
  PlantSleep* sleep = nullptr;
  SunShroom* sun = nullptr;
  Animator* animator = nullptr;
};

class PlantSleepTest : public StageFixture {
 protected:
  // Leaves the object unawakened, because callers still add components and fill in their fields.
  // The child has to be called "plant", the name AnimatorOn looks for.
  GameObject* Body(const char* name) {
    GameObject* go = engine.CreateObject(name);
    GameObject* picture = Child(go, "plant");
    Add<SpriteRenderer>(picture);
    Add<Animator>(picture)->controller = ShroomController();
    return go;
  }
  Animator* AnimatorOn(GameObject* go) {
    return go->transform().Find("plant")->GetComponent<Animator>();
  }

  // A sun mushroom that sleeps, planted into [row, col] unless row is -1.
  Shroom MakeShroom(int row, int col, float growTime = 1000) {
    Shroom s;
    s.go = Body("SunShroom");
    Add<PlantGrow>(s.go);
    Add<PlantHealthy>(s.go)->hp = 300;
    Add<PlantSpriteDisplay>(s.go);
    s.sun = Add<SunShroom>(s.go);
    s.sun->littleSun = littleSun;
    s.sun->normalSun = normalSun;
    s.sun->produceCd = 4;
    s.sun->growTime = growTime;
    s.sleep = Add<PlantSleep>(s.go);
    s.sleep->stopBehaviour.push_back(Ref<Component>(s.sun));
    engine.Awaken(*s.go);
    s.animator = AnimatorOn(s.go);
    if (row >= 0) s.go->GetComponent<PlantGrow>()->grow(row, col);
    return s;
  }
  template <class Grow = PlantGrow>
  GameObject* MakePlain(int row, int col) {
    GameObject* go = Body("Plain");
    Add<Grow>(go);
    Add<PlantHealthy>(go)->hp = 300;
    Add<PlantSpriteDisplay>(go);
    engine.Awaken(*go);
    go->GetComponent<PlantGrow>()->grow(row, col);
    return go;
  }
  CoffeeBeanGrow* MakeBean() {
    GameObject* go = Body("CoffeeBean");
    auto* bean = Add<CoffeeBeanGrow>(go);
    bean->destroySound = &slurp;
    // Counted from planting, the mushroom wakes at 1 s and falls asleep again at 1 + 10 = 11 s,
    // when the bean starts its going animation of 0.5 s.
    bean->effectiveTime = 1;
    bean->duration = 10;
    bean->animationTime = 0.5f;
    Add<PlantSpriteDisplay>(go);
    engine.Awaken(*go);
    return bean;
  }
  int Count(const char* name) const {
    int n = 0;
    for (GameObject* go : engine.objects()) n += go->name == name;
    return n;
  }

  const Prefab* littleSun = InlinePrefab(
      "little_sun", R"({"name": "LittleSun", "components": [{"type": "SpriteRenderer"}]})");
  const Prefab* normalSun = InlinePrefab(
      "normal_sun", R"({"name": "NormalSun", "components": [{"type": "SpriteRenderer"}]})");
  AudioClip slurp = Clip("slurp", 0.5f);
};

TEST_F(PlantSleepTest, SleepsRightAfterPlantingByDayAndNeverByNight) {
  for (bool day : {true, false}) {
    SCOPED_TRACE(day ? "day" : "night");
    model().Clear();
    model().inDay = day;
    Shroom s = MakeShroom(1, 2);
    Shroom carried = MakeShroom(-1, 0);  // the card's copy is never planted: it just waits
    engine.Step();
    EXPECT_EQ(s.sleep->IsSleeping(), day);
    EXPECT_EQ(s.animator->GetBool("isSleeping"), day);
    EXPECT_EQ(s.sun->enabled(), !day);
    EXPECT_FALSE(carried.sleep->IsSleeping());
    EXPECT_FALSE(carried.sun->enabled());
    const int before = Count("LittleSun");
    RunFor(30);
    // With a period of 4 s the first sun comes after a quarter of it, at 1 s, and then at 5, 9,
    // 13, 17, 21, 25 and 29 s, give or take a few frames: eight within the 30 s.
    EXPECT_EQ(Count("LittleSun") - before, day ? 0 : 8);
    EXPECT_TRUE(s.animator->IsInState(day ? "sleep" : "idle"));
    Destroy(s.go);
    Destroy(carried.go);
    engine.Step();
  }
}

TEST_F(PlantSleepTest, CoffeeBeanGoesOnlyOntoASleepingMushroomAloneOrInAPumpkin) {
  model().inDay = true;
  MakeShroom(0, 0);                    // asleep
  MakePlain(0, 1);                     // no mushroom
  MakePlain<PumpkinGrow>(0, 2);        // a bare shell
  MakePlain<PumpkinGrow>(0, 3);        // a shell round a plain plant
  MakePlain(0, 3);                     //
  MakePlain<PumpkinGrow>(0, 4);        // a shell round a sleeping mushroom
  MakeShroom(0, 4);                    //
  MakeShroom(0, 5).sleep->WakeUp(30);  // woken already
  engine.Step();
  MakeShroom(1, 0);
  engine.Step();
  // Its 1 s delay is still running when the cases are checked, so the mushroom at (1, 0) is asleep
  // then and is refused because a bean already has it.
  MakeBean()->grow(1, 0);  // a bean on its way already
  // The change matters for the mushroom planted next. Those already asleep stay so, as the cases
  // for (0, 0) and (0, 4) still take a bean.
  model().inDay = false;
  MakeShroom(0, 6);  // a night mushroom, awake
  engine.Step();

  CoffeeBeanGrow* bean = MakeBean();
  struct Case {
    int row, col;
    bool takes;
  } cases[] = {{0, 0, true},  {0, 1, false},  {0, 2, false}, {0, 3, false},
               {0, 4, true},  {0, 5, false},  {0, 6, false}, {0, 7, false},
               {1, 0, false}, {-1, 0, false}, {0, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cell " << c.row << "," << c.col);
    EXPECT_EQ(bean->canGrowInMap(c.row, c.col), c.takes);
  }
}

TEST_F(PlantSleepTest, BeanWakesTheMushroomForItsDurationThenBothSleepAndGo) {
  enum class Shell { None, First, Later };  // no pumpkin, planted into one, covered by one
  for (Shell way : {Shell::None, Shell::First, Shell::Later}) {
    SCOPED_TRACE(static_cast<int>(way));
    const bool inPumpkin = way != Shell::None;
    model().Clear();
    model().inDay = true;
    // The two pumpkin rounds differ in planting order but end alike: the shell holds the cell and
    // the mushroom sits inside it, which is where the bean has to find it.
    GameObject* shell = way == Shell::First ? MakePlain<PumpkinGrow>(2, 3) : nullptr;
    Shroom s = MakeShroom(2, 3);
    if (way == Shell::Later) shell = MakePlain<PumpkinGrow>(2, 3);
    RunFor(2);
    CoffeeBeanGrow* bean = MakeBean();
    Ref<GameObject> beanRef = &bean->gameObject();
    const int sounds = Plays(slurp);
    bean->grow(2, 3);
    EXPECT_EQ(bean->sleepPlant.get(), s.go);
    EXPECT_EQ(model().map[2][3].get(), inPumpkin ? shell : s.go);  // the bean takes no cell

    RunFor(0.9);
    EXPECT_TRUE(s.sleep->IsSleeping());
    RunFor(0.2);
    EXPECT_FALSE(s.sleep->IsSleeping());
    EXPECT_TRUE(s.sun->enabled());
    const int suns = Count("LittleSun");
    // This ends 10.8 s after planting, past the duration of 10 s, yet the mushroom is still awake:
    // the duration runs from the waking, not from the planting.
    RunFor(9.7);
    EXPECT_FALSE(s.sleep->IsSleeping());
    EXPECT_GT(Count("LittleSun"), suns);  // it worked while awake
    EXPECT_EQ(Plays(slurp), sounds);
    RunFor(0.2);
    EXPECT_TRUE(s.sleep->IsSleeping());
    EXPECT_FALSE(s.sun->enabled());
    EXPECT_EQ(Plays(slurp), sounds + 1);
    EXPECT_TRUE(AnimatorOn(beanRef.get())->IsInState("gone"));
    RunFor(0.6);
    EXPECT_FALSE(beanRef);
    RunFor(20);
    EXPECT_TRUE(s.sleep->IsSleeping());
    EXPECT_EQ(Plays(slurp), sounds + 1);
    Destroy(s.go);
    if (shell) Destroy(shell);
    engine.Step();
  }
}

TEST_F(PlantSleepTest, BeanOnAMushroomEatenBeforeItActsGoesAtOnceWithOneSound) {
  model().inDay = true;
  Shroom s = MakeShroom(4, 8);
  engine.Step();
  CoffeeBeanGrow* bean = MakeBean();
  Ref<GameObject> beanRef = &bean->gameObject();
  bean->grow(4, 8);
  RunFor(0.5);
  s.go->GetComponent<PlantHealthy>()->Die();
  // Two frames are enough for the bean to notice the death and start going, about half a second
  // before it would have acted. The 0.6 s below then cover its animation of 0.5 s.
  engine.Step();
  engine.Step();
  EXPECT_EQ(Plays(slurp), 1);
  RunFor(0.6);
  EXPECT_FALSE(beanRef);
  EXPECT_EQ(Plays(slurp), 1);
}

TEST_F(PlantSleepTest, SunShroomThrowsSmallSunsUntilGrownThenOrdinaryOnesAndSleepsNoMore) {
  model().inDay = true;
  Shroom s = MakeShroom(2, 2, 12);
  engine.Step();
  s.sleep->WakeUp(8);
  RunFor(8.1);  // 8 s of growing, first little sun after 1 s, then every 4 s
  EXPECT_TRUE(s.sleep->IsSleeping());
  EXPECT_EQ(Count("LittleSun"), 2);
  RunFor(30);  // asleep: no sun, no growing
  EXPECT_EQ(Count("LittleSun"), 2);
  EXPECT_FALSE(s.sun->HasGrown());

  s.sleep->WakeUp(8);
  // The 8 s grown in the first waking were kept through the sleep, so 3.9 s more make 11.9 of the
  // 12 needed.
  RunFor(3.9);
  EXPECT_FALSE(s.sun->HasGrown());
  EXPECT_EQ(Count("NormalSun"), 0);
  RunFor(0.2);  // 12 s awake in all
  EXPECT_TRUE(s.sun->HasGrown());
  EXPECT_TRUE(s.animator->IsInState("grown"));
  EXPECT_EQ(s.go->GetComponent<PlantSleep>(), nullptr);
  const int little = Count("LittleSun");
  RunFor(30);  // long past the waking's end: it no longer sleeps
  EXPECT_TRUE(s.sun->enabled());
  EXPECT_EQ(Count("LittleSun"), little);
  // Seven periods take 28 s and a few frames, so 30 s hold at least seven suns wherever in its
  // period the mushroom was when it grew.
  EXPECT_GE(Count("NormalSun"), 7);
  CoffeeBeanGrow* bean = MakeBean();
  EXPECT_FALSE(bean->canGrowInMap(2, 2));
}

TEST_F(PlantSleepTest, SleepingHypnoShroomIsEatenWithoutStrikingBack) {
  for (bool day : {true, false}) {
    SCOPED_TRACE(day ? "day" : "night");
    model().Clear();
    model().inDay = day;
    GameObject* go = Body("HypnoShroom");
    Add<PlantGrow>(go);
    auto* healthy = Add<HypnoShroomHealthy>(go);
    healthy->hp = 10;
    Add<PlantSpriteDisplay>(go);
    Add<SearchZombie>(go);
    // Here sleep switches off the health component itself. It must still take damage while
    // disabled; what it loses is the strike back.
    Add<PlantSleep>(go)->stopBehaviour.push_back(Ref<Component>(healthy));
    engine.Awaken(*go);
    go->GetComponent<PlantGrow>()->grow(3, 1);
    engine.Step();
    testing::Zombie z = MakeZombie(3, StageMap::GetPlantPos(3, 1).x + 0.4f);
    // 20 against 10 hp kills in one bite, so the cell empties by day and by night, and the
    // zombie's fate alone tells the two apart.
    healthy->Damage(20);
    EXPECT_FALSE(model().map[3][1]);
    EXPECT_EQ(GameModel::Contains(model().zombieList[3], z.go), day);  // blown up only at night
    Destroy(z.go);
    engine.Step();
  }
}

}  // namespace
}  // namespace game
