// The command line of `jubilee`: its options as one table, from which come its --help, the
// manual page's and the README.txt files' lists (tools/docgen), and its parser.
#pragma once

#include <string>
#include <vector>

#include "core/command_docs.h"

// The options in the order the help lists them; `showLength` is the show's length in seconds.
std::vector<OptionDoc> playerOptionDocs(double showLength);

// The whole --help text: usage, options, keys (playerKeyDocs) and where the data is read.
std::string playerHelp(double showLength);

// What the command line asks of the player.
struct PlayerArguments {
    std::string commandLine; // the other arguments, one space apart (wantsWindow reads it)
    int fromMs = 0;          // --from
    bool watch = false;      // --watch
};

// Takes --from T (or --from=T) and --watch out of the arguments and joins the rest into the
// command-line text. False, with the reason in `why`, when T is missing, not a number or not
// within 0 <= T < showLength.
bool readPlayerArguments(int argc, char** argv, double showLength, PlayerArguments& arguments, std::string& why);
