/*
 * Runs small JSON animator controllers through the engine and checks which state, sprite, curve
 * value, hook call or error message comes out. A test writes its controller text into a temporary
 * asset folder, loads it by name, puts it on an animator, then changes parameters or calls Play
 * and steps time. The step right after setup enters the entry state at time 0, so an expected
 * sequence starts with that state's first frame and elapsed time counts from the step after. Hook
 * calls are observed through one global trace, which the fixture empties before a test. The asset
 * database is a process-wide singleton, so the fixture points it at its own folder and resets it
 * afterwards.
 */
#include "platform/drawing/animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/log.h"
#include "platform/loading/asset_database.h"

namespace lg {
namespace {

// Shared by the TraceHook instances, so the order of calls across different hooks can be compared
// as one list. Hooks are created from asset text by type name, which leaves a test no chance to
// hand them a list of its own.
std::vector<std::string> g_hookTrace;

// Records its calls as "label.enter state" etc.
class TraceHook : public StateHook {
  LG_COMPONENT(TraceHook)
 public:
  // The two fields described here can be set from a hook entry in the asset. The counters below
  // are left out, so naming one in an asset would be an unknown field.
  static void Describe(TypeBuilder& t) {
    t.field("label", &TraceHook::label);
    t.field("offset", &TraceHook::offset);
  }
  std::string label = "hook";
  Vec3 offset;
  int updates = 0;
  int awakes = 0;
  void Awake() override { ++awakes; }
  // The state name is read at the moment of the call, so the trace also shows whether the animator
  // had already switched. An exit through a transition logs the old state, an exit after Play logs
  // the new one.
  void OnStateEnter(Animator& a) override {
    g_hookTrace.push_back(label + ".enter " + a.currentState());
  }
  void OnStateExit(Animator& a) override {
    g_hookTrace.push_back(label + ".exit " + a.currentState());
  }
  void OnStateUpdate(Animator&) override { ++updates; }
};
// Registration under this name is what lets an asset say "type": "TraceHook"; an unregistered name
// fails to load with "no component type".
LG_REGISTER_COMPONENT(TraceHook);

// A hook that plays another state when entered.
class PlayOnEnter : public StateHook {
  LG_COMPONENT(PlayOnEnter)
 public:
  static void Describe(TypeBuilder& t) { t.field("state", &PlayOnEnter::state); }
  std::string state;
  // Calls back into the animator while it is still delivering enter calls, the reentrant case that
  // PlayFromAHookTakesEffectNextStep relies on.
  void OnStateEnter(Animator& a) override { a.Play(state); }
};
LG_REGISTER_COMPONENT(PlayOnEnter);

// Registered but not derived from StateHook, so a hook entry naming it passes the type lookup and
// reaches the separate check for the base class.
class NotAHook : public Component {
  LG_COMPONENT(NotAHook)
};
LG_REGISTER_COMPONENT(NotAHook);

// Two states of four frames; walk loops over 0.4 s, the others play once.
constexpr const char* kZombie = R"({
  "parameters": [
    {"name": "isAttacking", "type": "bool"},
    {"name": "hp", "type": "int", "default": 270},
    {"name": "boom", "type": "trigger"},
    {"name": "rate", "type": "float", "default": 0.5}
  ],
  "entry": "walk",
  "states": [
    {"name": "walk", "length": 0.4, "loop": true,
     "frames": [{"sprites": ["w0", "w1", "w2", "w3"]}]},
    {"name": "eat", "length": 0.4, "loop": true,
     "frames": [{"sprites": ["e0", "e1", "e2", "e3"]}]},
    {"name": "hurt", "length": 0.2,
     "frames": [{"sprites": ["h0", "h1"]}]},
    {"name": "die", "length": 0.3,
     "frames": [{"sprites": ["d0", "d1", "d2"]}]},
    {"name": "ash", "length": 0.3, "speed": 2,
     "frames": [{"sprites": ["a0", "a1", "a2"]}]}
  ],
  "transitions": [
    {"from": "any", "to": "ash", "conditions": [{"param": "boom"}]},
    {"from": "any", "to": "die", "conditions": [{"param": "hp", "op": "<=", "value": 0}]},
    {"from": "walk", "to": "eat", "conditions": [{"param": "isAttacking", "value": true}]},
    {"from": "eat", "to": "walk", "conditions": [{"param": "isAttacking", "op": "==", "value": false}]},
    {"from": "walk", "to": "hurt", "conditions": [{"param": "hp", "op": "<", "value": 90}]},
    {"from": "hurt", "to": "walk", "exitTime": true}
  ]
})";

// GoogleTest builds a new fixture object for each test, so the engine, the renderer pointer and
// the name counter start fresh every time.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Warnings are counted from the log in one test, so lines left by an earlier test must go.
    Log::Clear();
    Log::SetEcho(false);
    g_hookTrace.clear();
    // Static, unlike made_, because it must keep counting across fixture objects. Together with
    // the process id it gives each test its own folder, even when several test processes run at
    // once.
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("lg_anim_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir_ / "anim");
    // Also makes later loads read from disk again, even for a name used before. That matters
    // because each test starts over with controller names such as c0.
    AssetDatabase::Instance().SetFolders({dir_});
  }
  void TearDown() override {
    // The singleton outlives the test, so it must stop pointing at the folder before the folder is
    // deleted.
    AssetDatabase::Instance().SetFolders({});
    std::filesystem::remove_all(dir_);
  }

  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before a Load that follows.
    std::ofstream(dir_ / "anim" / (name + ".anim.json")) << text;
  }
  const AnimatorController* Controller(const std::string& name, const std::string& text) {
    Write(name, text);
    return AnimatorController::Load(name);
  }
  // An object with a sprite renderer and an animator running `text`.
  Animator* Make(const std::string& text, GameObject** out = nullptr) {
    // The object's name appears in the animator's warnings;
    // ParametersByNameWarnOnceAndDumpsShowTheState matches "Animator on zombie".
    GameObject* go = engine.CreateObject("zombie");
    // Overwrites the fixture's pointer, so Shown() and Frames() follow the object made last. A
    // test with two animators must save this pointer after each call.
    renderer = go->AddComponent<SpriteRenderer>();
    auto* a = go->AddComponent<Animator>();
    // Loaded controllers are cached by name, so a repeated name would return the earlier
    // controller instead of the new text. The counter gives c0, c1 and so on.
    a->controller = Controller("c" + std::to_string(made_++), text);
    if (out) *out = go;
    return a;
  }
  // Compares sprites by name; the tests write no image files. With no sprite set it gives "null",
  // which matches none of the expected names.
  std::string Shown() const { return renderer->sprite ? renderer->sprite->name : "null"; }
  // Steps the engine and returns the sprite shown after each step.
  std::string Frames(int n) {
    // Steps before reading, so the first entry is what shows after one step, not the state at the
    // time of the call.
    std::string out;
    for (int i = 0; i < n; ++i) {
      engine.Step();
      out += (i ? " " : "") + Shown();
    }
    return out;
  }

  // One step is 0.1 s of animation at time scale 1. The clip lengths are chosen around it: walk
  // has four frames in 0.4 s, so at speed 1 it moves one frame per step.
  Engine engine{EngineConfig{0.1, 1}};
  SpriteRenderer* renderer = nullptr;
  std::filesystem::path dir_;
  int made_ = 0;
};

TEST_F(AnimatorTest, FramesFollowDeltaTimeAndBothSpeedFactors) {
  struct Case {
    float speed;
    // At speed 2 a step adds 0.2 s, so walk shows w0, then w2, then wraps at 0.4 s to w0. At 0.5
    // it adds 0.05 s, so each frame stays for two steps.
    const char* expected;  // the entry frame shows first; then one step of 0.1 s each
  } cases[] = {
      {1, "w0 w1 w2 w3 w0 w1"},
      {2, "w0 w2 w0 w2 w0 w2"},
      {0.5f, "w0 w0 w1 w1 w2 w2"},
      {0, "w0 w0 w0 w0 w0 w0"},
  };
  for (const auto& c : cases) {
    Animator* a = Make(kZombie);
    a->speed = c.speed;
    EXPECT_EQ(Frames(6), c.expected) << "speed " << c.speed;
    // Destruction completes in the following step, so the next case starts without the previous
    // animator running beside it.
    Destroy(&a->gameObject());
    engine.Step();
  }
  // A runaway factor set by code (assets are held to 0-100) still shows one of the frames.
  Animator* runaway = Make(kZombie);
  runaway->speed = 3e38f;
  // The allowed set holds the characters of w0 to w3 and the space. A missing sprite would print
  // "null" and fail, as would a frame of another state.
  EXPECT_EQ(Frames(4).find_first_not_of("w0123 "), std::string::npos);
  Destroy(&runaway->gameObject());
  engine.Step();
  // The state's own speed (ash: 2) multiplies the animator's.
  Animator* a = Make(kZombie);
  engine.Step();
  a->SetTrigger("boom");
  // Entering ash shows a0 at time 0. The next step adds 0.1 * 2 = 0.2 s, which is a2, and the one
  // after passes the 0.3 s end, where a clip without looping holds a2.
  EXPECT_EQ(Frames(3), "a0 a2 a2");
}

TEST_F(AnimatorTest, TimeScaleZeroOrADisabledAnimatorFreezesTheClip) {
  Animator* a = Make(kZombie);
  EXPECT_EQ(Frames(3), "w0 w1 w2");
  engine.SetTimeScale(0);
  EXPECT_EQ(Frames(3), "w2 w2 w2");
  engine.SetTimeScale(1);
  // Continues from 0.2 s, not from the time that passed while frozen: 0.3 s is w3 and 0.4 s wraps
  // to w0.
  EXPECT_EQ(Frames(2), "w3 w0");
  a->SetEnabled(false);
  EXPECT_EQ(Frames(2), "w0 w0");
  a->SetEnabled(true);
  // The second way to stop it, through the object instead of the component. After both pauses the
  // clip goes on with w1, so neither restarts it or loses its position.
  a->gameObject().SetActive(false);
  EXPECT_EQ(Frames(2), "w0 w0");
  a->gameObject().SetActive(true);
  EXPECT_EQ(Frames(1), "w1");
}

// Most steps only move the clock until the next frame is due. An animator kept on full steps
// (an unused parameter written before each) must show the same at every step, whatever the
// steps' lengths, the speed, or the parameter changes and plays in between.
TEST_F(AnimatorTest, QuietStepsShowWhatFullStepsShow) {
  // Frame spans that no binary fraction hits, a held last frame and a constant curve.
  constexpr const char* kOdd = R"({
    "parameters": [{"name": "go", "type": "bool"}, {"name": "rate", "type": "float"}],
    "entry": "a",
    "states": [
      {"name": "a", "length": 0.35, "loop": true, "frames": [{"sprites": ["a0", "a1", "a2"]}],
       "curves": [{"property": "localScale.y", "keys": [[0, 1.5], [0.35, 1.5]]}]},
      {"name": "b", "length": 0.7, "frames": [{"sprites": ["b0", "b1", "b2", "b3", "b4"]}]},
      {"name": "c", "length": 0.3, "loop": true, "speed": 3, "frames": [{"sprites": ["c0"]}]}
    ],
    "transitions": [
      {"from": "a", "to": "b", "conditions": [{"param": "go", "value": true}]},
      {"from": "b", "to": "c", "conditions": [{"param": "go", "value": false}]},
      {"from": "c", "to": "a", "conditions": [{"param": "go", "value": true}]}
    ]})";
  struct Case {
    const char* name;
    const char* text;
    const char* flag;  // the bool the script toggles
    const char* play;  // a state the script plays
  } cases[] = {{"zombie", kZombie, "isAttacking", "hurt"}, {"odd", kOdd, "go", "b"}};
  // The mix covers no time at all, a tiny step that may not change the frame, and 0.4 s, which
  // spans the whole walk clip and more than the 0.35 s of state "a".
  const float steps[] = {1 / 60.0f, 1 / 30.0f, 0.1f, 0.05f, 0.0123f, 0, 0.4f, 1e-7f};
  const float speeds[] = {1, 0.5f, 2, 0, 1.7f};
  for (const auto& c : cases) {
    GameObject* quietObject = nullptr;
    GameObject* fullObject = nullptr;
    Animator* quiet = Make(c.text, &quietObject);
    // Taken before the second Make, which points renderer at the other object.
    SpriteRenderer* quietSprite = renderer;
    Animator* full = Make(c.text, &fullObject);
    SpriteRenderer* fullSprite = renderer;
    uint32_t seed = 7;
    // A small generator with a fixed seed, so a failing step number can be reproduced. The shift
    // drops the low bits, which repeat with short periods when the modulus is a power of two.
    auto next = [&seed](uint32_t n) {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) % n;
    };
    bool flag = false;
    for (int i = 0; i < 2000; ++i) {
      SCOPED_TRACE(std::string(c.name) + " step " + std::to_string(i));
      // Four of the 40 values do something, so about nine steps in ten change nothing on the quiet
      // animator and leave it runs of quiet steps to be compared.
      const uint32_t event = next(40);
      if (event == 0) {
        flag = !flag;
        quiet->SetBool(c.flag, flag);
        full->SetBool(c.flag, flag);
      } else if (event == 1) {
        quiet->Play(c.play);
        full->Play(c.play);
      } else if (event == 2) {
        const float s = speeds[next(std::size(speeds))];
        // Both animators must get the same change in the same iteration, or the comparison below
        // would report the script and not the animator.
        quiet->speed = full->speed = s;
      } else if (event == 3 && quiet->HasParameter(Animator::StringToHash("hp"))) {
        const int hp = static_cast<int>(next(300));
        quiet->SetInteger("hp", hp);
        full->SetInteger("hp", hp);
      }
      // The value differs on every pass, so it is a real change each time, and no transition in
      // either controller tests it.
      full->SetFloat("rate", static_cast<float>(i));
      const float dt = steps[next(std::size(steps))];
      // Called directly, with the engine never stepped in this test, so these two calls are the
      // sole source of time and the step length can vary freely.
      quiet->Advance(dt);
      full->Advance(dt);
      ASSERT_EQ(quiet->currentState(), full->currentState());
      // Exact equality with no tolerance: the quiet path must arrive at the same float, not a near
      // one. The assertions stop at the first difference, because later steps would just repeat
      // it.
      ASSERT_EQ(quiet->normalizedTime(), full->normalizedTime());
      ASSERT_EQ(quietSprite->sprite, fullSprite->sprite);
      ASSERT_EQ(quietObject->transform().localScale.y, fullObject->transform().localScale.y);
    }
  }
}

TEST_F(AnimatorTest, BoolAndIntConditionsPickTheState) {
  Animator* a = Make(kZombie);
  engine.Step();
  EXPECT_TRUE(a->IsInState("walk"));

  const int isAttacking = Animator::StringToHash("isAttacking");
  const int hp = Animator::StringToHash("hp");
  // The calls here use hashed names; the same setters also accept the name as a string.
  a->SetBool(isAttacking, true);
  engine.Step();
  EXPECT_TRUE(a->IsInState("eat"));
  EXPECT_EQ(Shown(), "e0");
  EXPECT_TRUE(a->GetBool(isAttacking));

  a->SetInteger(hp, 89);  // "< 90" is only on walk; eating goes on
  engine.Step();
  EXPECT_EQ(a->currentState(), "eat");
  a->SetBool(isAttacking, false);
  engine.Step();
  // At this point hp is 89, so walk's transition to hurt already holds, yet it is taken one step
  // later. A step takes at most one transition.
  EXPECT_EQ(a->currentState(), "walk");
  engine.Step();
  EXPECT_EQ(a->currentState(), "hurt");

  a->SetInteger(hp, 0);  // "any": from whatever state
  engine.Step();
  EXPECT_EQ(a->currentState(), "die");
  EXPECT_EQ(a->GetInteger(hp), 0);
  EXPECT_FLOAT_EQ(a->GetFloat("rate"), 0.5f);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
  Animator* a = Make(R"({
    "parameters": [{"name": "jump", "type": "trigger"}, {"name": "armed", "type": "bool"}],
    "states": [{"name": "idle"}, {"name": "ready"}, {"name": "jump", "length": 0.2}],
    "transitions": [
      {"from": "idle", "to": "ready", "conditions": [{"param": "armed"}]},
      {"from": "ready", "to": "jump", "conditions": [{"param": "jump"}]},
      {"from": "jump", "to": "ready", "exitTime": true}
    ]})");
  engine.Step();
  a->SetTrigger("jump");  // no transition out of idle tests it: it stays set
  engine.Run(3);
  EXPECT_EQ(a->currentState(), "idle");
  a->SetBool("armed", true);
  engine.Step();
  EXPECT_EQ(a->currentState(), "ready");
  // The trigger set back in idle is still pending, so ready leaves in its first step after entry.
  engine.Step();
  EXPECT_EQ(a->currentState(), "jump");
  // The 0.2 s jump clip takes steps at 0.1 s and 0.2 s, the second of which returns to ready. The
  // third step would jump again if the trigger were still set.
  engine.Run(3);
  EXPECT_EQ(a->currentState(), "ready");
  engine.Run(3);
  EXPECT_EQ(a->currentState(), "ready") << "the trigger fired once";

  a->SetTrigger("jump");
  a->ResetTrigger("jump");
  engine.Step();
  EXPECT_EQ(a->currentState(), "ready");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipEnd) {
  Animator* a = Make(R"({
    "parameters": [{"name": "go", "type": "bool"}],
    "states": [
      {"name": "loop", "length": 0.4, "loop": true, "frames": [{"sprites": ["l0", "l1"]}]},
      {"name": "once", "length": 0.3, "frames": [{"sprites": ["o0", "o1", "o2"]}]},
      {"name": "end"}
    ],
    "transitions": [
      {"from": "loop", "to": "once", "exitTime": true, "conditions": [{"param": "go"}]},
      {"from": "once", "to": "end", "exitTime": true, "conditions": [{"param": "go"}]}
    ]})");
  engine.Run(2);  // entered, then 0.1 s in
  a->SetBool("go", true);
  engine.Run(2);  // 0.3 s: the loop has not ended
  EXPECT_EQ(a->currentState(), "loop");
  // The condition has held since 0.2 s, but the exit time keeps the transition back until the loop
  // end. The new state starts at time 0, showing o0.
  engine.Step();  // 0.4 s: loop end
  EXPECT_EQ(a->currentState(), "once");

  a->SetBool("go", false);
  // Counted from o0 at time 0: 0.1 s gives o1, 0.2 s gives o2, and from the end at 0.3 s the last
  // frame stays. With "go" false the finished clip just waits.
  EXPECT_EQ(Frames(5), "o1 o2 o2 o2 o2") << "a clip that does not loop holds its last frame";
  EXPECT_GE(a->normalizedTime(), 1.0f);
  a->SetBool("go", true);  // past its end, the condition alone decides now
  engine.Step();
  EXPECT_EQ(a->currentState(), "end");
  // The state "end" has no frames, so it leaves the sprite of the previous state on the renderer.
  EXPECT_EQ(Shown(), "o2");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f) << "a state without a clip";
}

TEST_F(AnimatorTest, LoopingExitTimeFiresAtEachLoopEndOnly) {
  Animator* a = Make(R"({
    "states": [
      {"name": "a", "length": 0.3, "loop": true},
      {"name": "b", "length": 0.2, "loop": true}
    ],
    "transitions": [
      {"from": "a", "to": "b", "exitTime": true},
      {"from": "b", "to": "a", "exitTime": true}
    ]})");
  std::string seen;
  for (int i = 0; i < 9; ++i) {
    engine.Step();
    seen += a->currentState();
  }
  // entry, 0.1, 0.2, end of a at 0.3; b from 0: 0.1, end at 0.2; ...
  EXPECT_EQ(seen, "aaabbaaab");
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotReenterItsTarget) {
  Animator* a = Make(R"({
    "parameters": [{"name": "hp", "type": "int", "default": 10}],
    "states": [
      {"name": "walk"},
      {"name": "die", "length": 0.3, "hooks": [{"type": "TraceHook", "label": "die"}]}
    ],
    "transitions": [{"from": "any", "to": "die", "conditions": [{"param": "hp", "op": "<=", "value": 0}]}]
  })");
  engine.Step();
  a->SetInteger("hp", -5);
  // The condition stays true for all five steps. If "any" included the target itself, the trace
  // would gain further exit and enter pairs for die.
  engine.Run(5);
  EXPECT_EQ(a->currentState(), "die");
  EXPECT_EQ(g_hookTrace, (std::vector<std::string>{"die.enter die"}));
}

TEST_F(AnimatorTest, HooksGetEnterAndExitInOrder) {
  GameObject* go = nullptr;
  Animator* a = Make(R"({
    "parameters": [{"name": "next", "type": "trigger"}],
    "entry": "a",
    "states": [
      {"name": "a", "hooks": [{"type": "TraceHook", "label": "A"}]},
      {"name": "b", "hooks": [{"type": "TraceHook", "label": "B1", "offset": [1, 2]},
                             {"type": "TraceHook", "label": "B2"}]}
    ],
    "transitions": [{"from": "a", "to": "b", "conditions": [{"param": "next"}]}]
  })",
                     &go);
  engine.Step();
  EXPECT_EQ(g_hookTrace, (std::vector<std::string>{"A.enter a"}));

  a->SetTrigger("next");
  engine.Step();
  // The old state's exit comes first, while currentState() is still "a". The new state's hooks
  // then follow in the order the asset lists them.
  EXPECT_EQ(g_hookTrace,
            (std::vector<std::string>{"A.enter a", "A.exit a", "B1.enter b", "B2.enter b"}));

  // Play switches at once and delivers the hook calls at the next animation step.
  g_hookTrace.clear();
  a->Play("a");
  EXPECT_TRUE(a->IsInState("a"));
  EXPECT_TRUE(g_hookTrace.empty());
  engine.Step();
  // The exits name "a" because Play had already switched the state when they were delivered. The
  // calls still go to b's hooks first, then to a's.
  EXPECT_EQ(g_hookTrace, (std::vector<std::string>{"B1.exit a", "B2.exit a", "A.enter a"}));

  // Restart re-enters the entry state even when it is the current one.
  g_hookTrace.clear();
  a->Restart();
  engine.Step();
  EXPECT_EQ(g_hookTrace, (std::vector<std::string>{"A.exit a", "A.enter a"}));

  // Hooks are components of the animated object, with their fields from the asset.
  std::vector<StateHook*> hooks;
  a->GetHooks("b", hooks);
  ASSERT_EQ(hooks.size(), 2u);
  auto* b1 = dynamic_cast<TraceHook*>(hooks[0]);
  ASSERT_NE(b1, nullptr);
  EXPECT_EQ(&b1->gameObject(), go);
  // The asset gives two numbers, so z stays 0.
  EXPECT_EQ(b1->offset, (Vec3{1, 2, 0}));
  Ref<TraceHook> ref(b1);
  // Three TraceHooks sit on this object; the lookup returns A's, which belongs to the first state.
  EXPECT_EQ(go->GetComponent<TraceHook>()->label, "A");

  // Only the current state's hooks get the per-frame call.
  int before = b1->updates;
  engine.Run(3);
  EXPECT_EQ(b1->updates, before);
  // The step that enters a state already makes an update call, so entry, Play and Restart count
  // one each. The step that left for b gives A none.
  EXPECT_EQ(go->GetComponent<TraceHook>()->updates, 6) << "A: entry, Play, Restart and 3 steps";

  Destroy(go);
  // The hooks go with their object, and the Ref then tests false instead of keeping a dangling
  // pointer.
  engine.Step();
  EXPECT_FALSE(ref);
}

TEST_F(AnimatorTest, HooksOfATemplateJoinTheObjectDuringItsAwakening) {
  Write("t", R"({"states": [{"name": "a", "hooks": [{"type": "TraceHook", "label": "L"}]}]})");
  GameObject* go = engine.CreateObject("plant");
  // Adds the component without waking it, so the controller can be set first. Awaken then creates
  // the hook and wakes it in the same pass, and the later step must not wake it a second time.
  auto* a = static_cast<Animator*>(engine.AddComponentRaw(*go, Animator::StaticType()));
  a->controller = AnimatorController::Load("t");  // as a loader sets fields before Awake
  engine.Awaken(*go);
  auto* hook = go->GetComponent<TraceHook>();
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->label, "L");
  EXPECT_EQ(hook->awakes, 1);
  engine.Step();
  EXPECT_EQ(hook->awakes, 1);
  EXPECT_EQ(g_hookTrace, (std::vector<std::string>{"L.enter a"}));

  // A new controller replaces the hooks (the old ones go at the end of the frame).
  Write("u", R"({"states": [{"name": "b", "hooks": [{"type": "TraceHook", "label": "M"}]}]})");
  a->controller = AnimatorController::Load("u");
  // Must be made while the hook is alive. After the step the raw pointer may no longer be used,
  // and the Ref is what can still be asked.
  Ref<TraceHook> old(hook);
  engine.Step();
  EXPECT_FALSE(old);
  EXPECT_EQ(go->GetComponent<TraceHook>()->label, "M");
  EXPECT_EQ(go->GetComponent<TraceHook>()->awakes, 1);
  EXPECT_EQ(g_hookTrace.back(), "M.enter b");
}

TEST_F(AnimatorTest, PlayFromAHookTakesEffectNextStep) {
  Animator* a = Make(R"({
    "states": [
      {"name": "a", "hooks": [{"type": "PlayOnEnter", "state": "b"}]},
      {"name": "b", "hooks": [{"type": "TraceHook", "label": "B"}]}
    ]})");
  engine.Step();
  // The nested Play has switched the state by the end of the step, but B's enter call waits. Hook
  // calls are thus not delivered from inside another hook's call.
  EXPECT_EQ(a->currentState(), "b");
  EXPECT_TRUE(g_hookTrace.empty());
  engine.Step();
  EXPECT_EQ(g_hookTrace, (std::vector<std::string>{"B.enter b"}));
}

TEST_F(AnimatorTest, CurvesInterpolateLinearlyAndDriveTheirTargets) {
  GameObject* go = nullptr;
  Animator* a = Make(R"({
    "states": [{"name": "rise", "length": 0.4, "curves": [
      {"property": "localPosition.y", "keys": [[0, 0], [0.4, 1]]},
      {"property": "localRotation.z", "keys": [[0, 0], [0.2, 90]]},
      {"property": "color.a", "keys": [[0.1, 1], [0.3, 0]]},
      {"target": "arm", "property": "localScale.x", "keys": [[0, 1], [0.4, 3]]},
      {"target": "arm/hand", "property": "active", "keys": [[0, 1], [0.2, 0], [0.3, 1]]}
    ]}]})",
                     &go);
  // The names and parents match the curve targets "arm" and "arm/hand". The children are attached
  // before the first step, when the curves are first applied.
  GameObject* arm = engine.CreateObject("arm");
  arm->transform().SetParent(go);
  GameObject* hand = engine.CreateObject("hand");
  hand->transform().SetParent(arm);
  (void)a;

  struct Expect {
    float y, rotZ, alpha, scaleX;
    // Outside its keys a curve holds the nearest value: alpha stays 1 up to 0.1 s, and the
    // rotation stays 90 after 0.2 s. Between them it is linear, so alpha at 0.2 s is 0.5 and the
    // scale at 0.1 s is 1 + 2 * 0.25 = 1.5.
    bool handActive;
  } expected[] = {
      {0, 0, 1, 1, true},          // entered: t 0
      {0.25f, 45, 1, 1.5f, true},  // t 0.1
      {0.5f, 90, 0.5f, 2, false},  // t 0.2
      {0.75f, 90, 0, 2.5f, true},  // t 0.3
      {1, 90, 0, 3, true},         // t 0.4, then held
      {1, 90, 0, 3, true},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    engine.Step();
    const auto& e = expected[i];
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_NEAR(go->transform().localPosition.y, e.y, 1e-4);
    EXPECT_NEAR(go->transform().localEulerAngles().z, e.rotZ, 1e-2);
    EXPECT_NEAR(renderer->color.a, e.alpha, 1e-4);
    EXPECT_NEAR(arm->transform().localScale.x, e.scaleX, 1e-4);
    // At 0.1 s the hand is halfway between key values 1 and 0 and still active. At 0.3 s the curve
    // switches it on again, so its target must stay reachable while inactive.
    EXPECT_EQ(hand->activeSelf(), e.handActive);
  }
}

TEST_F(AnimatorTest, ParametersByNameWarnOnceAndDumpsShowTheState) {
  Animator* a = Make(kZombie);
  engine.Step();
  // A write of the wrong type is ignored, so hp keeps 270. The repeated call adds no second
  // warning; with the one for `nosuch` that makes two lines.
  a->SetBool("hp", true);  // an int
  a->SetBool("hp", true);
  a->SetTrigger("nosuch");
  EXPECT_EQ(a->GetInteger("hp"), 270);
  int warnings = 0;
  // Adds 1 for a line that begins with this text; a line that has it further on does not count.
  for (const auto& line : Log::Lines()) warnings += line.find("Animator on zombie") == 0;
  EXPECT_EQ(warnings, 2);
  EXPECT_TRUE(Log::Contains("Animator on zombie: parameter `hp` is int, not bool"));
  EXPECT_TRUE(Log::Contains("Animator on zombie: no trigger parameter `nosuch`"));

  a->SetInteger("hp", 50);
  engine.Step();
  Json dump = WriteFields<Component>(*a, Animator::StaticType().fields);
  EXPECT_EQ(dump["controller"], a->controller->name);
  EXPECT_EQ(dump["state"], "hurt");
  EXPECT_EQ(dump["parameters"]["hp"], 50);
  EXPECT_EQ(dump["parameters"]["isAttacking"], false);

  // The dump-only fields cannot be set from an asset.
  ReadContext ctx;
  // No such file is written; the path is just the prefix that error messages carry.
  ctx.file = "assets/prefabs/Zombie.prefab.json";
  EXPECT_THROW(ReadFields<Component>(*a, Animator::StaticType().fields,
                                     Json::parse(R"({"state": "walk"})"), ctx),
               AssetError);
}

TEST_F(AnimatorTest, ControllerFieldReadsByNameAndReloadsWithTheAssetFolders) {
  Write("zombie", kZombie);
  // This object is given no sprite renderer, yet its state still runs in the last step below.
  GameObject* go = engine.CreateObject("z");
  auto* a = go->AddComponent<Animator>();
  ReadContext ctx;
  ctx.file = "assets/prefabs/Zombie.prefab.json";
  ReadFields<Component>(*a, Animator::StaticType().fields,
                        Json::parse(R"({"controller": "zombie", "speed": 0.5})"), ctx);
  ASSERT_NE(a->controller, nullptr);
  EXPECT_EQ(a->controller->file, "assets/anim/zombie.anim.json");
  EXPECT_EQ(a->controller, AnimatorController::Load("zombie"));
  EXPECT_FLOAT_EQ(a->speed, 0.5f);

  try {
    ReadFields<Component>(*a, Animator::StaticType().fields,
                          Json::parse(R"({"controller": "nosuch"})"), ctx);
    // Returns from the test at once, so the checks further down do not run if the unknown name is
    // accepted.
    FAIL() << "expected an error";
  } catch (const AssetError& e) {
    EXPECT_STREQ(e.what(),
                 "assets/prefabs/Zombie.prefab.json: field `controller`: no animator `nosuch` "
                 "(assets/anim/nosuch.anim.json)");
  }

  // New folders: a fresh controller, while the running animator keeps its own.
  const AnimatorController* old = AnimatorController::Load("zombie");
  // The same folder as before, so the new pointer comes from the call itself and not from a
  // changed path.
  AssetDatabase::Instance().SetFolders({dir_});
  EXPECT_NE(AnimatorController::Load("zombie"), old);
  // Sets the field explicitly, whatever the failed read above left in it.
  a->controller = old;
  engine.Step();
  EXPECT_EQ(a->currentState(), "walk");
}

TEST_F(AnimatorTest, MalformedAssetGivesOneLineNamingFileAndField) {
  struct Case {
    const char* json;
    const char* message;  // after "assets/anim/bad.anim.json: "
  } cases[] = {
      {R"({"states": [{"name": "a"}], "extra": 1})",
       "field `extra`: unknown field (known: parameters, entry, states, transitions)"},
      {R"({"states": [{"name": "a"}})", "line 1, column"},
      {R"({"states": []})", "field `states`: needs at least one state"},
      {R"({"parameters": [{"name": "x", "type": "number"}], "states": [{"name": "a"}]})",
       "field `parameters[0].type`: expected one of bool, int, float, trigger, got \"number\""},
      {R"({"parameters": [{"name": "x", "type": "int", "default": 1.5}], "states": [{"name": "a"}]})",
       "field `parameters[0].default`: expected a whole number, got a number"},
      {R"({"parameters": [{"name": "x", "type": "bool"}, {"name": "x", "type": "int"}],
           "states": [{"name": "a"}]})",
       "field `parameters[1].name`: parameter `x` is declared twice"},
      {R"({"states": [{"name": "a"}, {"name": "a"}]})",
       "states[1]: field `name`: state `a` is declared twice"},
      {R"({"states": [{"name": "a", "lenght": 1}]})",
       "states[0]: field `lenght`: unknown field (known: name, length, loop, speed, frames, "
       "curves, hooks)"},
      {R"({"states": [{"name": "a", "frames": [{"sprites": ["x", 3]}], "length": 1}]})",
       "states[0] (a): field `frames[0].sprites[1]`: expected a sprite name, got a whole number"},
      {R"({"states": [{"name": "a", "frames": [{"sprites": ["x"]}]}]})",
       "states[0] (a): field `length`: a looping state or one with frames or curves needs a "
       "length > 0"},
      {R"({"states": [{"name": "a", "length": 1, "curves": [{"property": "position.y", "keys": [[0, 1]]}]}]})",
       "states[0] (a): field `curves[0].property`: expected localPosition.x|y|z, "
       "localRotation.x|y|z (degrees), localScale.x|y|z, color.r|g|b|a or active, got "
       "\"position.y\""},
      {R"({"states": [{"name": "a", "length": 1, "curves": [{"property": "active", "keys": [[0.5, 1], [0.2, 0]]}]}]})",
       "states[0] (a): field `curves[0].keys[1]`: key times must be >= 0 and in ascending order"},
      {R"({"states": [{"name": "a", "hooks": [{"type": "Nope"}]}]})",
       "states[0] (a): field `hooks[0].type`: no component type `Nope`"},
      {R"({"states": [{"name": "a", "hooks": [{"type": "NotAHook"}]}]})",
       "states[0] (a): field `hooks[0].type`: `NotAHook` is not a state hook (it must derive "
       "from StateHook)"},
      {R"({"states": [{"name": "a", "hooks": [{"type": "TraceHook", "labl": "x"}]}]})",
       "states[0] (a): field `hooks[0].labl`: unknown field"},
      {R"({"states": [{"name": "a", "hooks": [{"type": "TraceHook", "offset": "up"}]}]})",
       "states[0] (a): field `hooks[0].offset`: expected [x, y] or [x, y, z], got a string"},
      {R"({"states": [{"name": "a", "speed": 3e38}]})",
       "states[0] (a): field `speed`: expected a factor from 0 to 100"},
      {R"({"states": [{"name": "a"}], "entry": "b"})", "field `entry`: no state `b`"},
      {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": true}]})",
       "field `transitions[0].to`: no state `b`"},
      {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a"}]})",
       "field `transitions[0]`: a transition needs conditions, \"exitTime\": true, or both"},
      {R"({"states": [{"name": "a"}],
           "transitions": [{"from": "any", "to": "a", "conditions": [{"param": "hp", "value": 1}]}]})",
       "field `transitions[0].conditions[0].param`: no parameter `hp` (declare it under "
       "`parameters`)"},
      {R"({"parameters": [{"name": "on", "type": "bool"}], "states": [{"name": "a"}],
           "transitions": [{"from": "any", "to": "a", "conditions": [{"param": "on", "op": "<"}]}]})",
       "field `transitions[0].conditions[0].op`: a bool is compared with == or != only"},
      {R"({"parameters": [{"name": "hp", "type": "int"}], "states": [{"name": "a"}],
           "transitions": [{"from": "any", "to": "a", "conditions": [{"param": "hp", "op": "=<", "value": 1}]}]})",
       "field `transitions[0].conditions[0].op`: expected one of ==, !=, <, <=, >, >=, got \"=<\""},
      {R"({"parameters": [{"name": "hp", "type": "int"}], "states": [{"name": "a"}],
           "transitions": [{"from": "any", "to": "a", "conditions": [{"param": "hp", "value": true}]}]})",
       "field `transitions[0].conditions[0].value`: expected a number, got a bool"},
      {R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "a"}],
           "transitions": [{"from": "any", "to": "a", "conditions": [{"param": "t", "value": true}]}]})",
       "field `transitions[0].conditions[0].value`: a trigger condition takes no op or value (it "
       "holds while the trigger is set)"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A fresh name each time: a file that failed to load is not cached, but keep cases apart.
    std::string name = "bad" + std::to_string(n++);
    Write(name, c.json);
    try {
      AnimatorController::Load(name);
      // Records the failure and carries on, so one run reports each case that wrongly loads.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const AssetError& e) {
      std::string what = e.what();
      std::string prefix = "assets/anim/" + name + ".anim.json: ";
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
      // With start position 0, rfind can match at the front alone, so this tests that the message
      // begins with the file name.
      EXPECT_EQ(what.rfind(prefix, 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos)
          << "got:      " << what << "\nexpected: " << c.message;
    }
  }
}

}  // namespace
}  // namespace lg
