// Entry point of `jubilee`: answers --help and --version, takes --from (read by the capture's
// option table, so both programs take it alike), finds the data folder, joins the other
// arguments into the command-line text and runs the show's schedule. "jubilee w" runs in a
// 1280x720 window, anything else full screen. Exit code 2 for a bad --from, 1 when
// the data folder is missing or the window cannot be made.
#include <cstdio>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "core/demo.h"
#include "core/program_info.h"
#include "fx/schedule.h"
#include "platform/data_folder.h"
#include "platform/message_box.h"
#include "platform/timer_resolution.h"

namespace {

const char* const HELP =
    "usage: jubilee [w] [--from T] [--help] [--version]\n"
    "\n"
    "A self-running real-time audiovisual demo with music, 195 seconds long.\n"
    "\n"
    "  w, W, wide, ...  a first argument starting with w or W: a 1280x720 window\n"
    "                   any other argument, or none: full screen at the screen's own size\n"
    "  --from T         start the show and its music T seconds in (0 <= T < 195)\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Keys while it plays:\n"
    "  Space                pause and resume, picture and music together\n"
    "  Left, Right          5 seconds back, forward\n"
    "  Page Up, Page Down   30 seconds back, forward\n"
    "  Home                 back to the start\n"
    "  Escape               end the demo (so does closing the window)\n"
    "\n"
    "Its data is read from data/ in the working folder, beside the program, or in\n"
    "../share/jubilee/ from the program's folder.\n";

// The arguments other than the options jubilee shares with the capture, one space apart: the
// command-line text the show reads ("w" for a window).
std::string joined(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += (text.empty() ? "" : " ") + argument;
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (answerInfoOption(argc, argv, "jubilee", HELP))
        return 0;
    std::vector<std::string> rest;
    std::string why;
    int fromMs = 0;
    if (!parseShowOptions(argc, argv, fromMs, rest, why)) {
        std::fprintf(stderr, "jubilee: %s\n", why.c_str());
        return 2;
    }
    const std::string commandLine = joined(rest);
    std::string missing;
    if (!enterDataFolder(missing)) {
        showWarningBox("Error/data", missing.c_str());
        return 1;
    }

    beginTimerResolution();
    const bool ok = runDemo(showSchedule(), commandLine.c_str(), fromMs);
    endTimerResolution();
    return ok ? 0 : 1;
}
