// `jubilee`'s options (core/player_options.h): the table the help and the documents list; --from
// is read by the capture's option table, the rest here.
#include "core/player_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/demo.h"

namespace {

std::string wholeSeconds(double seconds)
{
    char text[32];
    // %g drops trailing zeros, so 195.0 prints as "195", while a length such as 12.5 keeps its
    // fraction.
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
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
        {"--full-size", "", "always draw the picture at the window's size (by default it is drawn smaller, "
                            "to half each side at the least, and scaled up while the machine cannot keep up "
                            "with the display's refresh, 30 to 60 frames a second)"},
        {"--frame-times", "FILE", "write every frame shown to FILE as CSV when the show ends: its demo time, "
                                  "the real ms since the frame before, the picture's scale, the rows drawn"},
        {"--help", "", "print the usage, the options and the keys, and exit"},
        {"--version", "", "print the version and exit"},
    };
}

std::string playerHelp(double showLength)
{
    // Both lists are built here from their tables with the same 19, so an option or key added to
    // its table reaches this text without an edit here.
    return "usage: jubilee [w] [--from T] [--watch] [--full-size] [--frame-times FILE] [--help]\n"
           "               [--version]\n\n"
           "A self-running real-time audiovisual demo with music, "
        + wholeSeconds(showLength) + " seconds long.\n\n" + optionHelpLines(playerOptionDocs(showLength), 19)
        + "\nKeys while it plays:\n" + keyHelpLines(playerKeyDocs(), 19)
        + "\nIts data is read from data/ in the working folder, beside the program, or in\n"
          "../share/jubilee/ from the program's folder.\n";
}

// Reads the words once, left to right. A word that matches no option, whatever it looks like, goes
// into commandLine. A repeated --frame-times replaces the earlier file name, and an error returns
// at once with only the words before it taken in.
PlayerArguments playerArguments(const std::vector<std::string>& rest)
{
    PlayerArguments arguments;
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& argument = rest[i];
        if (argument == "--watch" || argument == "--full-size") {
            (argument == "--watch" ? arguments.watch : arguments.fullSize) = true;
            continue;
        }
        if (argument == "--frame-times") {
            // An empty name is refused like an absent one, because an empty frameTimes already
            // means that no file was asked for.
            if (i + 1 >= rest.size() || rest[i + 1].empty()) {
                arguments.error = "--frame-times needs a file name";
                return arguments;
            }
            std::error_code error; // the program changes into its data folder's parent
            // The relative name has to be resolved while the working folder is still the one the
            // user typed it in. The ++i consumes the name, so the loop does not also add it to
            // commandLine. The overload with an error code reports a filesystem failure through
            // `error` and does not throw it.
            arguments.frameTimes = std::filesystem::absolute(rest[++i], error).string();
            continue;
        }
        // The space goes in only once there is text before it: "w" and "x" give "w x", with no
        // space at either end.
        if (!arguments.commandLine.empty())
            arguments.commandLine += ' ';
        arguments.commandLine += argument;
    }
    return arguments;
}
