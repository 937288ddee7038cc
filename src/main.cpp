// Entry point of `jubilee`: answers --help and --version, reads its command line
// (core/player_options.h), finds the data folder and runs the show's schedule. "jubilee w"
// runs in a 1280x720 window, anything else full screen. Exit code 2 for a bad --from, 1 when
// the data folder is missing or the window cannot be made.
#include <cstdio>
#include <string>

#include "core/demo.h"
#include "core/player_options.h"
#include "core/program_info.h"
#include "fx/schedule.h"
#include "platform/data_folder.h"
#include "platform/message_box.h"
#include "platform/timer_resolution.h"

int main(int argc, char** argv)
{
    const Schedule schedule = showSchedule();
    if (answerInfoOption(argc, argv, "jubilee", playerHelp(schedule.length).c_str()))
        return 0;
    PlayerArguments arguments;
    std::string why;
    if (!readPlayerArguments(argc, argv, schedule.length, arguments, why)) {
        std::fprintf(stderr, "jubilee: %s\n", why.c_str());
        return 2;
    }
    std::string missing;
    if (!enterDataFolder(missing)) {
        showWarningBox("Error/data", missing.c_str());
        return 1;
    }

    beginTimerResolution();
    const bool ok = runDemo(schedule, arguments.commandLine.c_str(), arguments.fromMs, arguments.watch);
    endTimerResolution();
    return ok ? 0 : 1;
}
