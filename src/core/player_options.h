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

// What the rest of the command line asks of the player, once the options it shares with the
// capture (--from) are read by the capture's option table.
struct PlayerArguments {
    std::string commandLine; // the other arguments, one space apart (wantsWindow reads it)
    bool watch = false;      // --watch
    bool fullSize = false;   // --full-size
    std::string frameTimes;  // --frame-times FILE, made absolute; empty: none
    std::string error;       // why the arguments are unusable; empty: they are usable
};

// Takes --watch, --full-size and --frame-times FILE out of the arguments and joins the rest into
// the command-line text. A --frame-times without a file name sets `error`.
PlayerArguments playerArguments(const std::vector<std::string>& rest);
