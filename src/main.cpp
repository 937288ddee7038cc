// Entry point of `jubilee`: answers --help and --version, takes --from (read by the capture's
// option table, so both programs take it alike), --watch, --full-size and --frame-times, finds
// the data folder, joins the other arguments into the command-line text and runs the show's
// schedule. "jubilee w" runs in a 1280x720 window, anything else full screen. Exit code 2 for a
// bad --from or a frame-times file that cannot be written, 1 when the data folder is missing or
// the window cannot be made. The answers and a bad --from go to the console the program was
// started from (on Windows, where it has none of its own).
#include <cstdio>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "core/demo.h"
#include "core/frame_times.h"
#include "core/player_options.h"
#include "core/program_info.h"
#include "fx/schedule.h"
#include "platform/data_folder.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/timer_resolution.h"

int main(int argc, char** argv)
{
    const Schedule schedule = showSchedule();
    std::vector<std::string> rest;
    std::string why;
    int fromMs = 0;
    const bool usable = parseShowOptions(argc, argv, fromMs, rest, why);
    // These answers are for the console the program was typed in.
    if (!usable || hasInfoOption(argc, argv))
        useStartingConsole();
    if (answerInfoOption(argc, argv, "jubilee", playerHelp(schedule.length).c_str()))
        return 0;
    if (!usable) {
        std::fprintf(stderr, "jubilee: %s\n", why.c_str());
        return 2;
    }
    const PlayerArguments arguments = playerArguments(rest);
    // The frame-times file is made before the show, so a folder that cannot take it is known at once.
    FrameTimes frameTimes(schedule);
    if (!arguments.error.empty()
        || (!arguments.frameTimes.empty() && !frameTimes.write(arguments.frameTimes, why))) {
        std::fprintf(stderr, "jubilee: %s\n", arguments.error.empty() ? why.c_str() : arguments.error.c_str());
        return 2;
    }
    std::string missing;
    if (!enterDataFolder(missing)) {
        showWarningBox("Error/data", missing.c_str());
        return 1;
    }

    beginTimerResolution();
    const bool ok = runDemo(schedule, arguments.commandLine.c_str(), fromMs, arguments.watch,
                            arguments.frameTimes.empty() ? nullptr : &frameTimes, arguments.fullSize);
    endTimerResolution();
    if (ok && !arguments.frameTimes.empty() && !frameTimes.write(arguments.frameTimes, why)) {
        std::fprintf(stderr, "jubilee: %s\n", why.c_str());
        return 1;
    }
    return ok ? 0 : 1;
}
