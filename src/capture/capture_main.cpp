// Entry point of jubilee-capture. See capture.h for what it does; --help lists the options.
#include <cstdio>
#include <string>

#include "capture/capture.h"
#include "core/program_info.h"
#include "platform/data_folder.h"

namespace {

const char* const USAGE =
    "usage: jubilee-capture [--fps N] [--frames T1,T2,... --out DIR] [--video FILE]\n"
    "                       [--until T] [--bench] [--bench-out FILE.csv] [--plot FILE.svg]\n"
    "                       [--size WxH] [--puff-squares] [--jobs N]\n"
    "                       [--help] [--version]\n";

const char* const OPTIONS =
    "\n"
    "Runs the demo on a fixed-step clock and saves stills, a video or timings.\n"
    "\n"
    "  --fps N               frame k is drawn at demo time k/N (whole ms); default 60\n"
    "  --frames T1,T2,...    save the frames at those demo times (seconds) as PNG files\n"
    "                        named like 005.309.png\n"
    "  --out DIR             the folder for the stills, made with its parents; default\n"
    "                        the working folder\n"
    "  --video FILE          the whole demo as a video with its music (needs ffmpeg)\n"
    "  --until T             stop at demo time T (seconds)\n"
    "  --bench               print per timeline row the frame time, the row's own cost,\n"
    "                        the puffs' and the fixed cost, triangles and fragments;\n"
    "                        start-up by step and peak memory; at another --size, also\n"
    "                        each row's time at 1280x720\n"
    "  --bench-out FILE      write the figures of every frame as CSV\n"
    "  --plot FILE           draw frame time over the show as SVG\n"
    "  --size WxH            draw at W x H pixels (default 1280x720); other shapes than\n"
    "                        16:9 get black bars. A size the driver cannot make: exit 2\n"
    "  --puff-squares        draw every puff on its whole texture square, as the cloud was\n"
    "                        first drawn (the same look at about three times the fill)\n"
    "  --jobs N              share the frames among N processes (default: one per core);\n"
    "                        stills and video are the same as with --jobs 1. A bench\n"
    "                        always runs as one job\n"
    "  --slice K/N           draw only slice K (from 0) of N of the kept frames; what\n"
    "                        --jobs gives each job (a video's segments are left unjoined)\n"
    "  --help                show this text and exit\n"
    "  --version             show the version and exit\n"
    "\n"
    "Reports go to standard error. On a machine without a display, run it under xvfb-run.\n"
    "The Windows build has no --video and runs --jobs as one job (both are Linux-only).\n";

} // namespace

int main(int argc, char** argv)
{
    const std::string help = std::string(USAGE) + OPTIONS;
    if (answerInfoOption(argc, argv, "jubilee-capture", help.c_str()))
        return 0;
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "jubilee-capture: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    std::string missing;
    if (!enterDataFolder(missing)) {
        std::fprintf(stderr, "jubilee-capture: %s\n", missing.c_str());
        return 1;
    }
    return runCapture(options);
}
