// The game's one pause. The video panel, the stage menu, the pause button and a lost focus
// each hold it; the game clock, the music and the sounds stand while any hold stands and run
// again, all of them, when the last one ends. While it stands the lawn, the cards, the shovel
// and the M key take no input (PlayInputAllowed); the panels' own buttons still work.
// The holds belong to the running engine, so every engine (every test) starts unpaused.
#pragma once

#include "platform/audio/audio.h"

namespace game {

class GamePause {
 public:
  enum Holder : unsigned { VIDEO_PANEL = 1, STAGE_MENU = 2, PAUSE_BUTTON = 4, FOCUS_LOSS = 8 };

  // Takes `who`'s hold; holding twice is one hold. The first hold stops the game: every sound
  // pauses, `jingle` plays (the clock still runs for it), the clock stops, the music pauses.
  // True when this hold stopped the game.
  static bool Hold(Holder who, const lg::AudioClip* jingle = nullptr);
  // Ends `who`'s hold. The last one sets the game going: the clock, every pooled sound,
  // `jingle`, the music. True when this release set the game going.
  static bool Release(Holder who, const lg::AudioClip* jingle = nullptr);
  static bool Holds(Holder who);
  static bool HeldOnlyBy(Holder who);  // `who` holds and nothing else does
  static bool Paused();
  // The lawn, the cards, the shovel and the M key answer only while no hold stands and the
  // clock runs.
  static bool PlayInputAllowed();
};

}  // namespace game
