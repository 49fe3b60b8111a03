/*
 * Starts the real game binary as a separate process and judges it from outside, by its exit
 * status, its stderr and the files it leaves behind. Each test has a temporary folder with a
 * one-scene asset tree, adds its own scripts, scenes or stores to it, runs the program to its end
 * and then reads the results back. Run and Dump share that folder through fixed names: a test that
 * calls Dump must first have passed dump.json to --dump. A table of command lines covers the
 * refusals, with the exact reason expected for each.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/read_all.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

using lg::testing::ReadAll;

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so each
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Camera, a music source, a button that stops it, and a turned, scaled box with a child.
constexpr const char* kScene = R"({"name": "Yard", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}]},
  {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "beep", "loop": true,
                                      "music": true}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "btn", "components": [{"type": "RectTransform"},
      {"type": "Button", "onClick": [{"object": "Speaker", "component": "AudioSource",
                                      "method": "Stop"}]}]}]},
  {"name": "Box", "tag": "Plant", "position": [1, 2], "rotation": [0, 0, 90], "scale": [2, 2],
   "components": [{"type": "SpriteRenderer", "sortingOrder": 3}],
   "children": [{"name": "kid", "position": [1, 0], "active": false}]}
]})";

class Runner : public ::testing::Test {
 protected:
  struct Result {
    int status = -1;
    std::string err;
    // Trailing newlines go first, otherwise the text after the last newline would be empty:
    // "a\nb\n" gives "b". Text without a newline comes back whole.
    std::string lastLine() const {
      std::string s = err;
      while (!s.empty() && s.back() == '\n') s.pop_back();
      size_t nl = s.rfind('\n');
      return nl == std::string::npos ? s : s.substr(nl + 1);
    }
  };

  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/lg-runner-XXXXXX";
    dir_ = mkdtemp(pattern);
    assets_ = dir_ / "assets";
    fs::create_directories(assets_ / "scenes");
    Put("assets/scenes/Yard.scene.json", kScene);
    // Yard is the only scene listed, and runs without --scene are expected to load it.
    Put("assets/scenes/build.json", R"(["Yard"])");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes text to a path relative to the test folder, making parent folders as needed. Binary
  // mode keeps bytes such as \xff as they are, and the temporary stream closes at the end of the
  // statement, so the file is complete before the program starts.
  void Put(const std::string& rel, const std::string& text) {
    fs::create_directories((dir_ / rel).parent_path());
    std::ofstream(dir_ / rel, std::ios::binary) << text;
  }
  fs::path At(const std::string& rel) const { return dir_ / rel; }

  // Blocks until the program ends. Extra arguments follow the default --assets, so a case can pass
  // its own --assets after it. Each run overwrites stderr.txt, which is why the text is copied
  // into the Result.
  Result Run(const std::vector<std::string>& args, bool withAssets = true) {
    std::string cmd = Quote(LAWNGUARD_BINARY) + " --headless";
    if (withAssets) cmd += " --assets " + Quote(assets_.string());
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " >/dev/null 2>" + Quote(At("stderr.txt").string());
    int rc = std::system(cmd.c_str());
    Result r;
    // std::system returns a wait status, not an exit code. A shell that did not exit normally
    // gives -1, which no expected status equals.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.err = ReadAll(At("stderr.txt"));
    return r;
  }

  // json::parse throws on text that is not complete JSON, so tests assert the exit status first,
  // with stderr as the message.
  json Dump() { return json::parse(ReadAll(At("dump.json"))); }

  // Finds the first object of that name, or nullptr. The result points into the snapshot, so the
  // snapshot must be a variable that outlives it, not a temporary from Dump().
  static const json* Object(const json& snapshot, const std::string& name) {
    for (const auto& o : snapshot["objects"]) {
      if (o["name"] == name) return &o;
    }
    return nullptr;
  }

  fs::path dir_, assets_;
};

// One run that fills every section of the dump. The script starts the music at 0.1 s and presses
// the button at 0.2 s, whose onClick stops it; its comment line and trailing comment must be
// skipped.
TEST_F(Runner, DumpHoldsClockModelStoreObjectsLogAndAudio) {
  Put("in.txt",
      "# the player\n"
      "0.1 host-message Speaker Play\n"
      "0.2 press-ui Canvas/btn   # stops the music\n"
      "0.2 key M\n"
      "0.25 press 1 2\n");
  Put("store.json", R"({"Level": 4})");
  Result r = Run({"--frames", "30", "--input", At("in.txt").string(), "--store",
                  At("store.json").string(), "--dump", At("dump.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json d = Dump();

  // The full list of top-level keys is compared, so an added key fails the test just as a missing
  // one does.
  std::vector<std::string> keys;
  for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"audio", "frame", "log", "model", "objects", "scene",
                                            "store", "time", "timeScale", "unscaledTime"}));
  EXPECT_EQ(d["frame"], 30);
  // 30 frames of the default 1/60 s step make 0.5 s.
  EXPECT_NEAR(d["time"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(d["scene"], "Yard");
  EXPECT_EQ(d["timeScale"], 1.0);
  EXPECT_EQ(d["store"], json({{"Level", 4}}));
  EXPECT_TRUE(d["log"].is_array());

  const json& model = d["model"];
  EXPECT_TRUE(model["sun"].is_number_integer());
  EXPECT_TRUE(model["inDay"].is_boolean());
  // The lawn is 5 rows of 9 cells. Nothing is planted in this scene, so each cell is null, and the
  // per-row lists below are empty.
  ASSERT_EQ(model["map"].size(), 5u);
  for (const auto& row : model["map"]) {
    ASSERT_EQ(row.size(), 9u);
    for (const auto& cell : row) EXPECT_TRUE(cell.is_null());
  }
  EXPECT_EQ(model["zombieList"], json::parse("[[],[],[],[],[]]"));
  EXPECT_EQ(model["bulletList"], json::parse("[[],[],[],[],[]]"));

  const json* box = Object(d, "Box");
  const json* kid = Object(d, "kid");
  ASSERT_TRUE(box && kid);
  EXPECT_EQ((*box)["tag"], "Plant");
  // An object at the top of the scene has a null parent; a child names its parent by id, as kid
  // does below.
  EXPECT_EQ((*box)["parent"], nullptr);
  EXPECT_EQ((*box)["rotation"], json::parse("[0, 0, 90]"));
  // The scene gives only two numbers for the scale; z is filled with 1, not 0.
  EXPECT_EQ((*box)["scale"], json::parse("[2, 2, 1]"));
  const json& renderer = (*box)["components"][0];
  EXPECT_EQ(renderer["type"], "SpriteRenderer");
  EXPECT_EQ(renderer["enabled"], true);
  EXPECT_EQ(renderer["sortingOrder"], 3);
  EXPECT_EQ((*kid)["parent"], (*box)["id"]);
  EXPECT_EQ((*kid)["active"], false);
  // World position: (1, 0) scaled by 2, turned by 90°, moved to (1, 2).
  EXPECT_NEAR((*kid)["position"][0].get<double>(), 1, 1e-5);
  EXPECT_NEAR((*kid)["position"][1].get<double>(), 4, 1e-5);
  const json* speaker = Object(d, "Speaker");
  ASSERT_TRUE(speaker);
  EXPECT_EQ((*speaker)["components"][0]["clip"], "beep");

  const json& audio = d["audio"];
  // The audio section is a history of the run and not its final state: the play is still listed
  // after the stop. Exactly two entries also shows that the looped clip is not logged again.
  ASSERT_EQ(audio.size(), 2u) << audio.dump();
  EXPECT_EQ(audio[0]["action"], "play");
  EXPECT_EQ(audio[0]["clip"], "beep");
  EXPECT_EQ(audio[0]["loop"], true);
  EXPECT_EQ(audio[0]["kind"], "music");
  EXPECT_NEAR(audio[0]["time"].get<double>(), 0.1, 1e-6);
  EXPECT_EQ(audio[1]["action"], "stop");
  EXPECT_NEAR(audio[1]["time"].get<double>(), 0.2, 1e-6);
}

TEST_F(Runner, DumpAtSeveralTimesWritesOneDocumentWithADumpsArray) {
  // The times are out of order on purpose: the dumps must come back sorted by time, and the one
  // past the end at 0.4 s is left out without an error.
  Result r = Run({"--dump", At("dump.json").string(), "--dump-at", "0.5", "--dump-at", "0",
                  "--dump-at", "0.25", "--until", "0.4"});
  ASSERT_EQ(r.status, 0) << r.err;
  json d = Dump();
  ASSERT_TRUE(d["dumps"].is_array());
  ASSERT_EQ(d["dumps"].size(), 2u);      // 0.5 lies beyond the run
  EXPECT_EQ(d["dumps"][0]["frame"], 0);  // the scene as loaded
  // 0.25 s at 1/60 s a step is frame 15.
  EXPECT_EQ(d["dumps"][1]["frame"], 15);
  EXPECT_EQ(d["dumps"][1]["scene"], "Yard");
}

// A scene can be named by a file path outside the assets folder, while --assets still points at
// the usual tree.
TEST_F(Runner, SceneByFileOutsideTheAssetsAndDefaultLength) {
  Put("elsewhere/Lab.scene.json", R"({"name": "Lab", "objects": [{"name": "Bench"}]})");
  Result r =
      Run({"--scene", At("elsewhere/Lab.scene.json").string(), "--dump", At("dump.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json d = Dump();
  EXPECT_EQ(d["scene"], "Lab");
  EXPECT_EQ(d["frame"], 1);  // nothing asks for more
  EXPECT_NE(Object(d, "Bench"), nullptr);
}

// One command line and its expected end. PrintTo is found by GoogleTest through the argument type,
// so a failure shows the case's name instead of its raw bytes.
struct ExitCase {
  friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.what; }
  const char* what;
  std::vector<std::string> args;  // "@" is replaced by the test folder
  int status;
  const char* lastLine;  // of stderr; "…" ends a prefix; nullptr: not checked
};

// Joins the fixture's folder and helpers to the table, so each row runs as a test of its own in a
// fresh folder.
class RunnerExit : public Runner, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(RunnerExit, StatusAndOneLineReason) {
  const ExitCase& c = GetParam();
  Put("assets/scenes/Bad.scene.json", R"({"objects": [{"name": "A", "components": [
    {"type": "SpriteRenderer", "sortingOrder": "top"}]}]})");
  Put("bad-input.txt", "0 key M\n1.5 jump 3\n");
  Put("bad-key.txt", "0 key Hyper\n");
  Put("bad-time.txt", "soon press 1 2\n");
  Put("bad-args.txt", "0 press 1\n");
  // The bytes 0xFF and 0xFE can never occur in valid UTF-8.
  Put("bad-utf8.txt", "0 key M\n1 press-ui Canvas/\xff\xfe\n");
  Put("late.txt", "0 key M\n1e30 key M\n");
  for (const char* huge : {"huge.txt", "huge.json"}) {
    // One byte of content, then stretched to 2^30 bytes, the "1 GB" in the expected reasons.
    Put(huge, "{");
    fs::resize_file(At(huge), std::uintmax_t{1} << 30);  // sparse: takes no disk
  }
  // Targets that exist but are not regular files. Opening a pipe with nobody at the other end
  // blocks, so a program that opened it before checking its type would hang here instead of
  // failing.
  fs::create_directories(At("a-folder"));
  ::mkfifo(At("a-pipe").c_str(), 0644);
  std::vector<std::string> args;
  for (std::string a : c.args) {
    // Only a leading @ is replaced in an argument: @none.txt becomes none.txt inside the test
    // folder. front() needs a character, so no argument in the table may be empty.
    if (a.front() == '@') a = (dir_ / a.substr(1)).string();
    args.push_back(a);
  }
  Result r = Run(args);
  EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
  // Rows without a reason check the status alone, so their stderr may hold other lines.
  if (!c.lastLine) return;
  // The reason is the only line: nothing said twice, nothing before it.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << "\n" << r.err;
  std::string want = c.lastLine, got = r.lastLine();
  // Here @ may stand anywhere and becomes the folder with a slash, so "@bad-key.txt:1" reads as
  // the full path and line. The loop ends because the folder's own path contains no @.
  for (size_t at; (at = want.find('@')) != std::string::npos;) {
    want.replace(at, 1, dir_.string() + "/");
  }
  // The ellipsis is three bytes in UTF-8. It is cut from the expected text and the actual line is
  // shortened to the same length, which leaves a comparison of prefixes.
  if (want.size() >= 3 && want.compare(want.size() - 3, 3, "…") == 0) {
    want.resize(want.size() - 3);
    got = got.substr(0, want.size());
  }
  EXPECT_EQ(got, want) << c.what;
}

// In these rows, status 2 goes with a refused option value or a file given for input, store, dump
// or screenshot, and 1 with a scene that is not found or does not load. Limits are tried close to
// the edge where possible: 8193 pixels is refused and 8192 runs, and 86401 s is one second past
// the day. A billion steps of 1/60 s would be about 16.7 million seconds.
const ExitCase kExits[] = {
    {"completed", {"--frames", "2"}, 0, nullptr},
    {"unknown option",
     {"--frobnicate"},
     2,
     "lawnguard: unknown option `--frobnicate` (see --help)"},
    {"bad number",
     {"--frames", "ten"},
     2,
     "lawnguard: --frames: expected a whole number >= 0, got `ten` (see --help)"},
    {"both lengths",
     {"--frames", "1", "--until", "2"},
     2,
     "lawnguard: --frames and --until exclude each other (see --help)"},
    {"bad size",
     {"--size", "wide"},
     2,
     "lawnguard: --size: expected WIDTHxHEIGHT in pixels, got `wide` (see --help)"},
    {"missing assets folder",
     {"--assets", "@nowhere"},
     2,
     "lawnguard: --assets: no folder `@nowhere`"},
    {"unknown scene", {"--scene", "Nope"}, 1, "lawnguard: scene `Nope` not found"},
    {"bad scene file",
     {"--scene", "Bad"},
     1,
     "lawnguard: assets/scenes/Bad.scene.json: objects[0] (A).components[0] (SpriteRenderer): "
     "field `sortingOrder`: expected a number, got a string"},
    {"bad action",
     {"--input", "@bad-input.txt"},
     2,
     "lawnguard: @bad-input.txt:2: unknown action `jump`"},
    {"bad key",
     {"--input", "@bad-key.txt"},
     2,
     "lawnguard: @bad-key.txt:1: key: unknown key name `Hyper`"},
    {"bad time",
     {"--input", "@bad-time.txt"},
     2,
     "lawnguard: @bad-time.txt:1: expected a time in seconds >= 0, got `soon`"},
    {"missing argument",
     {"--input", "@bad-args.txt"},
     2,
     "lawnguard: @bad-args.txt:1: press: expected press X Y"},
    {"missing script", {"--input", "@none.txt"}, 2, "lawnguard: @none.txt: cannot be read"},
    {"script is a folder",
     {"--input", "@assets"},
     2,
     "lawnguard: @assets: not a file (a folder, device or pipe is no input script)"},
    {"script not UTF-8",
     {"--input", "@bad-utf8.txt"},
     2,
     "lawnguard: @bad-utf8.txt:2: not valid UTF-8 text"},
    {"store is a folder",
     {"--store", "@a-folder", "--frames", "1"},
     2,
     "lawnguard: --store @a-folder: is a folder, not a file; left alone"},
    {"store is a pipe",
     {"--store", "@a-pipe", "--frames", "1"},
     2,
     "lawnguard: --store @a-pipe: is a pipe, not a file; left alone"},
    {"dump is a device",
     {"--dump", "/dev/null", "--frames", "1"},
     2,
     "lawnguard: --dump /dev/null: is a device, not a file; left alone"},
    {"screenshot is a folder",
     {"--screenshot", "@a-folder", "--frames", "1"},
     2,
     "lawnguard: --screenshot @a-folder: is a folder, not a file; left alone"},
    {"step as a fraction", {"--dt", "1/60", "--frames", "2"}, 0, nullptr},
    // Times and sizes no run can reach.
    {"a billion steps",
     {"--frames", "1000000000"},
     2,
     "lawnguard: --frames: 1000000000 steps of 0.0166667 s is past a simulated day (86400 s) "
     "(see --help)"},
    {"until the end of time",
     {"--until", "1e308"},
     2,
     "lawnguard: --until: 1e308 s is past a simulated day (86400 s) (see --help)"},
    {"a dump after a day",
     {"--dump", "@d.json", "--dump-at", "1e308"},
     2,
     "lawnguard: --dump-at: 1e308 s is past a simulated day (86400 s) (see --help)"},
    {"a screenshot after a day",
     {"--screenshot", "@s.png", "--screenshot-at", "86401"},
     2,
     "lawnguard: --screenshot-at: 86401 s is past a simulated day (86400 s) (see --help)"},
    {"a script line after a day",
     {"--input", "@late.txt"},
     2,
     "lawnguard: @late.txt:2: time 1e30 s is past a simulated day (86400 s)"},
    {"a screen larger than any",
     {"--size", "16384x16384"},
     2,
     "lawnguard: --size: 16384x16384 is larger than 8192 pixels on a side (see --help)"},
    {"a screen one pixel too tall",
     {"--size", "1280x8193"},
     2,
     "lawnguard: --size: 1280x8193 is larger than 8192 pixels on a side (see --help)"},
    {"the largest screen", {"--size", "8192x16", "--frames", "1"}, 0, nullptr},
    // Files too large to be what they claim, refused before a byte is read.
    {"a huge input script",
     {"--input", "@huge.txt"},
     2,
     "lawnguard: @huge.txt: is 1 GB, over the 4 MB limit for an input script"},
    {"a huge save",
     {"--store", "@huge.json", "--frames", "1"},
     2,
     "lawnguard: --store @huge.json: is 1 GB, over the 1 MB limit for a save; left alone"},
    {"vanishing step",
     {"--dt", "1e-40", "--until", "1"},
     2,
     "lawnguard: --dt: expected a step of 0.0001 to 1 seconds such as 0.02 or 1/60, got `1e-40` "
     "(see --help)"},
    {"step over zero",
     {"--dt", "1/0"},
     2,
     "lawnguard: --dt: expected a step of 0.0001 to 1 seconds such as 0.02 or 1/60, got `1/0` "
     "(see --help)"},
};
// GoogleTest allows only letters, digits and underscores in these names and needs them to be
// unique. "bad number" becomes bad_number, so two rows must not differ only in punctuation or
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, RunnerExit, ::testing::ValuesIn(kExits), [](const auto& info) {
  std::string n = info.param.what;
  for (char& ch : n) {
    // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

// The scene is cut off in mid-JSON, so loading it fails. A store that did not exist must not
// appear, not even its folder.
TEST_F(Runner, ABadSceneWritesNothingToTheStore) {
  Put("assets/scenes/Bad.scene.json", "{\"objects\": [");
  Result r = Run({"--scene", "Bad", "--store", At("save/store.json").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(At("save")));

  // Now the store exists but is broken JSON too. It must keep its bytes, and no .damaged file may
  // appear beside it, since the run ends on the scene.
  Put("damaged.json", "{\"Level\": ");
  r = Run({"--scene", "Bad", "--store", At("damaged.json").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(ReadAll(At("damaged.json")), "{\"Level\": ");
  EXPECT_FALSE(fs::exists(At("damaged.json.damaged")));
}

TEST_F(Runner, DumpThroughASymlinkAndTextThatIsNotUtf8) {
  // A scene file whose name is not UTF-8 names the scene in the dump: written as U+FFFD.
  Put("odd\xff.scene.json", R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
                                             "components": [{"type": "Camera"}]}]})");
  Put("real.json", "old");
  // The dump is requested through the link. The link must survive and the text must land in
  // real.json: Dump() reads through the link, and the leftover "old" would not parse.
  fs::create_symlink(At("real.json"), At("dump.json"));
  Result r = Run({"--scene", At("odd\xff.scene.json").string(), "--frames", "1", "--dump",
                  At("dump.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(At("dump.json")));
  // The scene has no name field, so its name comes from the file. The single bad byte becomes one
  // U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(Dump()["scene"], "odd\xef\xbf\xbd");
  // The link and its target both lie in this folder, so a temporary file left beside either would
  // be found.
  for (const auto& e : fs::directory_iterator(dir_)) {
    EXPECT_FALSE(e.path().string().ends_with(".tmp")) << e.path();
  }
}

TEST_F(Runner, AStoreWriteThatFailsEndsTheRunWithOneLine) {
  // A button that releases stage 5 writes the store; the store's folder is a file.
  Put("assets/scenes/Saver.scene.json", R"({"objects": [
    {"name": "Settings", "components": [{"type": "ButtonSettings", "releasedLevel": 5,
                                         "nextLevel": "Saver"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "next", "components": [{"type": "RectTransform"}, {"type": "Button",
        "onClick": [{"object": "Settings", "component": "ButtonSettings",
                     "method": "ButtonNextLevel"}]}]}]}]})");
  Put("press.txt", "0.1 press-ui Canvas/next\n");
  Put("blocker", "a file where the store's folder should be");
  // A path below a regular file: neither the folder nor the store can be made, and the system
  // reports "Not a directory".
  const std::string store = At("blocker/store.json").string();
  // The press at 0.1 s falls well inside the 0.5 s run, so the failed write happens while the game
  // is running and must still turn into status 1.
  Result r = Run({"--scene", "Saver", "--input", At("press.txt").string(), "--until", "0.5",
                  "--store", store});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.lastLine(), "lawnguard: store " + store + ": cannot write: Not a directory");

  fs::remove(At("blocker"));  // the same run with a folder that can be made saves
  r = Run({"--scene", "Saver", "--input", At("press.txt").string(), "--until", "0.5", "--store",
           store});
  EXPECT_EQ(r.status, 0) << r.err;
  // The stored level is the button's releasedLevel, which shows that the press, the new folder and
  // the write all worked.
  EXPECT_EQ(json::parse(ReadAll(store))["Level"], 5);
}

TEST_F(Runner, HelpListsEveryOptionOnItsOwnLine) {
  // Run is not used because it sends stdout, where the help text goes, to /dev/null.
  std::string cmd = Quote(LAWNGUARD_BINARY) + " --help >" + Quote(At("help.txt").string());
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string help = ReadAll(At("help.txt"));
  for (const char* option :
       {"--headless", "--assets DIR", "--scene NAME|FILE", "--seed N", "--dt SECONDS", "--frames N",
        "--until SECONDS", "--input FILE", "--store FILE", "--host-sim", "--dump FILE",
        "--dump-at SECONDS", "--screenshot FILE.png", "--screenshot-at SECONDS", "--size WxH",
        "--trace FILE", "--help, -h"}) {
    // The newline and two spaces tie the option to the start of its own line, so a mention inside
    // another description does not count. The space after it stops a longer argument name from
    // matching.
    EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
}

TEST_F(Runner, HeadlessWithoutStoreKeepsEverythingInMemory) {
  Result r = Run({"--frames", "1", "--dump", At("dump.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // Without --store the dump still has a store section, and it is an empty object, not null: no
  // earlier save was picked up.
  EXPECT_EQ(Dump()["store"], json::object());
}

}  // namespace
