// Scripted input for headless runs: lines of `TIME ACTION ARGS`, `#` starts a comment, TIME is
// seconds of unscaled time since start. An action happens in the first frame whose unscaled
// time reaches TIME.
//   press X Y          pointer to world point X,Y (main camera); primary button down and up
//   rpress X Y         the same with the secondary button
//   move X Y           pointer to world point X,Y
//   press-screen PX PY pointer to screen pixel PX,PY (y up); primary button down and up
//   press-ui PATH      clicks the Button (flips the Toggle) at that object path
//   key NAME           key down in that frame, up in the next ("M", "Escape", "Space", "1")
//   host-message OBJECT METHOD [ARG]   a host message to the object named OBJECT
//   focus-lost         the window loses the focus (OnApplicationFocus false to every object)
//   focus-gained       the window gets the focus back (OnApplicationFocus true)
//   background         the app goes to the background (OnApplicationPause true)
//   foreground         the app comes back (OnApplicationPause false)
#pragma once

#include <deque>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/input.h"

namespace app {

struct ScriptAction {
  enum class Kind {
    Press,
    RightPress,
    Move,
    PressScreen,
    PressUi,
    Key,
    HostMessage,
    FocusLost,
    FocusGained,
    Background,
    Foreground
  };
  double time = 0;
  Kind kind = Kind::Press;
  float x = 0, y = 0;
  std::string path;  // press-ui: object path; host-message: object name
  std::string method, arg;
  lg::KeyCode key = lg::KeyCode::None;
  int line = 0;
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Actions in time order (lines with the same time keep their order). Throws ScriptError
// "FILE:LINE: problem".
std::vector<ScriptAction> ParseInputScript(std::string_view text, const std::string& file);
std::vector<ScriptAction> LoadInputScript(const std::string& file);

// Plays a script into an engine: pointer and key events are injected before the frame they
// belong to (BeforeStep); UI presses and host messages run in that frame's input phase.
class ScriptPlayer : public lg::EngineModule {
 public:
  explicit ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}

  // Call before each Engine::Step with the unscaled time that step will reach.
  void BeforeStep(double frameTime);
  void OnPhase(lg::Phase phase) override;
  // An action now, in the coming frame, as if the script had it at this time (the scripted
  // player's hands).
  void Act(ScriptAction a);

 private:
  void Perform(const ScriptAction& a);
  std::vector<ScriptAction> actions_;
  size_t next_ = 0;
  std::vector<const ScriptAction*> inFrame_;  // press-ui and host-message of the coming frame
  std::vector<lg::KeyCode> keysUp_;           // released in the coming frame
  std::deque<ScriptAction> acted_;            // Act's actions, kept until their frame ran
};

}  // namespace app
