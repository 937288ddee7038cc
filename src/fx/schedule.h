// The show's schedule: the timeline table of every effect with its show and hold times, kept
// next to the effects it lists, and the show's length. It is the one place of the schedule:
// the row count follows from the table; the manual page, the README.txt files and the score's
// hand-over marks follow it through docgen's schedule file (build/schedule.txt). To add an
// effect to the schedule, put its instance in its row. The entry points hand showSchedule() to
// the demo's start-up (core/demo.h), so the core never names an effect.
#pragma once

#include <iterator>

#include "core/fx.h"
#include "fx/effects.h"
#include "fx/fx_puffpts.h"

// The show's length in seconds: the closing texts end there, and so does the demo.
constexpr double SHOW_LENGTH = 195.0;

// Which effect plays when, drawn in this order (the puffs last, over everything).
inline TimelineEntry timeline[] = {
    {"fx_starttexts", &startTextsFx, 0.0, 15.33, 0.0, 14.33},
    {"fx_logopts", &logoPtsFx, 14.33, 33.994, 15.33, 29.738},
    {"fx_ostrel", &ostrelFx, 29.738, 53.0, 29.738, 50.992},
    {"fx_quorv", &quorvFx, 50.992, 67.947, 50.992, 67.947},
    {"fx_bramsk", &bramskFx, 67.947, 84.958, 67.947, 84.958},
    {"fx_vop", &vopFx, 84.958, 101.955, 84.958, 101.955},
    {"fx_plimso", &plimsoFx, 101.955, 110.44, 101.955, 110.44},
    {"fx_wendrix", &wendrixFx, 110.44, 135.922, 110.44, 135.922},
    {"fx_zarnel", &zarnelFx, 135.922, 152.933, 135.922, 152.933},
    {"fx_endtexts", &endTextsFx, 152.933, SHOW_LENGTH, 152.933, SHOW_LENGTH},
    {"fx_puffpts", &puffPtsFx, 0.0, 1000000.0, 0.0, 1000000.0},
};

// The table's rows, counted from it.
constexpr int TIMELINE_ROWS = static_cast<int>(std::size(timeline));

// The global timeline, its transition colour going to the puffs, and the show's length.
Schedule showSchedule();
