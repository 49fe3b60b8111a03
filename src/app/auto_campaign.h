// The scripted player of `--autoplay` over the whole campaign: started on the stage map, it
// presses the newest stage the map has released, lets the stage's own player (AutoPlayer) play
// it, closes the almanac page a win shows, and on the map presses the next stage, until the map
// releases no stage it has not won. A lost stage goes back to the map through the stage's menu
// and is played again, a few times at most. Started on a stage, it plays that one stage only,
// exactly as AutoPlayer does.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/auto_player.h"
#include "app/input_script.h"

namespace app {

class CampaignPlayer {
 public:
  explicit CampaignPlayer(ScriptPlayer& hands) : hands_(hands) {}

  // Call before each Engine::Step with the unscaled time that step will reach.
  void BeforeStep(double frameTime);

  bool finished() const { return !outcome_.empty(); }
  // "won" or "lost"; for a single stage as AutoPlayer says it.
  const std::string& outcome() const { return outcome_; }
  double endTime() const { return endTime_; }
  // The stage played, or "campaign".
  const std::string& stage() const { return name_; }
  // How long the run may go without an end.
  double cap() const { return cap_; }
  // One line per stage played through the map, in order: "Stage3 won at 812.4 s", with the
  // plant whose almanac page the win showed: "Stage2 won at 416.3 s (award 6)".
  const std::vector<std::string>& stages() const { return lines_; }

 private:
  void Begin(double frameTime);
  void OnMap(double frameTime);
  void AfterStage(double frameTime);
  void End(const std::string& outcome, double frameTime);

  ScriptPlayer& hands_;
  std::unique_ptr<AutoPlayer> stage_;  // the stage being played
  bool campaign_ = false;
  bool begun_ = false;
  std::string name_;
  std::string outcome_;
  double endTime_ = 0;
  double cap_ = 1200;            // one stage's, until the first look says more
  double nextPress_ = 0;         // the next press on the map or a panel, as a person's pace
  bool stageRecorded_ = false;   // the stage's end is in lines_
  bool pageSeen_ = false;        // the almanac page of the stage's award has come up
  std::set<std::string> won_;    // stages won in this run
  std::set<std::string> tried_;  // stages pressed on the map, for the losses' count
  std::vector<std::string> lines_;
  int losses_ = 0;  // of the stage being played
};

}  // namespace app
