// The headless run: fixed steps, scripted input, dumps at chosen times and at the end.
// Without --frames or --until it runs until the last --dump-at, --screenshot-at or script
// action (one frame when there is none), and stops early when the game quits.
#pragma once

#include "app/runner.h"
