// What the documents say about a program's command line and keys, as tables: both programs'
// --help, the manual page and the archives' README.txt files are written from these rows
// (tools/docgen), so an option or a key is described once, where it is parsed or handled.
#pragma once

#include <string>
#include <vector>

// One option: its name ("--from"), the name of its value ("T"; empty for a flag) and one
// paragraph of help, without a final full stop.
struct OptionDoc {
    std::string name;
    std::string value;
    std::string help;
};

// One key of the player: its name as printed on the key ("Page Up") and what it does.
struct KeyDoc {
    std::string key;
    std::string does;
};

// The rows as --help prints them: "  NAME VALUE" padded to `column`, then the help wrapped
// to 80 columns, continuation lines indented to `column`.
std::string optionHelpLines(const std::vector<OptionDoc>& options, size_t column);
std::string keyHelpLines(const std::vector<KeyDoc>& keys, size_t column);
