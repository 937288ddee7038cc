// Entry point of `jubilee`: joins the arguments into the command-line text and runs the demo.
// "jubilee w" runs in a 1280x720 window, anything else full screen. Exit code 1 only when
// the window cannot be made.
#include <string>

#include "core/demo.h"
#include "platform/data_folder.h"
#include "platform/timer_resolution.h"

int main(int argc, char** argv)
{
    enterDataFolder();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }

    beginTimerResolution();
    const bool ok = runDemo(commandLine.c_str());
    endTimerResolution();
    return ok ? 0 : 1;
}
