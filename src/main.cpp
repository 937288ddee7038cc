// Entry point of `jubilee`: answers --help and --version, takes --from and --frame-times, finds
// the data folder, joins the other arguments into the command-line text and runs the show's
// schedule. "jubilee w" runs in a 1280x720 window, anything else full screen. Exit code 2 for a
// bad --from or a frame-times file that cannot be written, 1 when the data folder is missing or
// the window cannot be made.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/demo.h"
#include "core/frame_times.h"
#include "core/program_info.h"
#include "fx/schedule.h"
#include "platform/data_folder.h"
#include "platform/message_box.h"
#include "platform/timer_resolution.h"

namespace {

const char* const HELP =
    "usage: jubilee [w] [--from T] [--full-size] [--frame-times FILE] [--help] [--version]\n"
    "\n"
    "A self-running real-time audiovisual demo with music, 195 seconds long.\n"
    "\n"
    "  w, W, wide, ...  a first argument starting with w or W: a 1280x720 window\n"
    "                   any other argument, or none: full screen at the screen's own size\n"
    "  --from T         start the show and its music T seconds in (0 <= T < 195)\n"
    "  --full-size      always draw the picture at the window's size (by default it is\n"
    "                   drawn smaller, to half each side at the least, and scaled up while\n"
    "                   the machine cannot keep 60 frames a second)\n"
    "  --frame-times FILE\n"
    "                   write every frame shown to FILE as CSV when the show ends: its\n"
    "                   demo time, the real ms since the frame before, the picture's\n"
    "                   scale, the rows drawn\n"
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

// The seconds of "--from T" as whole ms; false, with the reason in `why`, when T is not a
// number of seconds within the show.
bool parseFrom(const char* text, int& ms, std::string& why)
{
    char* end = nullptr;
    const double seconds = text ? std::strtod(text, &end) : 0.0;
    if (!text || end == text || *end != '\0' || !std::isfinite(seconds)) {
        why = std::string("--from needs a number of seconds, not \"") + (text ? text : "") + "\"";
        return false;
    }
    if (seconds < 0 || seconds >= DEMO_LENGTH) {
        why = std::string("--from ") + text + ": the show runs from 0 to 195 seconds";
        return false;
    }
    ms = static_cast<int>(std::lround(seconds * 1000));
    return true;
}

// What the player is asked for besides the command-line text.
struct PlayerChoices {
    int fromMs = 0;
    bool fullSize = false;
    std::string frameTimes; // the file, absolute; empty: none
};

// Takes --from T (or --from=T), --full-size and --frame-times FILE out of the arguments and joins
// the rest, one space apart, into the command-line text. False, with the reason in `why`, for a
// bad or missing T or a missing FILE.
bool readArguments(int argc, char** argv, std::string& commandLine, PlayerChoices& choices, std::string& why)
{
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (std::strcmp(argv[i], "--full-size") == 0) {
            choices.fullSize = true;
            continue;
        }
        if (std::strcmp(argv[i], "--frame-times") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                why = "--frame-times needs a file name";
                return false;
            }
            std::error_code error; // the program changes into its data folder's parent
            choices.frameTimes = std::filesystem::absolute(argv[++i], error).string();
            continue;
        }
        if (std::strcmp(argv[i], "--from") == 0) {
            value = i + 1 < argc ? argv[++i] : nullptr;
        } else if (std::strncmp(argv[i], "--from=", 7) == 0) {
            value = argv[i] + 7;
        } else {
            if (!commandLine.empty())
                commandLine += ' ';
            commandLine += argv[i];
            continue;
        }
        if (!parseFrom(value, choices.fromMs, why))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (answerInfoOption(argc, argv, "jubilee", HELP))
        return 0;
    std::string commandLine;
    std::string why;
    PlayerChoices choices;
    if (!readArguments(argc, argv, commandLine, choices, why)) {
        std::fprintf(stderr, "jubilee: %s\n", why.c_str());
        return 2;
    }
    // The file is made before the show, so a folder that cannot take it is known at once.
    FrameTimes frameTimes(showSchedule());
    if (!choices.frameTimes.empty() && !frameTimes.write(choices.frameTimes, why)) {
        std::fprintf(stderr, "jubilee: %s\n", why.c_str());
        return 2;
    }
    std::string missing;
    if (!enterDataFolder(missing)) {
        showWarningBox("Error/data", missing.c_str());
        return 1;
    }

    beginTimerResolution();
    const bool ok = runDemo(showSchedule(), commandLine.c_str(), choices.fromMs,
                            choices.frameTimes.empty() ? nullptr : &frameTimes, choices.fullSize);
    endTimerResolution();
    if (ok && !choices.frameTimes.empty() && !frameTimes.write(choices.frameTimes, why)) {
        std::fprintf(stderr, "jubilee: %s\n", why.c_str());
        return 1;
    }
    return ok ? 0 : 1;
}
