// The show's schedule: the timeline table of every effect with its show and hold times, kept
// next to the effects it lists. The entry points hand showSchedule() to the demo's start-up
// (core/demo.h), so the core never names an effect.
#pragma once

#include "core/fx.h"

constexpr int TIMELINE_ROWS = 11;
extern TimelineEntry timeline[TIMELINE_ROWS];

// The global timeline, its transition colour going to the puffs, and the show's length.
Schedule showSchedule();
