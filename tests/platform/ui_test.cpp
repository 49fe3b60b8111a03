/*
 * Drives canvas elements, world colliders and immediate-mode GUI code through injected pointer
 * events and engine steps. Handlers append to one shared call log, so a test can check which
 * handler ran, in what order and with which argument. The fixture makes the screen match the
 * canvas reference size, so canvas units equal screen pixels until a test resizes the screen. The
 * final test needs no engine: it feeds markup straight to ParseRichText and compares the resulting
 * runs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/drawing/camera.h"
#include "platform/drawing/screen.h"
#include "platform/ui/gui.h"
#include "platform/ui/input.h"
#include "platform/ui/physics.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui.h"

namespace lg {
namespace {

// Shared by all handlers in these tests and cleared in SetUp; tests with several phases clear it
// again between them.
std::vector<std::string> g_calls;

class Receiver : public Component {
  LG_COMPONENT(Receiver)
 public:
  // Bindings find methods by these strings, so a method left out here cannot be called from an
  // asset. One test relies on "Missing" being absent.
  static void Describe(TypeBuilder& t) {
    t.method("Clicked", &Receiver::Clicked);
    t.method("Named", &Receiver::Named);
    t.method("Flag", &Receiver::Flag);
    t.method("Volume", &Receiver::Volume);
  }
  void Clicked() { g_calls.push_back("Clicked"); }
  void Named(std::string s) { g_calls.push_back("Named " + s); }
  void Flag(bool on) { g_calls.push_back(on ? "Flag on" : "Flag off"); }
  // Cuts the six decimals of to_string to four characters: 2 becomes 2.000000 and then 2.00.
  void Volume(float v) { g_calls.push_back("Volume " + std::to_string(v).substr(0, 4)); }
  void OnMouseDown() override { g_calls.push_back("world down"); }
  void OnGUI() override {
    // Set before the box is drawn, because the recorded box is expected to carry this font size.
    GUI::skin().box.fontSize = 18;
    GUI::Box({10, 20, 200, 90}, "<color=white>hi</color>");
    if (GUI::Button({0, 0, 50, 50}, "x")) g_calls.push_back("gui button");
  }
};
LG_REGISTER_COMPONENT(Receiver);

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    Log::Clear();
    Log::SetEcho(false);
    // With screen and reference both 800 by 480 the canvas scale is 1, so expected positions can
    // be worked out directly in pixels.
    Screen::SetSize(800, 480);
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {800, 480};
  }
  // The screen size is global, so it is put back for tests that run later in the same process.
  void TearDown() override { Screen::SetSize(1280, 720); }

  GameObject* Element(const char* name, GameObject* parent, Vec2 size, Vec2 pos = {},
                      Vec2 anchor = {0.5f, 0.5f}) {
    GameObject* go = engine.CreateObject(name);
    go->transform().SetParent(parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->size = size;
    rt->anchoredPosition = pos;
    // Equal anchors pin the element to one point of its parent, so `size` is its real size. A test
    // that wants stretching moves anchorMax afterwards.
    rt->anchorMin = rt->anchorMax = anchor;
    return go;
  }
  // Sends down and up in separate frames, as a real click would arrive. Coordinates are screen
  // pixels with y pointing up.
  void Press(float x, float y) {
    for (auto type : {InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
      InputEvent e;
      e.type = type;
      e.x = x;
      e.y = y;
      Input::Get().Inject(e);
      engine.Step();
    }
  }
  // Reads a component's fields as an asset would, paths resolved against scene roots.
  void ReadAsset(Component& c, const char* json) {
    ReadContext ctx;
    ctx.file = "test.scene.json";
    // The part before the first slash names a scene root and the rest is looked up below it.
    // Without a slash, substr takes the whole path and the root itself is returned; an unknown
    // root gives null.
    ctx.findObject = [this](std::string_view path) -> GameObject* {
      auto slash = path.find('/');
      GameObject* root = engine.Find(path.substr(0, slash));
      if (!root || slash == std::string_view::npos) return root;
      return root->transform().Find(path.substr(slash + 1));
    };
    ReadFields(c, c.Type().fields, Json::parse(json), ctx);
    // Uses the same context after all fields are read, so `ctx` and its lookup function must live
    // until here.
    ctx.ResolveDeferred();
  }

  Engine engine;
  GameObject* canvas = nullptr;
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(UiTest, RectsFollowAnchorsPivotAndTheCanvasScale) {
  GameObject* panel = Element("panel", canvas, {200, 100}, {0, 0}, {0.5f, 0.5f});
  GameObject* corner = Element("corner", panel, {40, 20}, {10, -10}, {0, 1});
  corner->GetComponent<RectTransform>()->pivot = {0, 1};
  // The anchors are spread over the full width below, so the negative width is an inset: 800 - 20
  // = 780, centred at x = 10.
  GameObject* bar = Element("bar", canvas, {-20, 30}, {0, 0}, {0, 0});
  auto* barRt = bar->GetComponent<RectTransform>();
  barRt->anchorMax = {1, 0};
  barRt->pivot = {0.5f, 0};
  GameObject* plain = engine.CreateObject("plain");  // no RectTransform: takes the parent's
  plain->transform().SetParent(panel);
  GameObject* inner = Element("inner", plain, {10, 10}, {0, 0}, {1, 1});

  // The centre of the screen is (400, 240); minus half of 200 by 100 this gives (300, 190).
  ExpectRect(panel->GetComponent<RectTransform>()->screenRect(), 300, 190, 200, 100);
  ExpectRect(corner->GetComponent<RectTransform>()->screenRect(), 310, 260, 40, 20);  // top at 280
  ExpectRect(barRt->screenRect(), 10, 0, 780, 30);
  // The plain object passes on the panel's rect, whose top right corner is (500, 290). An element
  // of 10 by 10 centred there starts at (495, 285).
  ExpectRect(inner->GetComponent<RectTransform>()->screenRect(), 495, 285, 10, 10);

  // Twice as wide but only 1.5 times as high: the smaller factor keeps everything in view.
  Screen::SetSize(1600, 720);
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 1.5f);
  ExpectRect(panel->GetComponent<RectTransform>()->screenRect(), 650, 285, 300, 150);
  // The panel's top left is now (650, 435). Offsets scale as well, so 10 becomes 15 and the
  // corner's top is at 420, or 390 at its bottom.
  ExpectRect(corner->GetComponent<RectTransform>()->screenRect(), 665, 390, 60, 30);
  ExpectRect(barRt->screenRect(), 15, 0, 1570, 45);
}

TEST_F(UiTest, HandlerBindingsPassArgsOrTheNewValueAndSkipMissingMethods) {
  GameObject* target = engine.CreateObject("Target");
  target->AddComponent<Receiver>();
  GameObject* btnObj = Element("btn", canvas, {100, 40});
  auto* button = btnObj->AddComponent<Button>();
  // The bindings cover a call without argument, a string argument, an unknown method, and a
  // binding with no component name, which must still find the method on the object.
  ReadAsset(*button, R"({"onClick": [
      {"object": "Target", "component": "Receiver", "method": "Clicked"},
      {"object": "Target", "component": "Receiver", "method": "Named", "arg": "Stage2"},
      {"object": "Target", "component": "Receiver", "method": "Missing"},
      {"object": "Target", "method": "Flag", "arg": true}]})");
  int code = 0;
  button->onClick.AddListener([&] { ++code; });
  button->Click();
  button->Click();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Clicked", "Named Stage2", "Flag on", "Clicked",
                                               "Named Stage2", "Flag on"}));
  EXPECT_EQ(code, 2);
  EXPECT_EQ(Log::Lines().size(), 1u);  // once, not on every click
  EXPECT_TRUE(Log::Contains("Missing"));
  button->interactable = false;
  button->Click();
  EXPECT_EQ(code, 2);

  g_calls.clear();
  auto* toggle = Element("tgl", canvas, {20, 20})->AddComponent<Toggle>();
  ReadAsset(
      *toggle,
      R"({"isOn": true, "onValueChanged": [{"object": "Target", "component": "Receiver", "method": "Flag"}]})");
  // Starts as true so that a false below proves the listener ran.
  bool seen = true;
  toggle->onValueChanged.AddListener([&](bool on) { seen = on; });
  toggle->SetIsOn(true);  // unchanged: no notification
  toggle->SetIsOn(false);
  EXPECT_FALSE(seen);
  auto* slider = Element("sld", canvas, {200, 20})->AddComponent<Slider>();
  ReadAsset(
      *slider,
      R"({"minValue": 0, "maxValue": 2, "onValueChanged": [{"object": "Target", "component": "Receiver", "method": "Volume"}]})");
  // The value is clamped to the maximum of 2 before handlers hear it, which is why the log shows
  // 2.00.
  slider->SetValue(5);
  EXPECT_FLOAT_EQ(slider->value, 2);
  // The single "Flag off" also shows that setting the toggle to its existing value called nothing.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Flag off", "Volume 2.00"}));

  Json dumped = Codec<HandlerList>::Write(button->onClick);
  EXPECT_EQ(dumped[1]["arg"], "Stage2");
  // The binding was read by object name but is written with the object's id.
  EXPECT_EQ(dumped[0]["object"], target->id());

  // An unknown object is an error at load time, whereas an unknown method is only logged when the
  // button is clicked.
  EXPECT_THROW(ReadAsset(*button, R"({"onClick": [{"object": "Nobody", "method": "Clicked"}]})"),
               AssetError);
}

TEST_F(UiTest, PressesGoToTheTopmostControlBeforeTheWorld) {
  GameObject* cam = engine.CreateObject("cam");
  // The size is half the view height: 4.8 units over 480 pixels make 100 pixels per unit, and the
  // view is 8 units wide.
  cam->AddComponent<Camera>()->orthographicSize = 2.4f;  // 100 pixels per unit
  GameObject* world = engine.CreateObject("world");
  world->AddComponent<Receiver>();
  world->AddComponent<BoxCollider2D>()->size = {8, 4.8f};  // the whole view

  // Covers x 350 to 450, while `over` covers 400 to 500. Later presses at 450 fall exactly on this
  // right edge, which must count as inside.
  GameObject* under = Element("under", canvas, {100, 100});
  under->AddComponent<Button>()->onClick.AddListener([] { g_calls.push_back("under"); });
  GameObject* over = Element("over", canvas, {100, 100}, {50, 0});
  over->AddComponent<Image>();
  over->AddComponent<Button>()->onClick.AddListener([] { g_calls.push_back("over"); });
  Element("icon", over, {20, 20})->AddComponent<Image>();  // bubbles up to "over"
  GameObject* deco = Element("deco", canvas, {50, 50}, {-300, 0});
  deco->AddComponent<Image>();  // no control: the world still gets the press

  Press(360, 240);      // only "under"
  Press(450, 240);      // both overlap: the later one is on top
  Press(450, 240 + 5);  // on the icon
  Press(100, 240);
  Press(700, 400);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"under", "over", "over", "world down", "world down"}));

  g_calls.clear();
  over->GetComponent<Button>()->interactable = false;
  // The press must reach neither `under` nor the world, so an uninteractable button still blocks
  // what lies behind it.
  Press(450, 240);  // taken, but a disabled button does nothing
  EXPECT_TRUE(g_calls.empty());
  over->SetActive(false);
  Press(450, 240);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"under"}));

  const auto& items = UiWorld::Get()->DrawList();
  // Only `deco` is left: `under` has no image, and the inactive `over` hides its icon along with
  // itself.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].image, deco->GetComponent<Image>());
}

TEST_F(UiTest, TogglesFlipAndSlidersFollowTheDrag) {
  GameObject* tglObj = Element("tgl", canvas, {40, 40}, {-200, 0});
  auto* toggle = tglObj->AddComponent<Toggle>();
  GameObject* check = Element("check", tglObj, {30, 30});
  // The check mark object is switched on and off with the toggle state.
  toggle->graphic = check;
  Press(200, 240);
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(check->activeSelf());
  // Presses the object directly, without coordinates or an engine step, and flips the toggle back.
  EXPECT_TRUE(UiPointer::Press(*tglObj));
  EXPECT_TRUE(toggle->isOn);

  GameObject* sldObj = Element("sld", canvas, {200, 20}, {100, 0});  // x 400..600
  auto* slider = sldObj->AddComponent<Slider>();
  slider->maxValue = 10;
  GameObject* fill = Element("fill", sldObj, {0, 0}, {}, {0, 0});
  // The slider stretches this rect by moving its right anchor to the filled fraction, so the
  // maximum value gives an anchor of 1.
  slider->fillRect = fill->GetComponent<RectTransform>();
  InputEvent e;
  e.type = InputEvent::Type::PointerDown;
  e.x = 450;
  e.y = 240;
  Input::Get().Inject(e);
  engine.Step();
  // (450 - 400) / 200 is 0.25 of the track, and a quarter of 10 is 2.5.
  EXPECT_FLOAT_EQ(slider->value, 2.5f);
  e.type = InputEvent::Type::PointerMove;
  e.x = 900;  // outside, still dragging
  Input::Get().Inject(e);
  engine.Step();
  EXPECT_FLOAT_EQ(slider->value, 10);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1);
  e.type = InputEvent::Type::PointerUp;
  Input::Get().Inject(e);
  engine.Step();
  e.type = InputEvent::Type::PointerMove;
  e.x = 400;
  Input::Get().Inject(e);
  engine.Step();
  // The release ended the drag; a move to x = 400 that still counted would have set the value to
  // 0.
  EXPECT_FLOAT_EQ(slider->value, 10);
}

TEST_F(UiTest, OnGuiRecordsBoxesEachFrameForEnabledComponents) {
  auto* r = engine.CreateObject("gui")->AddComponent<Receiver>();
  engine.Step();
  auto boxes = GuiLayer::Get()->boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "<color=white>hi</color>");
  EXPECT_EQ(boxes[0].style.fontSize, 18);
  // GUI rects measure y from the top, screen rects from the bottom: 480 - 20 - 90 = 370.
  ExpectRect(boxes[0].screenRect, 10, 370, 200, 90);
  EXPECT_TRUE(boxes[1].button);

  // y = 470 is 10 pixels below the top edge, inside the 50 by 50 button.
  Press(25, 470);  // top-left corner, in y-up screen pixels
  EXPECT_EQ(g_calls, (std::vector<std::string>{"gui button"}));
  r->SetEnabled(false);
  engine.Step();
  // One step after disabling, the list is empty, so boxes are recorded anew each frame and do not
  // linger.
  EXPECT_TRUE(GuiLayer::Get()->boxes().empty());
}

// `texts` and `styles` run in parallel, with one entry for each expected run.
struct RichCase {
  const char* source;
  std::vector<std::string> texts;
  std::vector<std::string> styles;  // "c=RRGGBB b i s=N" per run
};

std::string Describe(const TextStyle& s) {
  char hex[8];
  // Adding 0.5 before the cast rounds to the nearest byte, so a channel stored slightly below its
  // true value does not come out one too low. Six digits and the terminator fit in the buffer.
  std::snprintf(hex, sizeof hex, "%02x%02x%02x", static_cast<int>(s.color.r * 255 + 0.5f),
                static_cast<int>(s.color.g * 255 + 0.5f), static_cast<int>(s.color.b * 255 + 0.5f));
  return std::string("c=") + hex + (s.bold ? " b" : "") + (s.italic ? " i" : "") +
         " s=" + std::to_string(s.size);
}

// A tag that is unknown, has an invalid value or closes something not open stays in the text. An
// unclosed tag applies to the end, a closed one restores the style around it, and a pair with
// nothing inside gives no run.
TEST(RichText, ParsesNestedTagsAndKeepsUnknownOnesAsText) {
  const RichCase cases[] = {
      {"plain", {"plain"}, {"c=ffffff s=10"}},
      {"<color=white>Pea</color>", {"Pea"}, {"c=ffffff s=10"}},
      {"cost <color=yellow>100</color> sun",
       {"cost ", "100", " sun"},
       {"c=ffffff s=10", "c=ffff00 s=10", "c=ffffff s=10"}},
      {"<b>big <size=30><color=#ff8800>hot</color></size></b>!",
       {"big ", "hot", "!"},
       {"c=ffffff b s=10", "c=ff8800 b s=30", "c=ffffff s=10"}},
      {"<color=\"red\">q</color>", {"q"}, {"c=ff0000 s=10"}},
      {"a <u>b</u> c", {"a <u>b</u> c"}, {"c=ffffff s=10"}},
      {"<color=nope>x</color>", {"<color=nope>x</color>"}, {"c=ffffff s=10"}},
      {"<b>x</i></b>", {"x</i>"}, {"c=ffffff b s=10"}},
      {"<size=0>x", {"<size=0>x"}, {"c=ffffff s=10"}},
      {"1 < 2 <b>open", {"1 < 2 ", "open"}, {"c=ffffff s=10", "c=ffffff b s=10"}},
      {"<i></i>", {}, {}},
  };
  TextStyle base;
  base.size = 10;
  // Reused for every case, so the parser has to replace the old runs and not append to them.
  std::vector<TextRun> runs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    ParseRichText(c.source, base, runs);
    std::vector<std::string> texts, styles;
    for (const auto& r : runs) {
      texts.emplace_back(r.text);
      styles.push_back(Describe(r.style));
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(styles, c.styles);
  }
}

}  // namespace
}  // namespace lg
