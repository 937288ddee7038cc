// The help text's layout of option and key rows (core/command_docs.h): names in a column,
// their text wrapped beside them.
#include "core/command_docs.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr size_t WIDTH = 80;

// `head` padded to `column`, then `text`'s words wrapped to the width.
std::string wrappedRow(const std::string& head, const std::string& text, size_t column)
{
    std::string out, line = head;
    line.resize(std::max(column, line.size() + 1), ' ');
    std::istringstream words(text);
    bool first = true;
    for (std::string word; words >> word; first = false) {
        if (!first && line.size() + 1 + word.size() > WIDTH) {
            out += line + "\n";
            line = std::string(column, ' ');
            first = true;
        }
        line += (first ? "" : " ") + word;
    }
    return out + line + "\n";
}

} // namespace

std::string optionHelpLines(const std::vector<OptionDoc>& options, size_t column)
{
    std::string help;
    for (const OptionDoc& o : options)
        help += wrappedRow("  " + o.name + (o.value.empty() ? "" : " " + o.value), o.help, column);
    return help;
}

std::string keyHelpLines(const std::vector<KeyDoc>& keys, size_t column)
{
    std::string help;
    for (const KeyDoc& k : keys)
        help += wrappedRow("  " + k.key, k.does, column);
    return help;
}
