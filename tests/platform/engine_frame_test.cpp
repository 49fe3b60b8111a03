/*
 * Steps an engine frame by frame and checks the order of component callbacks, destruction,
 * sequences, delayed calls and changes made in the middle of a frame. Small components append
 * labelled lines to one global trace, which the tests compare with an expected order or search for
 * single lines. The fixture clears trace and log and steps by 0.01 s, so delays translate into
 * whole frames: 0.05 s is 5 frames. Some tests run further engines inside the fixture's own, and
 * those write to the same trace.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/input.h"

namespace lg {
namespace {

// One list for all components and engines, so the order between different objects can be seen.
// Clear it before a part of a test that compares it whole.
std::vector<std::string> g_trace;

class Probe : public Component {
  LG_COMPONENT(Probe)
 public:
  std::string label = "p";
  // Counts both Update calls and passes through Forever, so a probe running that sequence gains 2
  // per frame.
  int updates = 0;
  // Invoke and SendMessage find methods by the names given here, so renaming one means changing
  // the strings in the tests too.
  static void Describe(TypeBuilder& t) {
    t.field("label", &Probe::label);
    t.field("updates", &Probe::updates);
    t.method("Ping", &Probe::Ping);
    t.method("Say", &Probe::Say);
  }
  void Awake() override { g_trace.push_back(label + ".Awake"); }
  void OnEnable() override { g_trace.push_back(label + ".OnEnable"); }
  void OnDisable() override { g_trace.push_back(label + ".OnDisable"); }
  void Start() override { g_trace.push_back(label + ".Start"); }
  void Update() override {
    ++updates;
    g_trace.push_back(label + ".Update");
  }
  void OnDestroy() override { g_trace.push_back(label + ".OnDestroy"); }
  // The frame number in the line lets tests check in which frame a delayed call came due.
  void Ping() { g_trace.push_back(label + ".Ping@" + std::to_string(Time::frameCount())); }
  void Say(std::string s) { g_trace.push_back(label + ".Say " + s); }

  Sequence Waits(float seconds) {
    g_trace.push_back(label + ".seq start@" + std::to_string(Time::frameCount()));
    co_await WaitSeconds(seconds);
    g_trace.push_back(label + ".seq after@" + std::to_string(Time::frameCount()));
  }
  Sequence Outer() {
    g_trace.push_back("outer begin");
    // Awaiting another sequence runs it to its end before this one goes on.
    co_await Waits(0.05f);
    g_trace.push_back("outer end@" + std::to_string(Time::frameCount()));
  }
  Sequence Throws() {
    // Waiting one frame first makes the exception arise while the engine resumes the sequence, not
    // inside StartSequence.
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  Sequence Forever() {
    // Has no end of its own; it runs until it is stopped or its owner goes away.
    for (;;) {
      ++updates;
      co_await NextFrame();
    }
  }
};
LG_REGISTER_COMPONENT(Probe);

// Runs a test's action from its own Start or Update, to change the frame while it runs.
class Driver : public Component {
  LG_COMPONENT(Driver)
 public:
  std::function<void()> onStart, onUpdate;
  void Start() override {
    // Either action may be unset, and calling an empty std::function would throw.
    if (onStart) onStart();
  }
  void Update() override {
    if (onUpdate) onUpdate();
  }
};
LG_REGISTER_COMPONENT(Driver);

// Only OnGUI: the frame's other passes never list it.
class GuiProbe : public Component {
  LG_COMPONENT(GuiProbe)
 public:
  std::string label;
  void OnGUI() override { g_trace.push_back(label + ".OnGUI"); }
};
LG_REGISTER_COMPONENT(GuiProbe);

// Fails while it is torn down, as a callback does when memory has run out; counts its frees.
int g_freed = 0;
class FailsOnDestroy : public Component {
  LG_COMPONENT(FailsOnDestroy)
 public:
  // Counted in the destructor rather than in OnDestroy, because the point is that the object is
  // freed although its callback threw.
  ~FailsOnDestroy() override { ++g_freed; }
  void OnDestroy() override { throw std::bad_alloc(); }
};
LG_REGISTER_COMPONENT(FailsOnDestroy);

class EngineFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace.clear();
    Log::Clear();
    Log::SetEcho(false);
  }
  Probe* Make(const std::string& name) {
    GameObject* go = engine.CreateObject(name);
    // The raw add leaves Awake to the Awaken call below, so the label is already set when the
    // first callback traces it.
    auto* p = static_cast<Probe*>(engine.AddComponentRaw(*go, Probe::StaticType()));
    p->label = name;
    engine.Awaken(*go);
    return p;
  }
  bool Traced(const std::string& s) {
    // Matches whole lines only: "a.Ping" would not find "a.Ping@2".
    return std::find(g_trace.begin(), g_trace.end(), s) != g_trace.end();
  }
  Engine engine{EngineConfig{0.01, 7}};
};

// An engine goes down after a failure too, and then must not fail again: a callback that
// throws in teardown ends nothing but itself, and every object and sequence is still freed
// (the asan build's leak check sees the rest).
TEST_F(EngineFrame, TeardownOutlivesACallbackThatThrowsAndFreesEverything) {
  g_freed = 0;
  {
    // This engine is torn down at the end of the inner block, so the count after it covers the
    // complete teardown.
    Engine inner{EngineConfig{0.01, 7}};
    for (const char* name : {"first", "second"}) {
      GameObject* parent = inner.CreateObject(name);
      GameObject* child = inner.CreateObject(std::string(name) + "/child");
      child->transform().SetParent(parent);
      for (GameObject* go : {parent, child}) {
        inner.AddComponentRaw(*go, FailsOnDestroy::StaticType());
        auto* p = static_cast<Probe*>(inner.AddComponentRaw(*go, Probe::StaticType()));
        inner.Awaken(*go);
        // Leaves a suspended sequence on each object, so that teardown has one to free as well.
        p->StartSequence(p->Forever());
      }
    }
    inner.Step();
  }
  // Two names with a parent and a child each make 4 components.
  EXPECT_EQ(g_freed, 4);
  Make("after");  // the outer engine is current again
  engine.Step();
  EXPECT_TRUE(Traced("after.Update"));
}

TEST_F(EngineFrame, LifecycleRunsAwakeEnableStartUpdateInOrder) {
  Make("a");
  Make("b");
  engine.Step();
  // Awake and OnEnable run object by object at creation, while Start and Update are separate
  // passes: every Start comes before the first Update.
  std::vector<std::string> want = {"a.Awake", "a.OnEnable", "b.Awake",  "b.OnEnable",
                                   "a.Start", "b.Start",    "a.Update", "b.Update"};
  EXPECT_EQ(g_trace, want);
}

TEST_F(EngineFrame, ObjectCreatedDuringUpdateStartsNextFrame) {
  Make("a");
  engine.Step();
  g_trace.clear();
  // Created between two steps; its Start and its first Update both fall in the next one.
  Probe* late = Make("late");
  engine.Step();
  EXPECT_TRUE(Traced("late.Start"));
  EXPECT_EQ(late->updates, 1);
}

TEST_F(EngineFrame, DestroyTakesEffectAtEndOfFrameAndRefsEmpty) {
  Probe* a = Make("a");
  // Object and component are watched separately, because both references have to become empty when
  // the object goes.
  Ref<GameObject> ref(&a->gameObject());
  Ref<Probe> cref(a);
  Destroy(&a->gameObject());
  EXPECT_TRUE(ref);  // still alive within the frame
  engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_TRUE(Traced("a.OnDestroy"));
  Destroy(ref.get());  // destroying an empty reference is harmless
  engine.Step();
}

TEST_F(EngineFrame, DelayedDestroyUsesGameTimeAndStopsWhilePaused) {
  Probe* a = Make("a");
  Ref<GameObject> ref(&a->gameObject());
  // 0.1 s is 10 frames of game time: 5 before the pause, none of the 50 during it, then 4 and the
  // final 1.
  Destroy(&a->gameObject(), 0.1f);
  engine.Run(5);
  engine.SetTimeScale(0);
  engine.Run(50);
  EXPECT_TRUE(ref);
  EXPECT_GT(a->updates, 50);  // per-frame steps still run while paused
  engine.SetTimeScale(1);
  engine.Run(4);
  EXPECT_TRUE(ref);
  engine.Run(1);
  EXPECT_FALSE(ref);
}

TEST_F(EngineFrame, SequencesWaitGameTimeAndNest) {
  Probe* a = Make("a");
  a->StartSequence(a->Outer());
  // A sequence runs up to its first wait inside StartSequence, so both opening lines are there
  // before any step, at frame 0.
  EXPECT_TRUE(Traced("outer begin"));
  EXPECT_TRUE(Traced("a.seq start@0"));
  engine.Run(4);
  EXPECT_FALSE(Traced("a.seq after@4"));
  engine.Run(1);
  EXPECT_TRUE(Traced("a.seq after@5"));
  EXPECT_TRUE(Traced("outer end@5"));  // the waiter goes on in the same frame
}

TEST_F(EngineFrame, ExceptionEndsOnlyItsOwnSequence) {
  Probe* a = Make("a");
  a->updates = 0;
  a->StartSequence(a->Throws());
  // Running in the same frames as the failing sequence, it must be left untouched when that one
  // throws.
  SequenceHandle forever = a->StartSequence(a->Forever());
  engine.Run(3);
  EXPECT_TRUE(Log::Contains("boom"));
  EXPECT_TRUE(engine.IsSequenceRunning(forever));
}

TEST_F(EngineFrame, TimeScaleZeroHoldsWaitsAndSchedulesWhileUpdatesAndInputRun) {
  Probe* a = Make("a");
  a->StartSequence(a->Waits(0.03f));
  a->Invoke("Ping", 0.02f);
  // After this frame the sequence has 0.02 s left to wait and the call 0.01 s.
  engine.Step();
  engine.SetTimeScale(0);
  auto* input = engine.GetModule<Input>();
  int updates = a->updates;
  for (int i = 0; i < 20; ++i) {
    // Press and release arrive in the same frame, and the press must still be reported in it.
    input->Inject({InputEvent::Type::KeyDown, 0, 0, 0, KeyCode::M});
    input->Inject({InputEvent::Type::KeyUp, 0, 0, 0, KeyCode::M});
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::M));
  }
  EXPECT_EQ(a->updates, updates + 20);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.01f);
  EXPECT_FALSE(Traced("a.seq after@21"));
  EXPECT_TRUE(a->IsInvoking("Ping"));
  engine.SetTimeScale(1);
  engine.Run(2);  // the rest of both delays: 0.01 and 0.02 s
  // Frames are counted while time stands still: 1 + 20 = 21. The call with 0.01 s left therefore
  // runs in frame 22, and the sequence with 0.02 s left in frame 23.
  EXPECT_TRUE(Traced("a.Ping@22"));
  EXPECT_TRUE(Traced("a.seq after@23"));
}

TEST_F(EngineFrame, NamedSequenceStops) {
  Probe* a = Make("a");
  // The name is passed explicitly, and StopSequence finds the sequence by that string.
  a->StartSequence("Forever", a->Forever());
  engine.Run(2);
  int before = a->updates;
  a->StopSequence("Forever");
  engine.Run(3);
  // If the sequence were still running, three frames would add 6.
  EXPECT_EQ(a->updates, before + 3);  // only Update counts now
}

TEST_F(EngineFrame, ScheduledCallsRunWhileDisabledAndDropWithObject) {
  Probe* a = Make("a");
  a->SetEnabled(false);
  a->Invoke("Ping", 0.02f);
  a->InvokeRepeating("Say", 0.0f, 0.03f);
  EXPECT_TRUE(a->IsInvoking("Ping"));
  engine.Run(2);
  EXPECT_TRUE(Traced("a.Ping@2"));
  EXPECT_FALSE(a->IsInvoking("Ping"));
  a->CancelInvoke("Say");
  // Without a name the question covers all scheduled calls, so the cancelled repeat must be gone
  // too.
  EXPECT_FALSE(a->IsInvoking());
  a->Invoke("Ping", 0.05f);
  Destroy(&a->gameObject());
  engine.Run(10);
  EXPECT_FALSE(Traced("a.Ping@5"));
}

TEST_F(EngineFrame, SendMessageReachesEveryComponentWithTheOperation) {
  Probe* a = Make("a");
  // Two components of the same type on one object: the message must not stop at the first that
  // accepts it.
  auto* second = a->gameObject().AddComponent<Probe>();
  second->label = "second";
  a->gameObject().SendMessage("Say", std::string("hi"));
  EXPECT_TRUE(Traced("a.Say hi"));
  EXPECT_TRUE(Traced("second.Say hi"));
}

TEST_F(EngineFrame, DeactivatingStopsUpdateAndCallsOnDisable) {
  Probe* a = Make("a");
  engine.Step();
  a->gameObject().SetActive(false);
  // No step has run since SetActive, so OnDisable is called from within it.
  EXPECT_TRUE(Traced("a.OnDisable"));
  int n = a->updates;
  engine.Run(3);
  EXPECT_EQ(a->updates, n);
  a->gameObject().SetActive(true);
  engine.Step();
  EXPECT_EQ(a->updates, n + 1);
}

// Changes made by a component during the Start or Update pass reach the others by creation
// order: those after it see the change in this frame, those before it in the next.
TEST_F(EngineFrame, ChangesDuringThePassesFollowCreationOrder) {
  enum class Off { No, Disabled, Inactive };  // how both probes begin
  struct Case {
    const char* name;
    Off off;
    bool duringStart;  // else during Update
    std::function<void(Probe* before, Probe* after)> act;
    // Only Start and Update lines, first for the frame in which the action runs, then for the one
    // after.
    std::vector<std::string> frame1, frame2;
  };
  // In these actions b is the probe created ahead of the driver and a the one created behind it.
  auto enable = [](Probe* b, Probe* a) {
    b->SetEnabled(true);
    a->SetEnabled(true);
  };
  // In the first case the driver's Start enables both probes when the pass is already beyond
  // "before". That probe also misses the frame's Update, because a component is not updated ahead
  // of its Start; it gets both in frame 2. "after" is still to come in the pass, so it starts and
  // updates at once.
  const std::vector<Case> cases = {
      {"enable two unstarted during Start",
       Off::Disabled,
       true,
       enable,
       {"after.Start", "after.Update"},
       {"before.Start", "before.Update", "after.Update"}},
      {"enable two unstarted during Update",
       Off::Disabled,
       false,
       enable,
       {},
       {"before.Start", "after.Start", "before.Update", "after.Update"}},
      {"activate their objects during Start",
       Off::Inactive,
       true,
       [](Probe* b, Probe* a) {
         b->gameObject().SetActive(true);
         a->gameObject().SetActive(true);
       },
       {"after.Start", "after.Update"},
       {"before.Start", "before.Update", "after.Update"}},
      {"disable two unstarted during Start",
       Off::No,
       true,
       [](Probe* b, Probe* a) {
         b->SetEnabled(false);
         a->SetEnabled(false);
       },
       {"before.Start"},
       {}},
      {"destroy now during Update",
       Off::No,
       false,
       [](Probe* b, Probe* a) {
         // The table is built before the engine that runs the case, so the action asks for the
         // current one. "before" has already had its Update in this frame, while "after" has not
         // and no longer gets one.
         Engine::Current().DestroyImmediate(&b->gameObject());
         Engine::Current().DestroyImmediate(&a->gameObject());
       },
       {"before.Start", "after.Start", "before.Update"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e{EngineConfig{0.01, 7}};
    auto make = [&](const std::string& name) {
      GameObject* go = e.CreateObject(name);
      auto* p = static_cast<Probe*>(e.AddComponentRaw(*go, Probe::StaticType()));
      p->label = name;
      if (c.off == Off::Inactive) go->SetActive(false);
      if (c.off == Off::Disabled) p->SetEnabled(false);
      e.Awaken(*go);
      return p;
    };
    Probe* before = make("before");
    // Creating the driver between the two probes places its Start and Update between theirs.
    // Setting its action after AddComponent is early enough, since Start waits for the first step.
    auto* driver = e.CreateObject("driver")->AddComponent<Driver>();
    Probe* after = make("after");
    (c.duringStart ? driver->onStart : driver->onUpdate) = [&] { c.act(before, after); };
    // Runs one frame on a cleared trace and keeps only the lines of the two passes; OnEnable,
    // OnDisable and OnDestroy lines are left out.
    auto frame = [&] {
      g_trace.clear();
      e.Step();
      std::vector<std::string> seen;
      for (auto& t : g_trace) {
        if (t.ends_with(".Start") || t.ends_with(".Update")) seen.push_back(t);
      }
      return seen;
    };
    EXPECT_EQ(frame(), c.frame1);
    // Keeps an Update action from running again in the second frame. A Start action needs no
    // reset, as Start runs once.
    driver->onUpdate = nullptr;
    EXPECT_EQ(frame(), c.frame2);
  }
}

TEST_F(EngineFrame, OnGuiRunsByObjectThenComponentOrder) {
  GameObject* first = engine.CreateObject("first");
  GameObject* second = engine.CreateObject("second");
  second->AddComponent<GuiProbe>()->label = "second";
  first->AddComponent<GuiProbe>()->label = "first.a";  // added later, still drawn first
  auto* off = first->AddComponent<GuiProbe>();
  off->label = "off";
  off->SetEnabled(false);
  first->AddComponent<GuiProbe>()->label = "first.b";
  GameObject* gone = engine.CreateObject("gone");
  gone->AddComponent<GuiProbe>()->label = "gone";
  // Although the object is only removed at the end of the frame, it must not draw in the step that
  // follows its Destroy.
  engine.Destroy(gone);
  engine.Step();
  std::vector<std::string> want = {"first.a.OnGUI", "first.b.OnGUI", "second.OnGUI"};
  EXPECT_EQ(g_trace, want);
}

TEST_F(EngineFrame, ChildTransformFollowsParent) {
  GameObject* parent = engine.CreateObject("parent");
  GameObject* child = engine.CreateObject("child");
  child->transform().SetParent(parent, false);
  child->transform().localPosition = {1, 0, 0};
  parent->transform().localPosition = {2, 3, 0};
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  // The parent's quarter turn takes (1, 0, 0) to (0, 1, 0), and its offset of (2, 3, 0) makes that
  // (2, 4, 0).
  Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.y, 4, 1e-5);
  EXPECT_EQ(parent->transform().Find("child"), child);
  // The parent is still moved and turned, so a world position has to be converted back: the local
  // position becomes (-3, 2, 0).
  child->transform().SetPosition({0, 0, 0});
  p = child->transform().position();
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
}

}  // namespace
}  // namespace lg
