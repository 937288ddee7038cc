// --plot: frame time over the show as a plain SVG. Rows are shaded bands named at the top; the
// frame time, the rows' and the puffs' own cost and the fixed cost are lines, averaged per two
// pixels so a 60 fps run stays readable.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "capture/bench.h"
#include "fx/schedule.h"

namespace {

// Turns a bench's frames into one fixed-size SVG: axesFor picks the scales, then each draw
// function prints elements straight to the open file through the same Axes. SVG paints in document
// order, so writeBenchPlot's call order is the stacking: background, row bands, grid, cost lines,
// legend on top. The frames are taken to be in time order, since the last one sets the time scale
// and drawLine groups neighbours.
constexpr int PLOT_WIDTH = 1400, PLOT_HEIGHT = 520;
constexpr int LEFT = 64, RIGHT = 24, TOP = 64, BOTTOM = 48;
constexpr int BUCKET_PX = 2;

struct Axes {
    double tMax, yMax;
    // The drawable width is 1400 - 64 - 24 = 1312 px, so in a 164 s run t = 82 lands at 64 + 656 =
    // 720.
    double x(double t) const { return LEFT + t / tMax * (PLOT_WIDTH - LEFT - RIGHT); }
    // SVG's y grows downwards, hence the subtraction. Values above yMax are pinned to the top
    // edge, so a spike flattens there instead of running over the names.
    double y(double ms) const { return PLOT_HEIGHT - BOTTOM - std::min(ms, yMax) / yMax * (PLOT_HEIGHT - TOP - BOTTOM); }
};

// 1, 2 or 5 times a power of ten, at least `v`.
double niceStep(double v)
{
    // `v` must be above zero for the logarithm. For 2.3, p is 1 and the first multiple that
    // reaches it is 5.
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * p >= v)
            return m * p;
    }
    // The factor 10 above already covers v < 10 * p; this answers if rounding in log10 or pow
    // leaves `v` a hair above that.
    return 10 * p;
}

Axes axesFor(const Bench& bench)
{
    std::vector<double> times;
    for (const FrameFigures& f : bench.frames())
        times.push_back(f.frameMs);
    std::sort(times.begin(), times.end());
    // The 99th percentile sets the height, so a few slow frames don't squash the rest: of 200
    // sorted times it takes index 198.
    const double high = times.empty() ? 1.0 : times[times.size() * 99 / 100];
    const double step = niceStep(std::max(high * 1.15, 1.0) / 5);
    const double tMax = bench.frames().empty() ? 1.0 : std::max(bench.frames().back().timeMs / 1000.0, 1.0);
    // With high = 10, 11.5 / 5 = 2.3 gives a step of 5 and yMax = 5 * 3 = 15. The floors of 1 s
    // and 1 ms keep both scales above zero, also with no frames, as x() and y() divide by them.
    return {tMax, step * std::ceil(std::max(high * 1.15, 1.0) / step)};
}

void drawRows(FILE* f, const Axes& a)
{
    const char* const fills[2] = {"#e8eef7", "#f7f1e6"};
    for (int i = 0; i < TIMELINE_ROWS - 1; ++i) { // the puffs' row spans the whole show
        const double x0 = a.x(std::min(timeline[i].showStart, a.tMax));
        const double x1 = a.x(std::min(timeline[i].showEnd, a.tMax));
        // Both ends are cut to the last frame's time, so a row that starts after a shortened run
        // ends has no width and gets neither band nor name.
        if (x1 <= x0)
            continue;
        // Rows overlap at hand-overs: each band is drawn translucent.
        std::fprintf(f, "<rect x='%.1f' y='%d' width='%.1f' height='%d' fill='%s' fill-opacity='0.8'/>\n", x0, TOP,
                     x1 - x0, PLOT_HEIGHT - TOP - BOTTOM, fills[i % 2]);
        const char* name = timeline[i].name;
        if (std::strncmp(name, "fx_", 3) == 0)
            name += 3;
        // Odd rows' names sit 18 px higher than even ones, so the names of narrow neighbours don't
        // run into each other.
        std::fprintf(f, "<text x='%.1f' y='%d' text-anchor='middle' font-size='13'>%s</text>\n", (x0 + x1) / 2,
                     i % 2 ? TOP - 28 : TOP - 10, name);
    }
}

void drawAxes(FILE* f, const Axes& a)
{
    const int bottom = PLOT_HEIGHT - BOTTOM;
    for (double t = 0; t <= a.tMax + 1e-9; t += 15) {
        std::fprintf(f, "<line x1='%.1f' y1='%d' x2='%.1f' y2='%d' stroke='#888'/>\n", a.x(t), bottom, a.x(t), bottom + 5);
        std::fprintf(f, "<text x='%.1f' y='%d' text-anchor='middle' font-size='12'>%.0f</text>\n", a.x(t), bottom + 19, t);
    }
    const double step = niceStep(a.yMax / 5);
    // The margin keeps the top line when repeated addition overshoots slightly. A yMax of 15 gives
    // 3, rounded up to 5: lines at 0, 5, 10 and 15.
    for (double ms = 0; ms <= a.yMax + 1e-9; ms += step) {
        std::fprintf(f, "<line x1='%d' y1='%.1f' x2='%d' y2='%.1f' stroke='#ccc' stroke-dasharray='3,3'/>\n", LEFT,
                     a.y(ms), PLOT_WIDTH - RIGHT, a.y(ms));
        std::fprintf(f, "<text x='%d' y='%.1f' text-anchor='end' font-size='12'>%g</text>\n", LEFT - 6, a.y(ms) + 4, ms);
    }
    std::fprintf(f, "<line x1='%d' y1='%d' x2='%d' y2='%d' stroke='#444'/>\n", LEFT, bottom, PLOT_WIDTH - RIGHT, bottom);
    std::fprintf(f, "<line x1='%d' y1='%d' x2='%d' y2='%d' stroke='#444'/>\n", LEFT, TOP, LEFT, bottom);
    std::fprintf(f, "<text x='%d' y='%d' text-anchor='middle' font-size='13'>demo time (s)</text>\n",
                 (LEFT + PLOT_WIDTH - RIGHT) / 2, PLOT_HEIGHT - 8);
    std::fprintf(f, "<text x='16' y='%d' font-size='13' transform='rotate(-90 16 %d)' text-anchor='middle'>ms per "
                    "frame</text>\n", (TOP + bottom) / 2, (TOP + bottom) / 2);
}

template <class Value>
void drawLine(FILE* f, const Bench& bench, const Axes& a, const char* colour, Value value)
{
    std::fprintf(f, "<polyline fill='none' stroke='%s' stroke-width='1.3' points='", colour);
    double sum = 0;
    // x() is at least LEFT for demo times from 0, so no frame falls in bucket -1 and the first one
    // opens a bucket; the flush it triggers finds count 0 and prints nothing.
    int count = 0, bucket = -1;
    double bucketX = 0;
    const auto flush = [&] {
        if (count)
            std::fprintf(f, "%.1f,%.1f ", bucketX, a.y(sum / count));
        sum = 0;
        count = 0;
    };
    for (const FrameFigures& frame : bench.frames()) {
        const double x = a.x(frame.timeMs / 1000.0);
        const int b = static_cast<int>(x) / BUCKET_PX;
        if (b != bucket) {
            flush();
            bucket = b;
            // The point stands in the middle of its bucket: x = 101.7 is bucket 50, drawn at 101.
            // In a 164 s run at 60 fps a bucket averages about 15 frames, so a lone spike shows
            // lower than it was.
            bucketX = b * BUCKET_PX + BUCKET_PX / 2.0;
        }
        sum += value(frame);
        ++count;
    }
    // The loop flushes when a bucket changes, so the last one is still pending here.
    flush();
    std::fprintf(f, "'/>\n");
}

void drawLegend(FILE* f)
{
    // These colours repeat the literals passed to drawLine in writeBenchPlot; change them
    // together.
    const struct {
        const char* colour;
        const char* text;
    } entries[] = {{"#1f4e9c", "whole frame"}, {"#2a9d4b", "rows (own)"}, {"#e07b00", "puff cloud (own)"},
                   {"#6b6b6b", "fixed (clear, present)"}};
    // Four entries of 160 px make the 640, so the legend ends at the plot's right edge; another
    // entry needs a wider offset.
    int x = PLOT_WIDTH - RIGHT - 640;
    for (const auto& e : entries) {
        std::fprintf(f, "<line x1='%d' y1='%d' x2='%d' y2='%d' stroke='%s' stroke-width='3'/>\n", x, TOP + 16, x + 24,
                     TOP + 16, e.colour);
        std::fprintf(f, "<text x='%d' y='%d' font-size='13'>%s</text>\n", x + 30, TOP + 20, e.text);
        x += 160;
    }
}

} // namespace

bool writeBenchPlot(const std::string& path, const Bench& bench, std::string& error)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const Axes a = axesFor(bench);
    std::fprintf(f, "<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d' font-family='sans-serif'>\n",
                 PLOT_WIDTH, PLOT_HEIGHT);
    std::fprintf(f, "<rect width='100%%' height='100%%' fill='white'/>\n");
    drawRows(f, a);
    drawAxes(f, a);
    drawLine(f, bench, a, "#1f4e9c", [](const FrameFigures& fr) { return fr.frameMs; });
    drawLine(f, bench, a, "#6b6b6b", [](const FrameFigures& fr) { return fr.fixedMs(); });
    drawLine(f, bench, a, "#2a9d4b", [](const FrameFigures& fr) {
        double rows = 0;
        for (int i = 0; i < TIMELINE_ROWS - 1; ++i)
            rows += fr.drawn[i] ? fr.ownMs[i] : 0;
        return rows;
    });
    // A frame without the puffs counts as 0, so the line drops to the base instead of breaking
    // off.
    drawLine(f, bench, a, "#e07b00", [](const FrameFigures& fr) {
        return fr.drawn[TIMELINE_ROWS - 1] ? fr.ownMs[TIMELINE_ROWS - 1] : 0.0;
    });
    drawLegend(f);
    std::fprintf(f, "</svg>\n");
    // Closing writes out what stdio still holds, so a failure can first show here.
    const bool ok = std::fclose(f) == 0;
    if (!ok)
        error = "cannot write " + path;
    return ok;
}
