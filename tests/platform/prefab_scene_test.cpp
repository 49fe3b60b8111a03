/*
 * Tests building scenes and prefabs from JSON, from files on disk to live objects. Each test
 * writes its files under a temporary asset folder, loads them through the engine's SceneLoader or
 * Instantiate, and looks at the objects by scene path. PsProbe and PsChecked are components whose
 * fields the JSON fills in; their Awake adds to g_awake, which shows whether a build got far
 * enough to wake anything. Failed loads have to give one line naming the file and the place in it,
 * leave no new objects and wake none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/prefab.h"
#include "platform/loading/scene_loader.h"

namespace lg {
namespace {

// Filled by the Awake of both probe types and cleared in SetUp, so its size is the number of
// components woken in the current test.
std::vector<std::string> g_awake;

// A plain record, not a component: it is read as an element of a JSON array, and errors name it by
// index, as in `waves[1].percentage`.
struct PsWave {
  float percentage = 0;
  int count = 1;
  static void Describe(RecordBuilder<PsWave>& r) {
    r.field("percentage", &PsWave::percentage);
    r.field("count", &PsWave::count);
  }
};

// Records what its fields held when Awake ran: references are resolved before Awake.
class PsProbe : public Component {
  LG_COMPONENT(PsProbe)
 public:
  static void Describe(TypeBuilder& t) {
    t.field("hp", &PsProbe::hp);
    t.field("label", &PsProbe::label);
    t.field("target", &PsProbe::target);
    t.field("others", &PsProbe::others);
    t.field("peer", &PsProbe::peer);
    t.field("spawn", &PsProbe::spawn);
    t.field("waves", &PsProbe::waves);
    t.method("Keep", &PsProbe::Keep);
  }
  int hp = 10;
  std::string label;
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> others;
  // Written in JSON as an object path plus a component type, unlike `target`, which is a path
  // alone.
  Ref<PsProbe> peer;
  const Prefab* spawn = nullptr;
  std::vector<PsWave> waves;
  // Needed because a target filled in after Awake would look just the same by the time a test
  // reads it.
  bool targetAtAwake = false;

  void Awake() override {
    targetAtAwake = static_cast<bool>(target);
    g_awake.push_back(gameObject().name + ":" + label);
  }
  void Keep() { DontDestroyOnLoad(&gameObject()); }
};
LG_REGISTER_COMPONENT(PsProbe);

// Refuses a negative `n` when it is built from an asset.
class PsChecked : public Component {
  LG_COMPONENT(PsChecked)
 public:
  static void Describe(TypeBuilder& t) {
    t.field("n", &PsChecked::n);
    t.field("hp", &PsChecked::hp);
    // Registers the check that runs on the values read from an asset. A value it refuses is
    // reported against the file that wrote it, be that the template or the scene's override, and
    // Awake does not run.
    t.check(&PsChecked::Check);
  }
  void Check(const ValueCheck& v) const { v.Require(n >= 0, "n", n, "must be 0 or more"); }
  void Awake() override { g_awake.push_back(gameObject().name + ":checked"); }
  int n = 0;
  int hp = 0;
};
LG_REGISTER_COMPONENT(PsChecked);

// Gives each test an empty asset folder of its own, an engine and a loader. Since no scene is
// loaded at the start, whatever objects a first failed load leaves behind are its own.
class PrefabScene : public ::testing::Test {
 protected:
  void SetUp() override {
    g_awake.clear();
    Log::Clear();
    Log::SetEcho(false);
    // Has to be a writable array, because mkdtemp puts the final name in place of the X's.
    char pattern[] = "/tmp/lg-prefab-XXXXXX";
    root_ = mkdtemp(pattern);
    std::filesystem::create_directories(root_ / "prefabs");
    std::filesystem::create_directories(root_ / "scenes");
    // Setting the folders also starts a new asset generation, so a template `P` cached by an
    // earlier test is not handed out again.
    AssetDatabase::Instance().SetFolders({root_});
    engine_.SetSceneSource(&loader_);
  }
  void TearDown() override {
    // Comes before the removal so that the database, which outlives the test, does not keep
    // pointing at a deleted folder.
    AssetDatabase::Instance().SetFolders({});
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& rel, const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so the text is on disk when
    // Write returns.
    std::ofstream(root_ / rel) << text;
  }
  void WritePrefab(const std::string& name, const std::string& json) {
    Write("prefabs/" + name + ".prefab.json", json);
  }
  void WriteScene(const std::string& name, const std::string& json) {
    Write("scenes/" + name + ".scene.json", json);
  }
  GameObject* At(std::string_view path) { return FindByScenePath(engine_, path); }
  // Null means either that the path leads nowhere or that the object has no PsProbe.
  PsProbe* ProbeAt(std::string_view path) {
    GameObject* go = At(path);
    return go ? go->GetComponent<PsProbe>() : nullptr;
  }

  std::filesystem::path root_;
  Engine engine_{EngineConfig{0.01, 3}};
  SceneLoader loader_;
};

// Layers three sources of values: the Hat template, the Zombie template that holds a Hat and
// overrides parts of it, and a scene that overrides both. Override keys are a path from the root
// of the template they apply to, a colon and a component type; the root itself needs no path. So
// Zombie writes `brim:PsProbe`, where the scene has to write `hat/brim:PsProbe`.
TEST_F(PrefabScene, TemplateWithChildrenNestedTemplateAndOverrides) {
  WritePrefab("Hat", R"({"name": "Hat", "components": [{"type": "PsProbe", "label": "hat"}],
    "children": [{"name": "brim", "components": [{"type": "PsProbe", "label": "brim", "hp": 1}]}]})");
  WritePrefab("Zombie", R"({"name": "Zombie", "tag": "Zombie", "scale": [2, 2],
    "components": [{"type": "PsProbe", "label": "body", "hp": 270}],
    "children": [
      {"name": "head", "position": [0, 1], "rotation": [0, 0, 90],
       "components": [{"type": "PsProbe", "label": "head"}, {"type": "PsProbe", "label": "second"}]},
      {"prefab": "Hat", "name": "hat", "position": [0, 2], "active": false,
       "overrides": {"PsProbe": {"hp": 2, "label": "zombie's hat"}, "brim:PsProbe": {"hp": 4}}}
    ]})");
  WriteScene("S", R"({"name": "S", "objects": [
    {"prefab": "Zombie", "name": "Z1", "position": [3, 0],
     "overrides": {"PsProbe": {"hp": 100}, "head:PsProbe": {"label": "H", "enabled": false},
                   "hat:PsProbe": {"hp": 3}, "hat/brim:PsProbe": {"label": "deep"}}}]})");
  engine_.LoadSceneNow("S");

  GameObject* z = At("Z1");
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->tag, "Zombie");
  EXPECT_EQ(z->transform().localPosition, Vec3(3, 0, 0));
  // Two numbers were given, so z keeps its default of 1; for a position it stays 0.
  EXPECT_EQ(z->transform().localScale, Vec3(2, 2, 1));
  EXPECT_EQ(z->GetComponent<PsProbe>()->hp, 100);
  EXPECT_EQ(z->GetComponent<PsProbe>()->label, "body");  // not overridden: the template's

  GameObject* head = At("Z1/head");
  ASSERT_NE(head, nullptr);
  std::vector<PsProbe*> headProbes;
  head->GetComponents(headProbes);
  ASSERT_EQ(headProbes.size(), 2u);
  EXPECT_EQ(headProbes[0]->label, "H");  // the first component of the type only
  EXPECT_FALSE(headProbes[0]->enabled());
  EXPECT_EQ(headProbes[1]->label, "second");
  // The head's local y of 1 times the root's scale of 2, with the root at y = 0.
  EXPECT_NEAR(head->transform().position().y, 2, 1e-5);  // under the root's scale
  EXPECT_NEAR(head->transform().localEulerAngles().z, 90, 1e-3);

  PsProbe* hat = ProbeAt("Z1/hat");
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->hp, 3);                  // the scene's override wins over the template's
  EXPECT_EQ(hat->label, "zombie's hat");  // the template's override where the scene has none
  EXPECT_FALSE(hat->gameObject().activeSelf());
  PsProbe* brim = ProbeAt("Z1/hat/brim");
  ASSERT_NE(brim, nullptr);
  // Hat says 1, Zombie's override says 4, and the scene changes only the label, so the 4 stands.
  EXPECT_EQ(brim->hp, 4);
  EXPECT_EQ(brim->label, "deep");
  // Awake ran for every component, also on the inactive branch and the disabled one.
  EXPECT_EQ(g_awake.size(), 5u);
}

// A path is looked up from the root of the new copy first, where the root also answers to its own
// name, and in the whole scene after that. `GameController` is not in the template and so comes
// from the scene.
TEST_F(PrefabScene, PathsResolveInsideTheTemplateThenSceneWide) {
  WritePrefab("Plant", R"({"name": "Plant", "components": [{"type": "PsProbe", "label": "root",
      "target": "Barr/txt_info", "others": ["head", "Plant", "GameController", "Plant/head"],
      "peer": {"object": "head", "component": "PsProbe"}}],
    "children": [{"name": "head", "components": [{"type": "PsProbe", "label": "head"}]},
                 {"name": "Barr", "children": [{"name": "txt_info"}]}]})");
  WriteScene("S",
             R"({"objects": [{"name": "GameController", "components": [{"type": "PsProbe"}]}]})");
  engine_.LoadSceneNow("S");
  engine_.Step();

  const lg::Prefab* plant = Prefab::Load("Plant");
  ASSERT_NE(plant, nullptr);
  GameObject* a = Instantiate(plant, {1, 2, 0});
  GameObject* b = Instantiate(plant, {5, 0, 0}, Quat::Euler({0, 180, 0}), At("GameController"));
  // With two copies alive, a lookup that took the first match in the scene would tie the second
  // copy to the first one's children.
  for (GameObject* go : {a, b}) {
    auto* p = go->GetComponent<PsProbe>();
    EXPECT_TRUE(p->targetAtAwake);
    EXPECT_EQ(p->target.get(), go->transform().Find("Barr/txt_info"));
    ASSERT_EQ(p->others.size(), 4u);
    EXPECT_EQ(p->others[0].get(), go->transform().Find("head"));
    EXPECT_EQ(p->others[1].get(), go);  // the root's own name
    EXPECT_EQ(p->others[2].get(), At("GameController"));
    EXPECT_EQ(p->others[3].get(), go->transform().Find("head"));
    EXPECT_EQ(p->peer.get(), go->transform().Find("head")->GetComponent<PsProbe>());
  }
  EXPECT_EQ(a->transform().position(), Vec3(1, 2, 0));
  EXPECT_EQ(b->transform().parent(), At("GameController"));
  // The parent stands at the origin, so this alone would not tell a world position from a local
  // one.
  EXPECT_NEAR(b->transform().position().x, 5, 1e-5);
  EXPECT_NEAR(b->transform().eulerAngles().y, 180, 1e-3);
}

TEST_F(PrefabScene, TemplateFieldsAndCacheFollowTheAssetGeneration) {
  WritePrefab("Bullet", R"({"components": [{"type": "PsProbe", "hp": 1}]})");
  WriteScene(
      "S",
      R"({"objects": [{"name": "Gun", "components": [{"type": "PsProbe", "spawn": "Bullet"}]}]})");
  engine_.LoadSceneNow("S");
  const lg::Prefab* first = ProbeAt("Gun")->spawn;
  ASSERT_NE(first, nullptr);
  // A field that names a prefab and a direct Load share one cached object, so the pointers can be
  // compared.
  EXPECT_EQ(first, Prefab::Load("Bullet"));
  GameObject* shot = Instantiate(first, {});
  EXPECT_EQ(shot->name, "Bullet");  // a template root without a name takes the prefab's

  WritePrefab("Bullet", R"({"components": [{"type": "PsProbe", "hp": 2}]})");
  EXPECT_EQ(Prefab::Load("Bullet"), first);  // same generation: cached
  // The same folder again: setting it is what makes the next Load read the changed file, not the
  // change on disk.
  AssetDatabase::Instance().SetFolders({root_});
  const lg::Prefab* second = Prefab::Load("Bullet");
  EXPECT_NE(second, first);
  EXPECT_EQ(Instantiate(second, {})->GetComponent<PsProbe>()->hp, 2);
  EXPECT_EQ(first->name, "Bullet");  // the old one stays valid for fields that hold it
  // A direct Load answers a missing name with null, while a scene or a field that names a missing
  // prefab makes the load fail.
  EXPECT_EQ(Prefab::Load("Missing"), nullptr);
}

// One broken input and the message it must give. `what` serves only to label a failed check.
struct ErrorCase {
  const char* what;
  const char* prefab;  // written as assets/prefabs/P.prefab.json when set
  const char* scene;
  const char* message;  // the whole line; "…" ends a prefix
};

// PrefabScene already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PrefabSceneErrors : public PrefabScene, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(PrefabSceneErrors, OneLineNamingFileAndProblemAndNothingLeftBehind) {
  const ErrorCase& c = GetParam();
  if (c.prefab) WritePrefab("P", c.prefab);
  WriteScene("S", c.scene);
  // Caught by hand and not with EXPECT_THROW, because the message itself is compared.
  try {
    engine_.LoadSceneNow("S");
    FAIL() << "no error for " << c.what;
  } catch (const AssetError& e) {
    std::string got = e.what(), want = c.message;
    EXPECT_EQ(got.find('\n'), std::string::npos);
    // The "…" takes three bytes in UTF-8, hence the 3. It marks messages whose end is not fixed
    // here, such as the JSON parser's own wording.
    if (want.size() >= 3 && want.compare(want.size() - 3, 3, "…") == 0) {
      want.resize(want.size() - 3);
      EXPECT_EQ(got.substr(0, want.size()), want) << c.what;
    } else {
      EXPECT_EQ(got, want) << c.what;
    }
  }
  // Checked without a Step in between: a failed scene load has to clear away its objects at once,
  // not at the end of a frame.
  EXPECT_TRUE(engine_.objects().empty()) << c.what;
  // In several cases valid objects come before the broken one, so this also shows that none wakes
  // until the whole scene has been built.
  EXPECT_TRUE(g_awake.empty()) << c.what;
}

const ErrorCase kErrors[] = {
    {"syntax", nullptr, "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "assets/scenes/S.scene.json: line 2, column 16: syntax error while parsing object key…"},
    {"unknown type", nullptr,
     R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})",
     "assets/scenes/S.scene.json: objects[1] (B).components[0]: unknown component type `Nope`"},
    {"unknown field", nullptr,
     R"({"objects": [{"name": "A", "components": [{"type": "PsProbe", "hq": 3}]}]})",
     "assets/scenes/S.scene.json: objects[0] (A).components[0] (PsProbe): field `hq`: unknown "
     "field"},
    {"wrong value type in a record", nullptr,
     R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "GameController",
       "components": [{"type": "PsProbe", "waves": [{"percentage": 0.5}, {"percentage": "x"}]}]}]})",
     "assets/scenes/S.scene.json: objects[3] (GameController).components[0] (PsProbe): field "
     "`waves[1].percentage`: expected a number, got a string"},
    {"value refused by the component's check", nullptr,
     R"({"objects": [{"name": "A", "components": [{"type": "PsChecked", "n": -2}]}]})",
     "assets/scenes/S.scene.json: objects[0] (A).components[0] (PsChecked): field `n`: must be 0 "
     "or more, got -2"},
    {"refused value written in the template", R"({"components": [{"type": "PsChecked", "n": -2}]})",
     R"({"objects": [{"prefab": "P", "name": "A"}]})",
     "assets/prefabs/P.prefab.json: components[0] (PsChecked): field `n`: must be 0 or more, got "
     "-2"},
    {"refused value written in a scene override",
     R"({"components": [{"type": "PsChecked", "n": 2, "hp": 1}]})",
     R"({"objects": [{"prefab": "P", "name": "A", "overrides": {"PsChecked": {"n": -2}}}]})",
     "assets/scenes/S.scene.json: objects[0] (A).overrides `PsChecked`: field `n`: must be 0 or "
     "more, got -2"},
    {"unknown node key", nullptr, R"({"objects": [{"name": "A", "postion": [1, 2]}]})",
     "assets/scenes/S.scene.json: objects[0] (A): unknown key `postion`"},
    {"bad transform", nullptr,
     R"({"objects": [{"name": "A", "children": [{"name": "k", "position": [1]}]}]})",
     "assets/scenes/S.scene.json: objects[0] (A).children[0] (k): field `position`: expected "
     "[x, y] or [x, y, z], got an array"},
    {"missing template", nullptr, R"({"objects": [{"prefab": "Nope"}]})",
     "assets/scenes/S.scene.json: objects[0] (Nope): prefab `Nope` not found"},
    {"missing template in a field", nullptr,
     R"({"objects": [{"name": "A", "components": [{"type": "PsProbe", "spawn": "Nope"}]}]})",
     "assets/scenes/S.scene.json: objects[0] (A).components[0] (PsProbe): field `spawn`: prefab "
     "`Nope` not found"},
    {"missing scene object", nullptr,
     R"({"objects": [{"name": "A", "components": [{"type": "PsProbe", "target": "Canvas/x"}]}]})",
     "assets/scenes/S.scene.json: objects[0] (A).components[0] (PsProbe): field `target`: no "
     "scene object `Canvas/x`"},
    {"missing component on a path", nullptr,
     R"({"objects": [{"name": "A", "components": [{"type": "PsProbe",
         "peer": {"object": "B", "component": "PsProbe"}}]}, {"name": "B"}]})",
     "assets/scenes/S.scene.json: objects[0] (A).components[0] (PsProbe): field `peer`: no "
     "fitting component `PsProbe` on `B`"},
    {"bad value inside the template", R"({"components": [{"type": "PsProbe", "hp": "many"}]})",
     R"({"objects": [{"name": "A"}, {"prefab": "P"}]})",
     "assets/prefabs/P.prefab.json: components[0] (PsProbe): field `hp`: expected a number, got "
     "a string"},
    {"bad value in a template named by a field",
     R"({"components": [{"type": "PsProbe", "hp": "many"}]})",
     R"({"objects": [{"name": "A", "components": [{"type": "PsProbe", "spawn": "P"}]}]})",
     "assets/prefabs/P.prefab.json: components[0] (PsProbe): field `hp`: expected a number, got "
     "a string"},
    {"unknown field inside the template", R"({"children": [{"name": "k",
       "components": [{"type": "PsProbe", "speed": 1}]}]})",
     R"({"objects": [{"prefab": "P"}]})",
     "assets/prefabs/P.prefab.json: children[0].components[0] (PsProbe): field `speed`: unknown "
     "field"},
    {"template that contains itself", R"({"children": [{"prefab": "P"}]})",
     R"({"objects": [{"prefab": "P"}]})",
     "assets/prefabs/P.prefab.json: children[0]: prefab `P` contains itself"},
    {"override of a wrong value", R"({"components": [{"type": "PsProbe"}]})",
     R"({"objects": [{"prefab": "P", "name": "Z", "overrides": {"PsProbe": {"hp": true}}}]})",
     "assets/scenes/S.scene.json: objects[0] (Z).overrides `PsProbe`: field `hp`: expected a "
     "number, got a bool"},
    {"override of a missing component", R"({"children": [{"name": "nose"}]})",
     R"({"objects": [{"prefab": "P", "name": "Z", "overrides": {"nose:PsProbe": {"hp": 1}}}]})",
     "assets/scenes/S.scene.json: objects[0] (Z).overrides `nose:PsProbe`: no component "
     "`PsProbe` on `nose` of prefab `P`"},
    {"override path inside the template", R"({"components": [{"type": "PsProbe",
       "target": "nowhere"}]})",
     R"({"objects": [{"prefab": "P"}]})",
     "assets/prefabs/P.prefab.json: components[0] (PsProbe): field `target`: no scene object "
     "`nowhere`"},
    {"animator speed beyond its range", nullptr,
     R"({"objects": [{"name": "A", "components": [{"type": "Animator", "speed": 3e38}]}]})",
     "assets/scenes/S.scene.json: objects[0] (A).components[0] (Animator): field `speed`: "
     "expected a factor from 0 to 100, got …"},
    {"scene shape", nullptr, R"({"objects": {"name": "A"}})",
     "assets/scenes/S.scene.json: field `objects`: expected an array, got an object"},
};

// Makes each row a test of its own, with a fresh folder and engine.
INSTANTIATE_TEST_SUITE_P(AssetErrors, PrefabSceneErrors, ::testing::ValuesIn(kErrors));

// A field only points at a template, so `P` may name itself there. The same name under `children`
// would build without end and is refused as a prefab that contains itself.
TEST_F(PrefabScene, TemplateMayNameItselfInAField) {
  WritePrefab("P", R"({"components": [{"type": "PsProbe", "spawn": "P", "hp": 4}]})");
  WriteScene("S", R"({"objects": [{"prefab": "P", "name": "Seed"}]})");
  engine_.LoadSceneNow("S");
  GameObject* seed = engine_.Find("Seed");
  ASSERT_NE(seed, nullptr);
  EXPECT_EQ(seed->GetComponent<PsProbe>()->spawn, Prefab::Load("P"));
}

TEST_F(PrefabScene, SceneLoadKeepsSurvivorsAndAFailedLoadKeepsTheOldScene) {
  WriteScene("A",
             R"({"objects": [{"name": "Music", "components": [{"type": "PsProbe", "label": "m"}]},
                             {"name": "Lawn"}]})");
  WriteScene("B", R"({"objects": [{"name": "Stage", "components": [{"type": "PsProbe",
                   "target": "Music", "label": "stage"}]}]})");
  WriteScene("Broken", R"({"objects": [{"name": "Half", "components": [{"type": "PsProbe"}]},
                                  {"name": "Bad", "components": [{"type": "PsProbe", "hp": []}]}]})");
  engine_.LoadSceneNow("A");
  ProbeAt("Music")->Keep();
  // References and not plain pointers, because they turn false once their object is destroyed and
  // can still be asked after the load.
  Ref<GameObject> music(At("Music")), lawn(At("Lawn"));

  // The load is carried out within the Step that follows, unlike LoadSceneNow, which is done when
  // it returns.
  SceneManager::LoadScene("B");
  engine_.Step();
  EXPECT_EQ(engine_.activeScene(), "B");
  EXPECT_TRUE(music);
  EXPECT_FALSE(lawn);
  ASSERT_NE(ProbeAt("Stage"), nullptr);
  EXPECT_EQ(ProbeAt("Stage")->target.get(), music.get());  // a survivor answers scene paths

  size_t objects = engine_.objects().size();
  // Drops the lines from scenes A and B, so that what is found below can come only from the broken
  // load.
  g_awake.clear();
  SceneManager::LoadScene("Broken");
  // The error does not leave Step as an exception: it is logged, and scene B goes on with its
  // objects.
  engine_.Step();
  EXPECT_EQ(engine_.activeScene(), "B");
  EXPECT_EQ(engine_.objects().size(), objects);
  EXPECT_NE(At("Stage"), nullptr);
  EXPECT_EQ(At("Half"), nullptr);
  // `Half` is valid and listed before `Bad`, yet must not wake, since the scene as a whole fails.
  EXPECT_TRUE(g_awake.empty());
  EXPECT_TRUE(Log::Contains("assets/scenes/Broken.scene.json: objects[1] (Bad)"));
}

TEST_F(PrefabScene, AsyncLoadPreparesAheadAndExtraSceneFilesLoadByName) {
  WriteScene("A", R"({"objects": [{"name": "Menu"}]})");
  WritePrefab("Sun", R"({"components": [{"type": "PsProbe", "label": "sun"}]})");
  WriteScene("B", R"({"objects": [{"prefab": "Sun", "position": [1, 1]}]})");
  engine_.LoadSceneNow("A");
  AsyncOperation* op = SceneManager::LoadSceneAsync("B");
  ASSERT_NE(op, nullptr);
  // Set before the first frame runs, so the scene cannot go live before the test looks.
  op->allowSceneActivation = false;
  engine_.Run(3);
  // Progress stops at 0.9 while activation is held back; the rest comes with the activation
  // itself.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_EQ(engine_.activeScene(), "A");
  op->allowSceneActivation = true;
  engine_.Step();
  EXPECT_TRUE(op->isDone);
  // Neither the scene nor the template gives a name, so the object is called after the prefab
  // file.
  EXPECT_NE(ProbeAt("Sun"), nullptr);

  // Lies beside the scenes folder and not in it, so it can be loaded by name only once it has been
  // added.
  std::filesystem::path outside = root_ / "elsewhere.scene.json";
  std::ofstream(outside) << R"({"name": "Custom", "objects": [{"name": "Here"}]})";
  // The scene goes by the "name" written inside the file, not by the file name `elsewhere`.
  EXPECT_EQ(loader_.AddSceneFile(outside), "Custom");
  EXPECT_TRUE(loader_.Exists("Custom"));
  engine_.LoadSceneNow("Custom");
  EXPECT_NE(At("Here"), nullptr);
  std::ofstream(root_ / "Plain.scene.json") << R"({"objects": [{"name": "P"}]})";
  // Without a "name" inside, the file name less `.scene.json` is used.
  EXPECT_EQ(loader_.AddSceneFile(root_ / "Plain.scene.json"), "Plain");
}

// The list can be read in two ways. ReadBuildList throws on a missing or broken file, while
// BuildList gives an empty list and logs the problem.
TEST_F(PrefabScene, BuildListIsOrderedAndReportedWhenBroken) {
  EXPECT_TRUE(loader_.BuildList().empty());
  EXPECT_THROW(loader_.ReadBuildList(), AssetError);
  Write("scenes/build.json", R"(["Loading", "MainScene", "Map"])");
  EXPECT_EQ(loader_.BuildList(), (std::vector<std::string>{"Loading", "MainScene", "Map"}));
  Write("scenes/build.json", R"(["Loading", 3])");
  try {
    loader_.ReadBuildList();
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_STREQ(e.what(),
                 "assets/scenes/build.json: field `[1]`: expected a string, got a whole number");
  }
  EXPECT_TRUE(loader_.BuildList().empty());
  EXPECT_TRUE(Log::Contains("assets/scenes/build.json"));

  // A listed scene that no folder has is the list's fault, at the start and when it is loaded.
  Write("scenes/Loading.scene.json", R"({"objects": []})");
  Write("scenes/build.json", R"(["Loading", "MainScene"])");
  // Entries count from 0: `Loading` is entry 0 and has a file, so the blame falls on entry 1.
  const char* missing =
      "assets/scenes/build.json: entry 1 `MainScene`: no scenes/MainScene.scene.json in any "
      "asset folder";
  for (auto read : {std::function<void()>([&] { loader_.ReadBuildList(); }),
                    std::function<void()>([&] { loader_.Instantiate("MainScene", engine_); })}) {
    try {
      read();
      // ADD_FAILURE goes on to the next reader, where FAIL would end the test here.
      ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
      EXPECT_STREQ(e.what(), missing);
    }
  }
  // Only the shape of the list matters to BuildList; whether the scenes exist is checked by
  // ReadBuildList.
  EXPECT_EQ(loader_.BuildList().size(), 2u);  // the list as such still reads
}

// Unlike a failed scene load, a failed Instantiate leaves its objects in the engine until the
// frame ends, switched off and never woken.
TEST_F(PrefabScene, FailedInstantiateThrowsAndLeavesNothingAwake) {
  WritePrefab("Bad", R"({"name": "Bad", "components": [{"type": "PsProbe"}],
    "children": [{"name": "k", "components": [{"type": "PsProbe", "target": "ghost"}]}]})");
  WriteScene("S", R"({"objects": []})");
  engine_.LoadSceneNow("S");
  // `ghost` is neither in the template nor in the scene, and the path is looked up only while a
  // copy is being built.
  EXPECT_THROW(Instantiate(Prefab::Load("Bad"), {}), AssetError);
  // The root's own probe is valid, but it must not wake when a child fails.
  EXPECT_TRUE(g_awake.empty());
  ASSERT_NE(At("Bad"), nullptr);  // hidden at once, gone at the end of the frame
  EXPECT_FALSE(At("Bad")->activeInHierarchy());
  engine_.Step();
  EXPECT_TRUE(engine_.objects().empty());
  // A null template is not an error: nothing is built and null comes back.
  EXPECT_EQ(Instantiate(nullptr, {}), nullptr);
}

// Shapes that a hostile or broken file can take: each fails with one line naming the file,
// quickly, and leaves no object behind.
TEST_F(PrefabScene, HostileShapesFailWithOneLine) {
  // Repeats `open`, then puts `inner`, then repeats `close`: "[" and "]" with 3 levels and no
  // inner text give [[[]]].
  auto nest = [](const std::string& open, const std::string& close, int levels,
                 const std::string& inner) {
    std::string out;
    for (int i = 0; i < levels; ++i) out += open;
    out += inner;
    for (int i = 0; i < levels; ++i) out += close;
    return out;
  };
  struct Case {
    const char* what;
    // Run just before the load and not when the table is built, because the cases all write the
    // same scene file `S`.
    std::function<void()> write;
    std::string message;  // the whole line, or a prefix ending in "…"
  };
  const std::string abs = (root_ / "prefabs" / "Leaf").string();
  const Case cases[] = {
      {"children nested 10000 deep",
       [&] {
         // The outer object and array use 2 levels and 13 columns, and each step adds 2 levels in
         // 14 columns. After 63 steps the depth is 128, so the brace that opens the next one, at
         // 13 + 63 × 14 + 1 = 896, is one too many.
         WriteScene("S", "{\"objects\": [" +
                             nest("{\"children\": [", "]}", 10000, "{\"name\": \"end\"}") + "]}");
       },
       "assets/scenes/S.scene.json: line 1, column 896: nested more than 128 levels deep"},
      {"a field of 100000 nested arrays in a template",
       [&] {
         // Three levels are open before the value starts at column 46, so 125 more brackets fit
         // and the one at column 171 is refused.
         WritePrefab("P", "{\"components\": [{\"type\": \"PsProbe\", \"label\": " +
                              nest("[", "]", 100000, "") + "}]}");
         WriteScene("S", R"({"objects": [{"prefab": "P"}]})");
       },
       "assets/prefabs/P.prefab.json: line 1, column 171: nested more than 128 levels deep"},
      {"a chain of 3000 templates",
       [&] {
         // `C0` to `C31` make up the 32 templates allowed, so `C32` is the one named and the rest
         // of the chain does not matter.
         for (int i = 0; i < 3000; ++i) {
           WritePrefab("C" + std::to_string(i),
                       "{\"children\": [{\"prefab\": \"C" + std::to_string(i + 1) + "\"}]}");
         }
         WritePrefab("C3000", "{}");
         WriteScene("S", R"({"objects": [{"prefab": "C0"}]})");
       },
       "assets/prefabs/C32.prefab.json: templates nested more than 32 deep, from `C0`"},
      {"13 templates of 4 copies of the next",
       [&] {
         // Only 13 templates deep, so the depth limit does not stop it, but the last level alone
         // would hold 4 to the power of 12, or 16777216 objects. The limit on objects in one build
         // ends it early.
         for (int i = 0; i < 12; ++i) {
           std::string next = "{\"prefab\": \"F" + std::to_string(i + 1) + "\"}";
           WritePrefab("F" + std::to_string(i),
                       "{\"children\": [" + next + ", " + next + ", " + next + ", " + next + "]}");
         }
         WritePrefab("F12", "{}");
         WriteScene("S", R"({"objects": [{"prefab": "F0"}]})");
       },
       "assets/prefabs/F12.prefab.json: more than 50000 objects in one build (templates that "
       "hold many copies of each other?)"},
      {"a number beyond a double",
       [&] {
         // -1e400 is well-formed JSON but beyond a double's range; column 58 is where the number
         // starts.
         WriteScene("S",
                    "{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"type\": "
                    "\"PsProbe\", \"hp\": -1e400}]}]}");
       },
       "assets/scenes/S.scene.json: line 2, column 58: a number too large to read"},
      {"an absolute template name",
       [&] {
         // The file does exist at that absolute path, so the name is refused for its form and not
         // because nothing is there.
         WritePrefab("Leaf", "{}");
         WriteScene("S", "{\"objects\": [{\"prefab\": \"" + abs + "\"}]}");
       },
       "assets/scenes/S.scene.json: objects[0] (" + abs + "): prefab `" + abs + "` not found"},
  };
  // The cases share one engine and one asset generation. Their templates have different names,
  // because a name used twice could be answered from the cache instead of the new file.
  for (const Case& c : cases) {
    c.write();
    try {
      engine_.LoadSceneNow("S");
      ADD_FAILURE() << "no error for " << c.what;
    } catch (const AssetError& e) {
      std::string got = e.what(), want = c.message;
      EXPECT_EQ(got.find('\n'), std::string::npos) << c.what;
      if (want.ends_with("…")) {
        want.resize(want.size() - 3);
        EXPECT_EQ(got.substr(0, want.size()), want) << c.what;
      } else {
        EXPECT_EQ(got, want) << c.what;
      }
    }
    EXPECT_TRUE(engine_.objects().empty()) << c.what;
  }
}

}  // namespace
}  // namespace lg
