// What --bench, --bench-out and --plot measure: per frame, the whole frame as the player draws it;
// then, from a second drawing of the same frame with a glFinish around each effect (which makes
// that drawing slower: 10-20 % on llvmpipe), each effect's own cost, the triangles it sends and,
// where the driver counts them, the fragments it shades, and the frame's fixed cost (clear,
// layout area, present); and start-up by step. The capture run installs a Bench as the timeline's probe and
// brackets each frame's two drawings with it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/fx.h"
#include "fx/schedule.h"

struct FrameFigures {
    int timeMs = 0;
    double frameMs = 0;            // the whole frame as the player draws it, read-back excluded
    double attributedMs = 0;       // the whole frame drawn with a glFinish around each effect
    bool drawn[TIMELINE_ROWS] = {}; // the row's render ran in this frame
    double ownMs[TIMELINE_ROWS] = {};
    uint64_t triangles[TIMELINE_ROWS] = {};
    uint64_t fragments[TIMELINE_ROWS] = {};
    double finishMs = 0; // the finishing pass, to a finished frame
    // What the frame costs outside the effects and the finishing pass, in the drawing with a
    // glFinish around each.
    double fixedMs() const;
};

struct StartupStep {
    std::string name;
    double ms;
};

// A row loaded after start-up, as the show came to it: its init, at a frame's time, and its
// prewarm (after the same frame or the next).
struct RowLoad {
    std::string name;
    int timeMs;
    double initMs;
    double prewarmMs;
};

class Bench : public FxProbe {
public:
    // Made before the device: the time since the process started, less `leftOutMs` (a
    // reference run that is not start-up), is the first start-up step, "program load".
    // Start-up ends where the first frame starts.
    explicit Bench(double leftOutMs);
    ~Bench() override;

    void before(int row, Phase phase) override;
    void after(int row, Phase phase) override;
    void stepDone(const char* step) override;

    // A frame is drawn twice: frameStarts, the drawing that attributes its cost to the effects,
    // wholeFrameStarts, the drawing as the player draws it, frameEnds. `leftOutMs` (read-back)
    // is taken off the second drawing's time. Each drawing is timed to a finished frame.
    void frameStarts(int timeMs);
    void wholeFrameStarts();
    void frameEnds(double leftOutMs);
    // Clear and present only, `count` times: the empty-frame baseline.
    void measureEmptyFrames(int count);

    bool countsFragments() const { return fragmentQueries; }
    double startupMs() const { return startup; }
    const std::vector<StartupStep>& startupSteps() const { return steps; }
    // Rows loaded after start-up; their time is left out of the frames they were loaded in.
    const std::vector<RowLoad>& rowLoads() const { return loads; }
    const std::vector<FrameFigures>& frames() const { return figures; }
    const std::vector<double>& emptyFrames() const { return empty; }

private:
    void openQueries();
    void stamp(const std::string& step);

    std::vector<FrameFigures> figures;
    std::vector<double> empty;
    std::vector<StartupStep> steps;
    std::vector<RowLoad> loads;
    double loadStartMs = 0;
    double frameLoadsMs = 0; // the loads in the frame being drawn
    double stepStartMs = 0;      // on the bench's clock
    double rowStartMs = 0;
    double frameStartMs = 0;
    bool attributing = false; // in the frame's first drawing
    double startup = -1;
    double leftOutMs = 0;
    bool queriesOpen = false;
    bool fragmentQueries = false;
    unsigned queries[2] = {0, 0}; // primitives, fragment-shader invocations
};

// The table: per timeline row the frames it is drawn in, frame time (median, p95), its own cost
// (median, p95), the puffs', the finishing pass's and the fixed cost in those frames, and its median triangles and
// fragments; then the empty frame, start-up by step, the rows loaded after it and peak memory. `reference`: each row's
// frame median and the empty frame's (last) at 1280x720, or empty.
void printBenchTable(FILE* out, const Bench& bench, const std::vector<double>& reference);

// One line per frame: its time, frame and fixed cost, then per row own ms, triangles and
// fragments (empty where the row did not draw); then one line per empty frame, with no time
// and no rows. False with `error` when it cannot be written.
bool writeBenchCsv(const std::string& path, const Bench& bench, std::string& error);

// Reads what writeBenchCsv wrote back into frames and empty-frame times. False with `error` on
// a file that is missing or is not such a file of this program's timeline.
bool readBenchCsv(const std::string& path, std::vector<FrameFigures>& frames, std::vector<double>& empty,
                  std::string& error);

// Per timeline row, the median frame time of the frames the row drew in; then (last) the
// empty frame's median.
std::vector<double> frameMedians(const std::vector<FrameFigures>& frames, const std::vector<double>& empty);

// Frame time over the show as an SVG: rows shaded and named, the frame, the puffs' and the
// fixed cost as lines.
bool writeBenchPlot(const std::string& path, const Bench& bench, std::string& error);

// The median and 95th percentile of `v` (0 when empty).
void percentiles(std::vector<double> v, double& median, double& p95);
