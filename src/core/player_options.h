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

// Takes --from T (or --from=T) out of the arguments and joins the rest, one space apart, into
// the command-line text (its first character asks for a window: wantsWindow). False, with the
// reason in `why`, when T is missing, not a number or not within 0 <= T < showLength.
bool readPlayerArguments(int argc, char** argv, double showLength, std::string& commandLine, int& fromMs,
                         std::string& why);
