// jubilee-capture's command line: one table of options, from which come the parser, the
// usage line and help text, and the arguments each job of a --jobs capture is given. An
// option is added by adding its row. The rows marked shared are jubilee's options too: its
// entry point reads them with the same rows (parseShowOptions).
#include "capture/capture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/demo.h"
#include "fx/schedule.h"

namespace {

bool parseNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    // Refuses text with no number in it, text with anything after the number, and "inf", "nan" or
    // a value too large for a double.
    return end != text && *end == '\0' && std::isfinite(value);
}

// Goes through a double, so "6e1" is read as 60 while "60.5" is refused. The range is checked
// before the cast, which keeps the cast defined; `out` is left alone on failure.
bool parseWhole(const char* text, int lowest, int highest, int& out)
{
    double value = 0;
    if (!parseNumber(text, value) || value < lowest || value > highest || value != std::floor(value))
        return false;
    out = static_cast<int>(value);
    return true;
}

// A time in seconds, kept in whole milliseconds.
bool parseSeconds(const char* text, int& ms)
{
    double seconds = 0;
    // The upper limit keeps the result, at most 100000000 ms, well inside an int.
    if (!parseNumber(text, seconds) || seconds < 0 || seconds > 100000)
        return false;
    // Rounded, not cut: a decimal such as 5.309 has no exact double, and a product just under 5309
    // would otherwise lose a millisecond.
    ms = static_cast<int>(std::lround(seconds * 1000.0));
    return true;
}

bool parseStills(const std::string& list, std::vector<int>& stills)
{
    size_t pos = 0;
    // `<=` lets the loop see an empty last item, so "1,2," and an empty list are refused by
    // parseSeconds and not quietly accepted. After the last item `pos` is one past the size, which
    // ends the loop.
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string::npos)
            comma = list.size();
        int ms = 0;
        if (!parseSeconds(list.substr(pos, comma - pos).c_str(), ms))
            return false;
        stills.push_back(ms);
        pos = comma + 1;
    }
    // FrameSchedule walks the stills in order and checkTogether takes the front as the earliest,
    // so the list must be sorted. A duplicate would be drawn a second time. A repeated --frames
    // adds to the list, which is why the whole of it is sorted again.
    std::sort(stills.begin(), stills.end());
    stills.erase(std::unique(stills.begin(), stills.end()), stills.end());
    return true;
}

// Milliseconds as the seconds the parser reads back to the same value ("5.309").
std::string seconds(int ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%03d", ms / 1000, ms % 1000);
    return text;
}

// One option. `read` takes its value (null for a flag) and answers whether it was usable;
// `give` answers whether a job of a --jobs capture is given the option, with its value.
// A null `read` is an option answered before parsing (--help, --version). A `shared` option
// is one jubilee takes too.
struct OptionRow {
    bool shared;
    const char* name;
    const char* value; // its value as the help names it; null: a flag
    std::string takes; // what its value must be, for the message on a bad one
    const char* help;  // one paragraph, wrapped by the help
    bool (*read)(const char* text, CaptureOptions& o);
    bool (*give)(const CaptureOptions& o, std::string& value);
};

// The `give` of options that stay with the parent process: measuring, --jobs itself, and those
// answered before parsing.
bool never(const CaptureOptions&, std::string&)
{
    return false;
}

// The order of the rows is the order of the usage line, the help and the job arguments. `read` may
// be null, but `give` may not: jobArguments calls it unchecked. `give` may fill `v` even when it
// answers false, as --until does at its default of -1; the text is then not used.
const OptionRow OPTIONS[] = {
    {false, "--fps", "N", "a whole number from 1 to 1000",
     "frame k is drawn at demo time k/N (whole ms); default 60",
     [](const char* t, CaptureOptions& o) { return parseWhole(t, 1, 1000, o.fps); },
     [](const CaptureOptions& o, std::string& v) { v = std::to_string(o.fps); return true; }},
    {false, "--frames", "T1,T2,...", "times in seconds separated by commas",
     "save the frames at those demo times (seconds) as PNG files named like 005.309.png",
     [](const char* t, CaptureOptions& o) { return parseStills(t, o.stillsMs); },
     [](const CaptureOptions& o, std::string& v) {
         // `v` must come in empty, since the times are appended: 1000 and 5309 ms become
         // "1.000,5.309".
         for (int ms : o.stillsMs)
             v += (v.empty() ? "" : ",") + seconds(ms);
         return !o.stillsMs.empty();
     }},
    {false, "--out", "DIR", "a folder",
     "the folder for the stills, made with its parents; default the working folder",
     [](const char* t, CaptureOptions& o) { o.outDir = t; return true; },
     [](const CaptureOptions& o, std::string& v) { v = o.outDir; return true; }},
    {false, "--video", "FILE", "a file name",
     "the demo as a video with its music (needs ffmpeg)",
     [](const char* t, CaptureOptions& o) { o.videoFile = t; return true; },
     [](const CaptureOptions& o, std::string& v) { v = o.videoFile; return !v.empty(); }},
    {true, "--from", "T", "a time in seconds",
     "start at demo time T (seconds): the first frame is the first k/fps at or after T; "
     "a video and its music start there",
     [](const char* t, CaptureOptions& o) { return parseSeconds(t, o.fromMs); },
     [](const CaptureOptions& o, std::string& v) { v = seconds(o.fromMs); return o.fromMs > 0; }},
    {false, "--until", "T", "a time in seconds",
     "stop at demo time T (seconds)",
     [](const char* t, CaptureOptions& o) { return parseSeconds(t, o.untilMs); },
     [](const CaptureOptions& o, std::string& v) { v = seconds(o.untilMs); return o.untilMs >= 0; }},
    {false, "--size", "WxH", "WIDTHxHEIGHT, each side a whole number from 16 to " + std::to_string(MAX_SIZE_SIDE),
     "draw at W x H pixels (default 1280x720); other shapes than 16:9 get black bars",
     [](const char* t, CaptureOptions& o) { return parseSize(t, o.width, o.height); },
     [](const CaptureOptions& o, std::string& v) {
         v = std::to_string(o.width) + "x" + std::to_string(o.height);
         return true;
     }},
    {false, "--bench", nullptr, "",
     "print per timeline row the frame time, the row's own cost, the puffs' and the fixed cost, "
     "triangles and fragments; "
     "start-up by step and peak memory; at another --size, also each row's time at 1280x720",
     [](const char*, CaptureOptions& o) { o.bench = true; return true; }, never},
    {false, "--bench-out", "FILE", "a file name",
     "write the figures of every frame as CSV",
     [](const char* t, CaptureOptions& o) { o.benchOut = t; return true; }, never},
    {false, "--plot", "FILE", "a file name",
     "draw frame time over the show as SVG",
     [](const char* t, CaptureOptions& o) { o.plotFile = t; return true; }, never},
    {false, "--puff-squares", nullptr, "",
     "draw every puff on its whole texture square, as the cloud was first drawn "
     "(the same look at about three times the fill)",
     [](const char*, CaptureOptions& o) { o.puffSquares = true; return true; },
     [](const CaptureOptions& o, std::string&) { return o.puffSquares; }},
    {false, "--jobs", "N", "a whole number from 1 to 64",
     "share the frames among N processes (default: one per core); stills and video are "
     "the same as with --jobs 1. A bench always runs as one job",
     [](const char* t, CaptureOptions& o) { return parseWhole(t, 1, 64, o.jobs); }, never},
    {false, "--slice", "K/N", "K/N with 0 <= K < N",
     "draw only slice K (from 0) of N of the kept frames; what --jobs gives each job "
     "(a video's segments are left unjoined)",
     [](const char* t, CaptureOptions& o) {
         char end = 0;
         // The extra %c catches anything after N: "1/4" converts two items and passes, "1/4x"
         // converts three and is refused. The fields are written before the range is checked, so
         // `options` is not usable after a failure.
         return std::sscanf(t, "%d/%d%c", &o.slice, &o.slices, &end) == 2 && o.slices >= 1 && o.slice >= 0
             && o.slice < o.slices;
     },
     [](const CaptureOptions& o, std::string& v) {
         v = std::to_string(o.slice) + "/" + std::to_string(o.slices);
         // A single slice is the default, so jobArguments with n = 1 gives no --slice.
         return o.slices > 1;
     }},
    {true, "--help", nullptr, "", "print the usage and the options, and exit", nullptr, never},
    {true, "--version", nullptr, "", "print the version and exit", nullptr, never},
};

// The row an argument names, as "--name" or, for an option with a value, "--name=value"
// (`value` then points at the value in the argument; else it is null).
const OptionRow* findOption(const char* argument, const char*& value)
{
    value = nullptr;
    for (const OptionRow& row : OPTIONS) {
        const size_t length = std::strlen(row.name);
        if (std::strcmp(argument, row.name) == 0)
            return &row;
        // The match on `length` characters makes argument[length] readable, and asking for '='
        // there keeps a longer name with the same beginning from matching. Flags are left out, so
        // "--bench=1" names no row.
        if (row.value && std::strncmp(argument, row.name, length) == 0 && argument[length] == '=') {
            value = argument + length + 1;
            return &row;
        }
    }
    return nullptr;
}

// Reads the option at argv[i] through its row (moving i past its value); false with `error`.
bool readOption(const OptionRow& row, const char* inlineValue, int argc, char** argv, int& i,
                CaptureOptions& options, std::string& error)
{
    const char* value = inlineValue;
    // Without an inline value the next argument is taken, whatever it looks like. "--out=" has an
    // inline value, the empty text, and so does not reach for the next one.
    if (row.value && !value) {
        if (i + 1 >= argc) {
            error = std::string(row.name) + " needs a value";
            return false;
        }
        value = argv[++i];
    }
    // A row with a null `read` is accepted here and changes nothing.
    if (row.read && !row.read(value, options)) {
        error = std::string(row.name) + " takes " + row.takes;
        return false;
    }
    return true;
}

// What the options ask for together; false with `error` when they do not fit.
bool checkTogether(const CaptureOptions& options, std::string& error)
{
    // The first misfit found is the one reported. The result is read from `error`, so it must be
    // empty on entry.
    if (!options.videoFile.empty() && (options.width % 2 || options.height % 2))
        error = "--video needs an even width and height";
    else if (options.fromMs >= showSchedule().length * 1000)
        error = "--from is at or past the demo's end (" + seconds(static_cast<int>(showSchedule().length * 1000)) + " s)";
    else if (options.untilMs >= 0 && options.untilMs < options.fromMs)
        error = "--until is before --from";
    else if (!options.stillsMs.empty() && options.stillsMs.front() < options.fromMs)
        error = "--frames asks for " + seconds(options.stillsMs.front()) + ", before --from " + seconds(options.fromMs);
    return error.empty();
}

// The capture changes into the data folder's parent: the user's paths are kept as given.
void makeAbsolute(std::string& path)
{
    std::error_code error;
    // An empty path stays empty, because that is how the options say no such file was asked for.
    if (!path.empty())
        path = std::filesystem::absolute(path, error).string();
}

} // namespace

bool parseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    // Digits only, so signs, spaces and a second "x" are refused ("1280x720x2" leaves "720x2" as
    // the height). Five digits at most keep std::stoi from throwing on overflow.
    const auto side = [](const std::string& digits, int& out) {
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(digits);
        return out >= 16 && out <= MAX_SIZE_SIDE;
    };
    int w = 0, h = 0;
    if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h))
        return false;
    // Written only once both sides are good, so a bad size leaves the caller's values as they
    // were.
    width = w;
    height = h;
    return true;
}

// Options take effect in the order given, so a repeated one overrides the earlier, apart from
// --frames, which adds up. On failure `options` may be partly filled.
bool parseCaptureOptions(int argc, char** argv, CaptureOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        const OptionRow* row = findOption(argv[i], value);
        if (!row) {
            error = std::string("unknown argument: ") + argv[i];
            return false;
        }
        if (!readOption(*row, value, argc, argv, i, options, error))
            return false;
    }
    // Done after the loop so that the order of the arguments does not matter: --until may stand
    // before --from.
    if (!checkTogether(options, error))
        return false;
    // jobArguments passes these on already absolute, so each job writes to the same places.
    for (std::string* path : {&options.outDir, &options.videoFile, &options.benchOut, &options.plotFile})
        makeAbsolute(*path);
    return true;
}

bool parseShowOptions(int argc, char** argv, int& fromMs, std::vector<std::string>& rest, std::string& error)
{
    CaptureOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        const OptionRow* row = findOption(argv[i], value);
        if (!row || !row->shared) {
            // The value of an option that is not shared is passed on as an argument of its own:
            // "--fps 30" puts two entries in `rest`.
            rest.push_back(argv[i]);
            continue;
        }
        if (!readOption(*row, value, argc, argv, i, options, error))
            return false;
    }
    // Only --from can differ from its default in this local `options`, so of the joint checks only
    // the one against the demo's end can fail here.
    if (!checkTogether(options, error))
        return false;
    fromMs = options.fromMs;
    return true;
}

std::string captureUsage()
{
    const std::string lead = "usage: jubilee-capture ";
    std::string usage = lead, line;
    for (const OptionRow& row : OPTIONS) {
        const std::string item = "[" + std::string(row.name) + (row.value ? std::string(" ") + row.value : "") + "]";
        // Breaks before an item that would pass column 80, counting the lead that later lines
        // repeat as spaces. The first line fits exactly: 23 for the lead, 42 for the first three
        // items, a space and 14 for "[--video FILE]" make 80. An item too long for a line stands
        // alone, as an empty line is not broken.
        if (!line.empty() && lead.size() + line.size() + 1 + item.size() > 80) {
            usage += line + "\n" + std::string(lead.size(), ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + item;
    }
    return usage + line + "\n";
}

std::string captureHelp()
{
    // The Windows text has no `+` before it because it joins the literal above it; a `+` put after
    // that literal would break the build without _WIN32.
    return captureUsage() + "\nRuns the demo on a fixed-step clock and saves stills, a video or timings.\n\n"
        + optionHelpLines(captureOptionDocs(), 24)
        + "\nReports go to standard error. On a machine without a display, run it under\nxvfb-run.\n"
#ifdef _WIN32
          "The Windows build has no --video and runs --jobs as one job (both are Linux-only).\n"
#endif
        ;
}

std::vector<OptionDoc> captureOptionDocs()
{
    std::vector<OptionDoc> docs;
    for (const OptionRow& row : OPTIONS)
        docs.push_back({row.name, row.value ? row.value : "", row.help});
    return docs;
}

std::vector<std::string> jobArguments(const CaptureOptions& options, int k, int n)
{
    // `give` reads the slice from the options, so it is set on a copy.
    CaptureOptions job = options;
    job.slice = k;
    job.slices = n;
    std::vector<std::string> args;
    for (const OptionRow& row : OPTIONS) {
        // Made anew for each row, since the `give` of --frames appends to it.
        std::string value;
        if (!row.give(job, value))
            continue;
        // Name and value go in as separate arguments, so a value needs no quoting here: job 1 of 4
        // gets "--slice", "1/4". A flag gets its name alone.
        args.push_back(row.name);
        if (row.value)
            args.push_back(value);
    }
    return args;
}

std::vector<std::string> captureOptionNames()
{
    std::vector<std::string> names;
    // Includes --help and --version, which have rows although the parser does nothing for them.
    for (const OptionRow& row : OPTIONS)
        names.push_back(row.name);
    return names;
}
