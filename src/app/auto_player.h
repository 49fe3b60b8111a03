// The scripted player of `--autoplay`: plays a stage as a person would, through the same hands
// as an input script (pointer presses on cards, cells, suns and the dialog's buttons). It
// looks only at what the screen shows: the cards on offer and in the bar (their pictures,
// prices and greyed looks), the sun counter's number, the suns, the plants on the lawn and
// the zombies walking in (their headgear, a vaulting pole), and the stage's end (its win
// music, or its lost label).
//
// Its plan: pick the offered cards (a sun producer first, a card that costs nothing, then
// one of each role in turn, cheapest first), collect every sun it sees, put sun producers in
// the back columns, a shooter in front of every row a zombie walks as soon as it appears
// (short-reach ones near the front), more shooters where the crowd is, and walls in front of
// the rows under pressure: a tall one, or a cheap plant to vault, ahead of a pole-vaulter; a
// shell over the front shooter of a row under pressure, and an upgrade onto its plant once
// the sun allows; a plant that acts once where it pays (a blast on a crowd, a crush or a mine
// in front of a tough zombie, a frost when many rows are in danger; by day a mushroom blast
// with a coffee bean to wake it); a hypno-shroom in the path of a tough zombie, a garlic in
// front of a crowded row once the rows beside it can shoot, and a shooter that covers several
// rows where those rows lack fire. Designers use it to check a stage's balance.
//
// Its files: auto_player.cpp the turn and the hands; auto_player_look.cpp what the screen
// shows and the stage's end; auto_player_cards.cpp what a card promises and which to play;
// auto_player_pick.cpp the card pick; auto_player_plant.cpp the planting plan;
// auto_player_instant.cpp the plants that act once; auto_player_upgrade.cpp saving up for a
// shooter's upgrade; auto_player_divert.cpp the garlic and the hypno-shroom;
// auto_player_cover.cpp the shooters that cover several rows; auto_player_coffee.cpp the
// coffee bean; auto_player_spike.cpp the spikeweed; auto_player_torch.cpp the torchwood;
// auto_player_split.cpp the split pea; auto_player_twin.cpp the twin sunflower.
// auto_player_sight.h and auto_player_cards.h hold what more than one of them needs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "platform/core/engine.h"
#include "platform/loading/prefab.h"

namespace app {

// As a finger would: on the middle of the control, so a panel over it takes the press.
void PressMiddleOf(ScriptPlayer& hands, lg::GameObject* control);

class AutoPlayer {
 public:
  explicit AutoPlayer(ScriptPlayer& hands) : hands_(hands) {}

  // Call before each Engine::Step with the unscaled time that step will reach.
  void BeforeStep(double frameTime);

  bool finished() const { return !outcome_.empty(); }
  // "won" or "lost" once the stage has ended ("is no stage to play" in a scene without a stage
  // controller); empty before.
  const std::string& outcome() const { return outcome_; }
  double endTime() const { return endTime_; }
  const std::string& stage() const { return stage_; }

  // What a card's picture promises, as the almanac tells it.
  enum class Role { Producer, Shooter, Wall, Shell, Instant, Other };
  struct Traits {
    Role role = Role::Other;  // what it does once planted
    bool shortReach = false;  // its shots stop a few cells ahead
    bool tall = false;        // nothing vaults it
    std::string upgrades;     // the tag of the plant it grows onto; empty: it takes a free cell
    int reach = 0;            // rows on each side that its shots also cover
    bool ahead = true;        // it shoots ahead along its own row (the star fruit does not)
  };

 private:
  struct CardView {
    lg::GameObject* go = nullptr;
    Traits traits;
    int price = 0;
    bool usable = false;
    bool cooling = false;  // its cooldown count shows
  };
  // A row's plants as they stand (a plant inside a shell counts as itself), by column.
  struct RowView {
    int shooters = 0;
    int hiding = 0;         // of them, timid ones hiding from a zombie near
    int beside = 0;         // shooters in the rows beside whose shots cross this one slantwise
    int frontShooter = -1;  // column of the front shooter, -1 for none
    int wallCol = -1;       // column of the front wall
    int frontPlant = -1;    // column of the front plant of any kind
    bool tallWall = false;
  };

  // The turn and the hands (auto_player.cpp).
  void Press(lg::Vec3 world);
  void PressUi(lg::GameObject* button);
  bool CollectSun();
  // What the screen shows, and the stage's end (auto_player_look.cpp).
  void Look();
  void LookAtLawn();
  void CheckEnd(double frameTime);
  // The card pick before the stage (auto_player_pick.cpp).
  bool PickCards();
  // The plants that act once, and the chomper (auto_player_instant.cpp).
  bool PlantInstant();
  // Lower is picked first; `woken`: a coffee bean is offered to wake a mushroom by day.
  static int InstantPickRank(const lg::Prefab* plant, bool woken);
  bool TakeCardTo(const CardView& card, int row, int col);
  // The coffee bean (auto_player_coffee.cpp): the sun a bean costs while its card is ready
  // (-1 without one), and a bean onto a mushroom asleep on the lawn, the blasts first.
  int WakePrice() const;
  bool WakeSleepers();
  // The spikeweed (auto_player_spike.cpp): where a crowded row's zombies stop to bite.
  bool PlantSpikes();
  // The torchwood (auto_player_torch.cpp): ahead of a row's peashooters.
  bool PlantTorchwood();
  // The split pea (auto_player_split.cpp): ahead of a zombie that got behind a row's front.
  bool PlantSplitPea();
  // A sun producer's upgrade onto its plant at the back (auto_player_twin.cpp).
  bool UpgradeProducers();

  // The cards to play: the best usable of a role, or the strongest worth waiting for
  // (auto_player_cards.cpp).
  const CardView* Best(Role role) const;
  const CardView* Strongest(Role role) const;
  const CardView* BestWall(bool tall) const;

  // The planting plan (auto_player_plant.cpp).
  bool Plant();
  // Takes the shovel to a sun producer behind the front zombie of `row`.
  bool DigProducerBehind(int row);
  // Takes `card` to the cell, keeping `reserve_` sun back; false if it cannot.
  bool PlantCard(const CardView* card, int row, int col);
  bool PlantShooter(int row, bool hurry);
  bool PlantProducer();
  int ShooterCol(int row, const Traits& shooter) const;
  int Need(int row) const;  // shooters the row's zombies call for
  // The steps of the plan, in the order Plant() tries them.
  bool DefendOpenRows();
  bool MeetVaulters();
  bool PlantFreeShooter();
  bool WallForVaulters();
  bool ShieldFrontShooters();
  bool WallCloseRows();
  bool Upgrade();
  // A shooter's upgrade before more plain shooters; true while sun is saved up for it
  // (auto_player_upgrade.cpp).
  bool UpgradeShooters();
  // The plants that turn zombies aside or take one down with them (auto_player_divert.cpp).
  bool PlantHypno();
  bool PlantGarlic();
  // The row a shooter that covers several rows goes into, to cover `row` (auto_player_cover.cpp).
  int CoverRow(int row, const Traits& shooter) const;
  const CardView* PickShooter(int row, bool hurry) const;  // the shooter to plant for `row`
  float Lack(int row) const;  // the fire a row's zombies call for beyond its shooters'

  ScriptPlayer& hands_;
  std::string stage_;
  std::string outcome_;
  double endTime_ = 0;
  double nextThink_ = 0;
  bool started_ = false;                   // the dialog's start button was pressed
  int pendingRow_ = -1, pendingCol_ = -1;  // a card or the shovel was taken: the cell is next
  size_t audioSeen_ = 0;

  // What the last look saw.
  int sun_ = 0;
  int reserve_ = 0;  // sun kept back for a shooter that a row needs at once
  std::vector<CardView> bar_;
  std::array<int, 5> zombiesInRow_{};
  std::array<float, 5> threat_{};          // the looks of each row's zombies, in hit points
  std::array<float, 5> nearestZombie_{};   // x of the front zombie of each row
  std::array<float, 5> nearestVaulter_{};  // x of the front zombie still carrying a pole
  std::array<bool, 5> rowSeen_{};          // a zombie has walked this row
  bool vaultersSeen_ = false;  // a pole-vaulter has come: every row will want a tall wall
  bool skySunSeen_ = false;    // sun falls from the sky: fewer producers do
  std::array<RowView, 5> rows_{};
  struct ZombieView {
    float x = 0, y = 0;
    int row = 0;
    float hp = 0;  // as ArmourHp reads its looks
    uint64_t id = 0;
  };
  std::vector<ZombieView> zombies_;     // every zombie on screen
  std::vector<ZombieView> lastSeenAt_;  // the zombies when instant plants were last weighed
  int producers_ = 0;                   // sun producers on the lawn
};

}  // namespace app
