// Entry point of `jubilee`: answers --help and --version, finds the data folder, joins the
// arguments into the command-line text and runs the demo. "jubilee w" runs in a 1280x720
// window, anything else full screen. Exit code 1 when the data folder is missing or the
// window cannot be made.
#include <string>

#include "core/demo.h"
#include "core/program_info.h"
#include "fx/schedule.h"
#include "platform/data_folder.h"
#include "platform/message_box.h"
#include "platform/timer_resolution.h"

namespace {

const char* const HELP =
    "usage: jubilee [w] [--help] [--version]\n"
    "\n"
    "A self-running real-time audiovisual demo with music, 195 seconds long.\n"
    "\n"
    "  w, W, wide, ...  a first argument starting with w or W: a 1280x720 window\n"
    "                   any other argument, or none: full screen at the screen's own size\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Escape or closing the window ends the demo. Its data is read from data/ in the\n"
    "working folder, beside the program, or in ../share/jubilee/ from the program's folder.\n";

} // namespace

int main(int argc, char** argv)
{
    if (answerInfoOption(argc, argv, "jubilee", HELP))
        return 0;
    std::string missing;
    if (!enterDataFolder(missing)) {
        showWarningBox("Error/data", missing.c_str());
        return 1;
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }

    beginTimerResolution();
    const bool ok = runDemo(showSchedule(), commandLine.c_str());
    endTimerResolution();
    return ok ? 0 : 1;
}
