// Entry point of jubilee-capture. See capture.h for what it does; --help lists the options.
#include <cstdio>
#include <string>

#include "capture/capture.h"
#include "core/program_info.h"
#include "platform/data_folder.h"

// Options are parsed before enterDataFolder because parsing makes the user's relative paths
// absolute, which must happen in the folder they were typed in. Bad arguments exit with 2, a
// missing data folder with 1, otherwise runCapture decides.
int main(int argc, char** argv)
{
    const std::string help = captureHelp();
    if (answerInfoOption(argc, argv, "jubilee-capture", help.c_str()))
        return 0;
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "jubilee-capture: %s\n%s", error.c_str(), captureUsage().c_str());
        return 2;
    }
    std::string missing;
    if (!enterDataFolder(missing)) {
        std::fprintf(stderr, "jubilee-capture: %s\n", missing.c_str());
        return 1;
    }
    return runCapture(options);
}
