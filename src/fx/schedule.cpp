// The timeline table: which effect plays when, and the show's length. It is the one place of
// the schedule: the manual page, the README.txt files and the score's hand-over marks follow
// it through docgen's schedule file (build/schedule.txt). To add an effect to the schedule,
// put its instance in its row.
#include "fx/schedule.h"

#include "fx/effects.h"
#include "fx/fx_puffpts.h"

// The show's length in seconds: the closing texts end there, and so does the demo.
constexpr double SHOW_LENGTH = 195.0;

TimelineEntry timeline[TIMELINE_ROWS] = {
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

Schedule showSchedule()
{
    return {timeline, TIMELINE_ROWS, &puffPtsFx.color, SHOW_LENGTH};
}
