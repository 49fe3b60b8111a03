/*
 * Turns script text into a time-ordered list of actions and plays it into the engine. Parsing
 * stops at the first bad line with a ScriptError, so a run never starts on half a script. In play,
 * BeforeStep must come ahead of the engine step: it injects pointer and key events at once, and
 * queues object presses, messages and focus or pause changes as pointers in inFrame_. OnPhase then
 * works off that queue in the step's input phase and empties it.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>

#include "app/runner.h"
#include "platform/core/log.h"
#include "platform/core/parse_number.h"
#include "platform/drawing/camera.h"
#include "platform/loading/asset_database.h"
#include "platform/loading/scene_loader.h"
#include "platform/ui/ui.h"

namespace app {

using namespace lg;

namespace {

constexpr double kTimeSlack = 1e-5;  // as the engine's waits: 60 steps of 1/60 reach 1 second

// One row per action word. The args text doubles as the usage hint in errors, so it has to agree
// with the argument checks in ParseInputScript.
struct Action {
  const char* name;
  ScriptAction::Kind kind;
  const char* args;  // for messages
};
constexpr Action kActions[] = {
    {"press", ScriptAction::Kind::Press, "X Y"},
    {"rpress", ScriptAction::Kind::RightPress, "X Y"},
    {"move", ScriptAction::Kind::Move, "X Y"},
    {"press-screen", ScriptAction::Kind::PressScreen, "PX PY"},
    {"press-ui", ScriptAction::Kind::PressUi, "PATH"},
    {"key", ScriptAction::Kind::Key, "NAME"},
    {"host-message", ScriptAction::Kind::HostMessage, "OBJECT METHOD [ARG]"},
    {"focus-lost", ScriptAction::Kind::FocusLost, ""},
    {"focus-gained", ScriptAction::Kind::FocusGained, ""},
    {"background", ScriptAction::Kind::Background, ""},
    {"foreground", ScriptAction::Kind::Foreground, ""},
};

bool ToNumber(const std::string& s, float& out) { return lg::ParseNumber(s, out); }

// Names and paths end up in logs and dumps, which must stay valid UTF-8.
bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n = 0;  // continuation bytes
    uint32_t cp = 0;
    // The lead byte gives the length and its low bits start the code point. C0 and C1 fall through
    // to the rejection, since they could only begin overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1, cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2, cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3, cp = c & 0x07u;
    } else {
      return false;
    }
    // The lead byte and its n followers must all fit; with i below the size, the subtraction
    // cannot wrap.
    if (s.size() - i <= n) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0u) != 0x80u) return false;
      // Each follower adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
      cp = (cp << 6) | (d & 0x3Fu);
    }
    if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (n == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
      return false;  // overlong, a surrogate, or beyond Unicode
    }
    i += n + 1;
  }
  return true;
}

}  // namespace

std::vector<ScriptAction> ParseInputScript(std::string_view text, const std::string& file) {
  std::vector<ScriptAction> out;
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Throws, so the code after a failed check can rely on what was checked. It reads lineNo by
    // reference and names the current line.
    auto fail = [&](const std::string& problem) {
      throw ScriptError(file + ":" + std::to_string(lineNo) + ": " + problem);
    };
    // Cut before the UTF-8 check, so a comment may hold bytes in another encoding. The cut is made
    // at the first `#` even inside a word, so no argument can contain one.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    if (!IsUtf8(raw)) fail("not valid UTF-8 text");
    std::istringstream words(raw);
    std::string timeWord, name;
    if (!(words >> timeWord)) continue;  // blank or comment
    float time = 0;
    if (!ToNumber(timeWord, time) || time < 0) {
      fail("expected a time in seconds >= 0, got `" + timeWord + "`");
    }
    if (time > kMaxRunSeconds) {
      fail("time " + timeWord + " s is past a simulated day (" +
           std::to_string(static_cast<int>(kMaxRunSeconds)) + " s)");
    }
    if (!(words >> name)) fail("missing action after the time");
    const Action* action = nullptr;
    for (const auto& a : kActions) {
      if (name == a.name) action = &a;
    }
    if (!action) fail("unknown action `" + name + "`");
    std::vector<std::string> args;
    // Arguments are split at whitespace and there is no quoting, so a path or object name cannot
    // contain a space.
    for (std::string w; words >> w;) args.push_back(w);

    ScriptAction act;
    act.time = time;
    act.kind = action->kind;
    act.line = lineNo;
    // Leaves through fail's exception, which is what keeps the args[0] and args[1] reads below
    // within bounds.
    auto usage = [&] { fail(name + ": expected " + name + " " + action->args); };
    switch (act.kind) {
      case ScriptAction::Kind::Press:
      case ScriptAction::Kind::RightPress:
      case ScriptAction::Kind::Move:
      case ScriptAction::Kind::PressScreen:
        if (args.size() != 2) usage();
        if (!ToNumber(args[0], act.x) || !ToNumber(args[1], act.y)) {
          fail(name + ": expected two numbers, got `" + args[0] + " " + args[1] + "`");
        }
        break;
      case ScriptAction::Kind::PressUi:
        if (args.size() != 1) usage();
        act.path = args[0];
        break;
      case ScriptAction::Kind::Key:
        if (args.size() != 1) usage();
        act.key = KeyFromName(args[0]);
        if (act.key == KeyCode::None) fail("key: unknown key name `" + args[0] + "`");
        break;
      case ScriptAction::Kind::FocusLost:
      case ScriptAction::Kind::FocusGained:
      case ScriptAction::Kind::Background:
      case ScriptAction::Kind::Foreground:
        if (!args.empty()) fail(name + ": takes no arguments");
        break;
      case ScriptAction::Kind::HostMessage: {
        if (args.size() < 2) usage();
        act.path = args[0];
        act.method = args[1];
        // The words from the third on are joined by single spaces: `Obj Say a   b` sends "a b".
        // With no third word arg stays empty, and OnPhase sends the message without an argument.
        for (size_t i = 2; i < args.size(); ++i) act.arg += (i > 2 ? " " : "") + args[i];
        break;
      }
    }
    out.push_back(std::move(act));
  }
  // BeforeStep walks the list with one index and stops at the first action not yet due, so an
  // earlier time placed later in the file would otherwise be held back.
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
  return out;
}

std::vector<ScriptAction> LoadInputScript(const std::string& file) {
  std::error_code ec;
  // Only something that exists and is not a regular file is refused here; a missing file goes on
  // to ReadWhole, whose reason ends up in the error. The error_code overloads keep the file system
  // queries from throwing.
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
    throw ScriptError(file + ": not a file (a folder, device or pipe is no input script)");
  }
  std::string why;
  auto text = AssetDatabase::ReadWhole(file, kScriptLimit, why);
  if (!text) throw ScriptError(file + ": " + why);
  return ParseInputScript(*text, file);
}

// ---- playing ------------------------------------------------------------------------------

void ScriptPlayer::BeforeStep(double frameTime) {
  auto& input = Input::Get();
  // Last step's keys are released before new actions are played, so the same key scripted for two
  // successive steps gives down, up, down and not two downs in a row.
  for (KeyCode k : keysUp_) input.Inject({InputEvent::Type::KeyUp, 0, 0, 0, k});
  keysUp_.clear();
  // With steps of 0.02 s, an action at 0.03 plays before the step that reaches 0.04. Several due
  // actions all play before the same step, in list order.
  while (next_ < actions_.size() && actions_[next_].time <= frameTime + kTimeSlack) {
    Perform(actions_[next_++]);
  }
}

void ScriptPlayer::Act(ScriptAction a) {
  // Perform may keep a pointer to the action until OnPhase, so it is given the stored copy and not
  // the parameter. A deque leaves its elements in place when more are appended; a vector could
  // move them.
  acted_.push_back(std::move(a));
  Perform(acted_.back());
}

void ScriptPlayer::Perform(const ScriptAction& a) {
  using Kind = ScriptAction::Kind;
  auto& input = Input::Get();
  auto pointer = [&](InputEvent::Type type, Vec3 screen, int button) {
    InputEvent e;
    e.type = type;
    e.x = screen.x;
    e.y = screen.y;
    e.button = button;
    input.Inject(e);
  };
  Vec3 screen{a.x, a.y, 0};
  // World points are converted when the action is played, so they follow the camera as it is then.
  // Without a main camera the action is logged and dropped, not retried. PressScreen skips this,
  // as its numbers are pixels already.
  if (a.kind == Kind::Press || a.kind == Kind::RightPress || a.kind == Kind::Move) {
    Camera* cam = Camera::main();
    if (!cam) {
      Log::Write("input script line " + std::to_string(a.line) + ": no main camera");
      return;
    }
    screen = cam->WorldToScreenPoint({a.x, a.y, 0});
  }
  switch (a.kind) {
    case Kind::Move:
      pointer(InputEvent::Type::PointerMove, screen, 0);
      break;
    case Kind::Press:
    case Kind::RightPress:
    case Kind::PressScreen: {
      int button = a.kind == Kind::RightPress ? 1 : 0;
      // The move comes first so that the pointer is at the target before the button goes down. All
      // three events are injected ahead of the same step.
      pointer(InputEvent::Type::PointerMove, screen, button);
      pointer(InputEvent::Type::PointerDown, screen, button);
      pointer(InputEvent::Type::PointerUp, screen, button);
      break;
    }
    case Kind::Key:
      input.Inject({InputEvent::Type::KeyDown, 0, 0, 0, a.key});
      keysUp_.push_back(a.key);
      break;
    case Kind::PressUi:
    case Kind::HostMessage:
    case Kind::FocusLost:
    case Kind::FocusGained:
    case Kind::Background:
    case Kind::Foreground:
      // Holds an address, not a copy: it points into actions_, which is not changed after
      // construction, or into acted_, which OnPhase clears only after the queue.
      inFrame_.push_back(&a);
      break;
  }
}

void ScriptPlayer::OnPhase(Phase phase) {
  if (phase != Phase::Input) return;
  for (const ScriptAction* a : inFrame_) {
    const std::string where = "input script line " + std::to_string(a->line) + ": ";
    if (a->kind == ScriptAction::Kind::FocusLost || a->kind == ScriptAction::Kind::FocusGained) {
      SendToAll(Engine::Current(), "OnApplicationFocus",
                a->kind == ScriptAction::Kind::FocusGained);
    } else if (a->kind == ScriptAction::Kind::Background ||
               a->kind == ScriptAction::Kind::Foreground) {
      // The flag means paused, so it is true for background, the reverse of the focus message,
      // where true means regained.
      SendToAll(Engine::Current(), "OnApplicationPause", a->kind == ScriptAction::Kind::Background);
    } else if (a->kind == ScriptAction::Kind::HostMessage) {
      GameObject* go = GameObject::Find(a->path);
      if (!go) {
        Log::Write(where + "host-message: no object named " + a->path);
        continue;
      }
      go->SendMessage(a->method, a->arg.empty() ? Arg{} : Arg{a->arg});
    } else {
      GameObject* go = FindByScenePath(Engine::Current(), a->path);
      // A path that finds no object and an object that cannot be pressed end in the same log line,
      // and the run goes on.
      if (!go || !UiPointer::Press(*go)) {
        Log::Write(where + "press-ui: no Button or Toggle at `" + a->path + "`");
      }
    }
  }
  inFrame_.clear();
  // The queue's pointers may refer to these actions, so both are emptied together once the loop is
  // done with them.
  acted_.clear();
}

}  // namespace app
