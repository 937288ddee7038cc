// Entry point of jubilee-capture. See capture.h for what it does; --help lists the options.
#include <cstdio>
#include <string>

#include "capture/capture.h"
#include "platform/data_folder.h"

int main(int argc, char** argv)
{
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "jubilee-capture: %s\n", error.c_str());
        std::fprintf(stderr,
            "usage: jubilee-capture [--fps N] [--frames T1,T2,... --out DIR] [--video FILE]\n"
            "                       [--until T] [--bench] [--size WxH]\n");
        return 2;
    }
    enterDataFolder();
    return runCapture(options);
}
