// The bench's measurements and their three outputs (table, CSV, SVG plot). GL queries are
// fetched through the platform's GL lookup, so a driver without them only loses those columns.
#include "capture/bench.h"

// Times start-up and every shown frame, then turns the figures into tables and files. The before
// and after hooks bracket each phase of a timeline row, and what they record depends on `startup`:
// below zero the time goes to named start-up steps, afterwards to loads and frames. A frame goes
// through frameStarts, a first drawing with the cost split by effect, wholeFrameStarts, a second
// undisturbed drawing and frameEnds, in that order, all filling the newest entry of `figures`. The
// functions after the class reduce those frames to medians per row, or write them as CSV and read
// them back.
#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/demo.h"
#include "fx/schedule.h"
#include "platform/process.h"

using namespace irr;

namespace {

constexpr int PUFF_ROW = TIMELINE_ROWS - 1; // the cloud of puffs is the timeline's last row

#ifndef GL_FRAGMENT_SHADER_INVOCATIONS_ARB
// For GL headers that do not define the name themselves.
#define GL_FRAGMENT_SHADER_INVOCATIONS_ARB 0x82F4
#endif

// Either all five pointers are set or all are null once openQueries has run, so the hooks test
// just one of them before using the others.
struct QueryCalls {
    PFNGLGENQUERIESPROC gen = nullptr;
    PFNGLDELETEQUERIESPROC remove = nullptr;
    PFNGLBEGINQUERYPROC begin = nullptr;
    PFNGLENDQUERYPROC end = nullptr;
    PFNGLGETQUERYOBJECTUI64VPROC result = nullptr;
};
QueryCalls gl;

// A steady clock, so setting the system time cannot bend a measurement. Only differences between
// two calls mean anything.
double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Looks for `name` as a whole word in the space-separated extension list: a name that is only the
// start of a longer one is followed by a letter, digit or '_' there, not by a space or the end,
// and the search goes on behind it.
bool hasExtension(const char* name)
{
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all)
        return false;
    const size_t n = std::strlen(name);
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + n, name)) {
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    }
    return false;
}

} // namespace

// What remains of the split drawing after its effects and finishing pass. With 20 ms attributed,
// effects of 8 and 5 ms and a finish of 3 ms, it is 4 ms. It is taken from attributedMs, not
// frameMs, because the parts were timed in that slower drawing.
double FrameFigures::fixedMs() const
{
    double effects = 0;
    for (int i = 0; i < TIMELINE_ROWS; ++i)
        effects += drawn[i] ? ownMs[i] : 0;
    return attributedMs - effects - finishMs;
}

// The first step reaches back to the process start; the clock of the next step starts here.
Bench::Bench(double leftOutMs)
    : stepStartMs(nowMs())
    , leftOutMs(leftOutMs)
{
    steps.push_back({"program load", msSinceProcessStart() - leftOutMs});
}

Bench::~Bench()
{
    // `gl.remove` is null when openQueries gave up, so names that were never generated are not
    // deleted.
    if (queriesOpen && gl.remove && device)
        gl.remove(2, queries);
}

void Bench::openQueries()
{
    // Set before the lookup, so a driver without the calls is asked once and not again at every
    // effect.
    queriesOpen = true;
    loadGlCall(gl.gen, "glGenQueries");
    loadGlCall(gl.remove, "glDeleteQueries");
    loadGlCall(gl.begin, "glBeginQuery");
    loadGlCall(gl.end, "glEndQuery");
    loadGlCall(gl.result, "glGetQueryObjectui64v");
    if (!gl.gen || !gl.remove || !gl.begin || !gl.end || !gl.result) {
        gl = QueryCalls{};
        return;
    }
    gl.gen(2, queries);
    fragmentQueries = hasExtension("GL_ARB_pipeline_statistics_query");
}

// Charges all the time since the previous stamp to `step`, then restarts the clock, so the steps
// follow each other without gaps. A name stamped again adds to its first entry: 20 ms and later 5
// ms under one name show as 25 ms.
void Bench::stamp(const std::string& step)
{
    const double now = nowMs();
    const auto same = std::find_if(steps.begin(), steps.end(), [&](const StartupStep& s) { return s.name == step; });
    if (same != steps.end())
        same->ms += now - stepStartMs;
    else
        steps.push_back({step, now - stepStartMs});
    stepStartMs = now;
}

void Bench::stepDone(const char* step)
{
    stamp(step);
}

void Bench::before(int, Phase phase)
{
    if (phase == FINISH) {
        if (attributing) {
            // Drains the effects' queued work first, so that the finishing pass is not charged for
            // it.
            glFinish();
            rowStartMs = nowMs();
        }
        return;
    }
    if (phase != RENDER) {
        // Once the show runs, an init or prewarm is a load in the middle of a frame and is timed
        // on its own clock, so that it can be taken out of the frame.
        if (startup >= 0) {
            loadStartMs = nowMs();
            return;
        }
        // Whatever the steps before left unnamed counts with the init pass's frame.
        stamp("init pass");
        return;
    }
    if (!attributing)
        return;
    // Left until the first split drawing.
    if (!queriesOpen)
        openQueries();
    glFinish(); // the work queued before this effect is not its cost
    rowStartMs = nowMs();
    if (gl.begin) {
        // GL allows one active query per target, so each row's render must reach its after()
        // before the next row's before().
        gl.begin(GL_PRIMITIVES_GENERATED, queries[0]);
        if (fragmentQueries)
            gl.begin(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[1]);
    }
}

void Bench::after(int row, Phase phase)
{
    if (phase == FINISH) {
        if (attributing) {
            glFinish();
            // rowStartMs is shared with the effects; it holds the finishing pass's start because
            // before() set it last.
            figures.back().finishMs = nowMs() - rowStartMs;
        }
        return;
    }
    const char* name = timeline[row].name;
    if (phase != RENDER && startup >= 0) {
        // A row the show came to (its init, then its prewarm), one it left or one it will come
        // to next: none counts in the frame.
        const double ms = nowMs() - loadStartMs;
        frameLoadsMs += ms;
        if (phase == INIT)
            loads.push_back({name, figures.empty() ? 0 : figures.back().timeMs, ms, 0.0});
        // The prewarm joins the newest load of that name, as a row may have been loaded more than
        // once.
        for (auto load = loads.rbegin(); phase == PREWARM && load != loads.rend(); ++load) {
            if (load->name == name) {
                load->prewarmMs = ms;
                break;
            }
        }
        return;
    }
    if (phase != RENDER) {
        // No glFinish after a prewarm: the init pass hands each prewarm's draws to the
        // rasteriser and goes on, and start-up is what the program really takes. What is
        // still being drawn at the end counts with the init pass's frame.
        stamp(std::string(phase == INIT ? "init " : "prewarm ") + name);
        return;
    }
    // Needs a frameStarts before any row renders, since it writes to the newest frame. `drawn` is
    // set in both drawings, the times and counts below only in the split one.
    FrameFigures& frame = figures.back();
    frame.drawn[row] = true;
    if (!attributing)
        return;
    glFinish();
    // The clock is read before the queries are ended and fetched, so that work falls into the
    // frame's fixed rest and not into this row.
    frame.ownMs[row] = nowMs() - rowStartMs;
    if (gl.end) {
        gl.end(GL_PRIMITIVES_GENERATED);
        GLuint64 count = 0;
        gl.result(queries[0], GL_QUERY_RESULT, &count);
        frame.triangles[row] = count;
        if (fragmentQueries) {
            gl.end(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
            gl.result(queries[1], GL_QUERY_RESULT, &count);
            frame.fragments[row] = count;
        }
    }
}

void Bench::frameStarts(int timeMs)
{
    // The first frame closes start-up. Setting `startup` to a value of zero or more is what
    // switches the hooks from steps to loads.
    if (startup < 0) {
        stamp("init pass end, set-up");
        startup = msSinceProcessStart() - leftOutMs;
    }
    figures.emplace_back();
    figures.back().timeMs = timeMs;
    frameLoadsMs = 0;
    attributing = true;
    frameStartMs = nowMs();
}

// Ends the split drawing and starts the undisturbed one. Loads are subtracted: 30 ms with a 12 ms
// load gives 18 ms. Their sum is then cleared, or frameEnds would subtract the same load again.
void Bench::wholeFrameStarts()
{
    glFinish();
    figures.back().attributedMs = nowMs() - frameStartMs - frameLoadsMs;
    frameLoadsMs = 0;
    attributing = false;
    frameStartMs = nowMs();
}

// `leftOut` is time in milliseconds that the caller does not want counted. With 25 ms elapsed, 4
// left out and 6 of loads, the frame took 15 ms.
void Bench::frameEnds(double leftOut)
{
    glFinish();
    figures.back().frameMs = nowMs() - frameStartMs - leftOut - frameLoadsMs;
}

// Times only clearing and presenting; the event handling in run() stays outside the clock. There
// are fewer than `count` samples when run() returns false.
void Bench::measureEmptyFrames(int count)
{
    video::IVideoDriver* driver = device->getVideoDriver();
    for (int i = 0; i < count && device->run(); ++i) {
        const double start = nowMs();
        driver->beginScene(true, true, video::SColor(CLEAR_COLOUR));
        driver->endScene();
        empty.push_back(nowMs() - start);
    }
}

// Takes a copy because it sorts. For an even count the median is the upper of the two middle
// values. The 95th percentile is the value at rank ceil(0.95 n): ten values give v[5] and v[9]. No
// values give 0 for both.
void percentiles(std::vector<double> v, double& median, double& p95)
{
    median = p95 = 0;
    if (v.empty())
        return;
    std::sort(v.begin(), v.end());
    median = v[v.size() / 2];
    p95 = v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(v.size() * 0.95)) - 1)];
}

namespace {

double median(const std::vector<double>& v)
{
    double m, p95;
    percentiles(v, m, p95);
    return m;
}

// The figures of the frames in which `row` drew, one column at a time.
struct RowColumns {
    std::vector<double> frame, own, puffs, finish, fixed, triangles, fragments;
};

RowColumns rowColumns(const std::vector<FrameFigures>& frames, int row)
{
    RowColumns c;
    for (const FrameFigures& f : frames) {
        if (!f.drawn[row])
            continue;
        c.frame.push_back(f.frameMs);
        c.own.push_back(f.ownMs[row]);
        // A frame without the cloud adds a 0, so this median covers the same frames as the others.
        c.puffs.push_back(f.drawn[PUFF_ROW] ? f.ownMs[PUFF_ROW] : 0);
        c.finish.push_back(f.finishMs);
        c.fixed.push_back(f.fixedMs());
        c.triangles.push_back(static_cast<double>(f.triangles[row]));
        c.fragments.push_back(static_cast<double>(f.fragments[row]));
    }
    return c;
}

void printRow(FILE* out, const char* name, const RowColumns& c, bool fragments, double reference)
{
    double frameMedian, frameP95, ownMedian, ownP95;
    percentiles(c.frame, frameMedian, frameP95);
    percentiles(c.own, ownMedian, ownP95);
    std::fprintf(out, "%-16s %8zu %10.2f %10.2f", name, c.frame.size(), frameMedian, frameP95);
    if (reference > 0)
        std::fprintf(out, " %10.2f %9.2fx", reference, frameMedian / reference);
    std::fprintf(out, " %8.2f %8.2f %8.2f %9.2f %8.2f %10.0f", ownMedian, ownP95, median(c.puffs), median(c.finish),
                 median(c.fixed), median(c.triangles));
    if (fragments)
        std::fprintf(out, " %11.0f", median(c.fragments));
    std::fprintf(out, "\n");
}

} // namespace

// `reference` is either empty or holds one median per timeline row plus the empty frame's last, as
// frameMedians returns them.
void printBenchTable(FILE* out, const Bench& bench, const std::vector<double>& reference)
{
    const bool fragments = bench.countsFragments();
    std::fprintf(out, "%-16s %8s %10s %10s", "row", "frames", "median ms", "p95 ms");
    if (!reference.empty())
        std::fprintf(out, " %10s %10s", "720p ms", "vs 720p");
    std::fprintf(out, " %8s %8s %8s %9s %8s %10s", "own ms", "own p95", "puffs ms", "finish ms", "fixed ms",
                 "triangles");
    if (fragments)
        std::fprintf(out, " %11s", "fragments");
    std::fprintf(out, "\n");
    const auto referenceAt = [&](int i) { return reference.empty() ? 0.0 : reference[i]; };
    for (int i = 0; i < TIMELINE_ROWS; ++i)
        printRow(out, timeline[i].name, rowColumns(bench.frames(), i), fragments, referenceAt(i));
    double emptyMedian, emptyP95;
    percentiles(bench.emptyFrames(), emptyMedian, emptyP95);
    std::fprintf(out, "%-16s %8zu %10.2f %10.2f", "empty frame", bench.emptyFrames().size(), emptyMedian, emptyP95);
    if (!reference.empty())
        std::fprintf(out, " %10.2f %9.2fx", referenceAt(TIMELINE_ROWS), emptyMedian / referenceAt(TIMELINE_ROWS));
    std::fprintf(out, "\n(median, p95: the whole frame as the player draws it. own, puffs, finish, fixed: from a\n"
                      " second drawing of each frame with a glFinish around each effect and the finishing pass,\n"
                      " which makes it slower: the row's render, the puff cloud, the finishing pass and the rest\n"
                      " of that frame in the row's frames; medians. Fragments: fragment-shader invocations.)\n");
    // The player's governor may draw a smaller picture; this table never does.
    std::fprintf(out, "picture scale: 100 %% (the whole picture, as captures draw it)\n");
    std::fprintf(out, "start-up: %.0f ms\n", bench.startupMs());
    for (const StartupStep& step : bench.startupSteps())
        std::fprintf(out, "  %-24s %8.1f ms\n", step.name.c_str(), step.ms);
    if (!bench.rowLoads().empty())
        std::fprintf(out, "rows loaded as the show came to them (left out of the frames):\n");
    for (const RowLoad& load : bench.rowLoads())
        std::fprintf(out, "  %-16s at %7.3f s   init %6.1f ms, prewarm %6.1f ms\n", load.name.c_str(),
                     load.timeMs / 1000.0, load.initMs, load.prewarmMs);
    std::fprintf(out, "peak resident memory: %.1f MiB\n", peakResidentMiB());
}

// Three columns for the frame, then three per timeline row. A row that did not draw leaves its
// three fields empty; one drawn without fragment counts leaves only the third empty.
bool writeBenchCsv(const std::string& path, const Bench& bench, std::string& error)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(f, "time_s,frame_ms,fixed_ms");
    for (int i = 0; i < TIMELINE_ROWS; ++i)
        std::fprintf(f, ",%s_ms,%s_triangles,%s_fragments", timeline[i].name, timeline[i].name, timeline[i].name);
    std::fprintf(f, "\n");
    for (const FrameFigures& frame : bench.frames()) {
        std::fprintf(f, "%.3f,%.3f,%.3f", frame.timeMs / 1000.0, frame.frameMs, frame.fixedMs());
        for (int i = 0; i < TIMELINE_ROWS; ++i) {
            if (!frame.drawn[i])
                std::fprintf(f, ",,,");
            else if (bench.countsFragments())
                std::fprintf(f, ",%.3f,%llu,%llu", frame.ownMs[i], static_cast<unsigned long long>(frame.triangles[i]),
                             static_cast<unsigned long long>(frame.fragments[i]));
            else
                std::fprintf(f, ",%.3f,%llu,", frame.ownMs[i], static_cast<unsigned long long>(frame.triangles[i]));
        }
        std::fprintf(f, "\n");
    }
    for (double ms : bench.emptyFrames()) {
        // The empty time field marks an empty frame for readBenchCsv.
        std::fprintf(f, ",%.3f,%.3f", ms, ms);
        for (int i = 0; i < TIMELINE_ROWS; ++i)
            std::fprintf(f, ",,,");
        std::fprintf(f, "\n");
    }
    // Closing writes out what is still buffered, so a failure may show only here.
    const bool ok = std::fclose(f) == 0;
    if (!ok)
        error = "cannot write " + path;
    return ok;
}

namespace {

// Keeps empty fields, as they carry meaning: "a,,b" gives "a", "" and "b".
std::vector<std::string> csvFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

// The whole field must be one finite number: "1.5x", "nan" and "" are refused.
bool csvNumber(const std::string& field, double& value)
{
    char* end = nullptr;
    value = std::strtod(field.c_str(), &end);
    return !field.empty() && *end == '\0' && std::isfinite(value);
}

// The header names this program's timeline rows, in order.
bool isHeader(const std::vector<std::string>& fields)
{
    // Row i starts at field 3 + 3 * i, so row 2 at field 9. The caller has checked the number of
    // fields.
    for (int i = 0; i < TIMELINE_ROWS; ++i) {
        if (fields[3 + 3 * i] != std::string(timeline[i].name) + "_ms")
            return false;
    }
    return fields[0] == "time_s";
}

// One frame's line; false when a field is not a number where one belongs.
bool readFrameLine(const std::vector<std::string>& fields, FrameFigures& frame)
{
    double seconds = 0, triangles = 0, fragments = 0;
    if (!csvNumber(fields[0], seconds) || !csvNumber(fields[1], frame.frameMs))
        return false;
    // Rounded, not cut off: 1.005 * 1000 comes out just under 1005.
    frame.timeMs = static_cast<int>(std::lround(seconds * 1000.0));
    for (int i = 0; i < TIMELINE_ROWS; ++i) {
        // The fixed_ms field is passed over, so fixedMs() of a frame read back does not give the
        // written value.
        const std::string* row = &fields[3 + 3 * i];
        frame.drawn[i] = !row[0].empty();
        if (!frame.drawn[i])
            continue;
        if (!csvNumber(row[0], frame.ownMs[i]) || !csvNumber(row[1], triangles)
            || (!row[2].empty() && !csvNumber(row[2], fragments)))
            return false;
        frame.triangles[i] = static_cast<uint64_t>(triangles);
        frame.fragments[i] = row[2].empty() ? 0 : static_cast<uint64_t>(fragments);
    }
    return true;
}

} // namespace

// Appends to `frames` and `empty`; on failure they keep what was added before the bad line and
// possibly a partly filled entry. A line is handled when its newline arrives.
bool readBenchCsv(const std::string& path, std::vector<FrameFigures>& frames, std::vector<double>& empty,
                  std::string& error)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    const size_t columns = 3 + 3 * TIMELINE_ROWS;
    std::string line;
    int lineNumber = 0;
    bool ok = true;
    for (int c; ok && (c = std::fgetc(f)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        const std::vector<std::string> fields = csvFields(line);
        ok = fields.size() == columns;
        // The first line must be the header; after it, an empty first field tells an empty frame
        // from a drawn one.
        if (ok && ++lineNumber == 1)
            ok = isHeader(fields);
        else if (ok && fields[0].empty())
            ok = csvNumber(fields[1], empty.emplace_back());
        else if (ok)
            ok = readFrameLine(fields, frames.emplace_back());
        line.clear();
    }
    std::fclose(f);
    if (!ok || lineNumber == 0)
        error = path + " line " + std::to_string(lineNumber) + ": not a frame of this program's bench";
    return ok && lineNumber > 0;
}

// A row that never drew gets 0, so positions still match the timeline; the empty frame's median
// comes last.
std::vector<double> frameMedians(const std::vector<FrameFigures>& frames, const std::vector<double>& empty)
{
    std::vector<double> medians;
    for (int i = 0; i < TIMELINE_ROWS; ++i)
        medians.push_back(median(rowColumns(frames, i).frame));
    medians.push_back(median(empty));
    return medians;
}
