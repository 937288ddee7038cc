// `jubilee`'s options (core/player_options.h): the table the help and the documents list, and
// the parser of --from. Every argument that is not --from is kept as command-line text.
#include "core/player_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/demo.h"

namespace {

std::string wholeSeconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// The seconds of "--from T" as whole ms; false, with the reason in `why`, when T is not a
// number of seconds within the show.
bool parseFrom(const char* text, double showLength, int& ms, std::string& why)
{
    char* end = nullptr;
    const double seconds = text ? std::strtod(text, &end) : 0.0;
    if (!text || end == text || *end != '\0' || !std::isfinite(seconds)) {
        why = std::string("--from needs a number of seconds, not \"") + (text ? text : "") + "\"";
        return false;
    }
    if (seconds < 0 || seconds >= showLength) {
        why = std::string("--from ") + text + ": the show runs from 0 to " + wholeSeconds(showLength) + " seconds";
        return false;
    }
    ms = static_cast<int>(std::lround(seconds * 1000));
    return true;
}

} // namespace

std::vector<OptionDoc> playerOptionDocs(double showLength)
{
    return {
        {"w", "", "a first argument starting with w or W (w, W, wide, ...): a 1280x720 window that can be "
                  "resized; any other argument, or none: full screen at the screen's own size"},
        {"--from", "T", "start the show and its music T seconds in (0 <= T < " + wholeSeconds(showLength) + ")"},
        {"--watch", "", "while it plays, set up again what reads a file the build rewrites under data/ "
                        "(a shader, a texture, a scene, the music ...), at the same demo time"},
        {"--help", "", "print the usage, the options and the keys, and exit"},
        {"--version", "", "print the version and exit"},
    };
}

std::string playerHelp(double showLength)
{
    return "usage: jubilee [w] [--from T] [--watch] [--help] [--version]\n\n"
           "A self-running real-time audiovisual demo with music, "
        + wholeSeconds(showLength) + " seconds long.\n\n" + optionHelpLines(playerOptionDocs(showLength), 19)
        + "\nKeys while it plays:\n" + keyHelpLines(playerKeyDocs(), 19)
        + "\nIts data is read from data/ in the working folder, beside the program, or in\n"
          "../share/jubilee/ from the program's folder.\n";
}

bool readPlayerArguments(int argc, char** argv, double showLength, PlayerArguments& arguments, std::string& why)
{
    std::string& commandLine = arguments.commandLine;
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (std::strcmp(argv[i], "--watch") == 0) {
            arguments.watch = true;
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
        if (!parseFrom(value, showLength, arguments.fromMs, why))
            return false;
    }
    return true;
}
