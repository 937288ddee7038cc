// docgen: writes the documents that list the programs' options and keys (the manual page, the
// archives' README.txt files) from the tables the programs themselves parse and obey, so they
// cannot disagree, and the schedule file the soundtrack's marks are read from.
//   docgen TEMPLATE OUT VERSION
//   docgen --schedule OUT
// Each @NAME@ of the template is replaced (see fields()); an unknown one stops the build:
//   docgen: [packaging/jubilee.6.in:12] unknown field @KEYZ@
// The schedule file is "length L" and one "row NAME SHOW_START SHOW_END HOLD_START HOLD_END"
// per timeline row, in seconds; it is rewritten only when it changes, so that a rebuilt
// effect does not make the music again.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "core/demo.h"
#include "core/player_options.h"
#include "fx/schedule.h"

namespace {

std::string lengthText()
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", showSchedule().length);
    return text;
}

// Text set in roff: backslashes and hyphens escaped, a line never starting with a control
// character.
std::string roff(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

// A help paragraph as a sentence: capital first letter, full stop at the end.
std::string sentence(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".";
}

std::string manSynopsis(const std::vector<OptionDoc>& options)
{
    std::string out;
    for (const OptionDoc& o : options) {
        if (o.value.empty())
            out += ".RB [ " + roff(o.name) + " ]\n";
        else
            out += ".RB [ " + roff(o.name) + "\n.IR " + roff(o.value) + " ]\n";
    }
    return out;
}

std::string manOptions(const std::vector<OptionDoc>& options)
{
    std::string out;
    for (const OptionDoc& o : options) {
        out += ".TP\n";
        out += o.value.empty() ? ".B " + roff(o.name) + "\n" : ".BI " + roff(o.name) + " \" " + roff(o.value) + "\"\n";
        out += roff(sentence(o.help)) + "\n";
    }
    return out;
}

std::string manKeys(const std::vector<KeyDoc>& keys)
{
    std::string out;
    for (const KeyDoc& k : keys)
        out += ".TP\n.B " + roff(k.key) + "\n" + roff(sentence(k.does)) + "\n";
    return out;
}

// The lines of `text` with `indent` spaces before each, the last newline dropped (the
// template's line ends it).
std::string indented(const std::string& text, size_t indent)
{
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        out += (out.empty() ? "" : "\n") + std::string(indent, ' ') + line;
    return out;
}

struct Field {
    const char* name;
    std::function<std::string()> text;
};

std::vector<Field> fields(const std::string& version)
{
    const double length = showSchedule().length;
    return {
        {"VERSION", [version] { return version; }},
        {"LENGTH", [] { return lengthText(); }},
        {"PLAYER_SYNOPSIS_MAN", [length] { return manSynopsis(playerOptionDocs(length)); }},
        {"PLAYER_OPTIONS_MAN", [length] { return manOptions(playerOptionDocs(length)); }},
        {"CAPTURE_SYNOPSIS_MAN", [] { return manSynopsis(captureOptionDocs()); }},
        {"CAPTURE_OPTIONS_MAN", [] { return manOptions(captureOptionDocs()); }},
        {"KEYS_MAN", [] { return manKeys(playerKeyDocs()); }},
        // keyHelpLines indents by two already.
        {"KEYS_TEXT", [] { return indented(keyHelpLines(playerKeyDocs(), 22), 2); }},
    };
}

int fail(const std::string& where, const std::string& what)
{
    std::fprintf(stderr, "docgen: [%s] %s\n", where.c_str(), what.c_str());
    return 1;
}

std::string scheduleText()
{
    const Schedule schedule = showSchedule();
    std::string out = "# The show's schedule in seconds, from the timeline table (src/fx/schedule.h).\n";
    char line[256];
    std::snprintf(line, sizeof line, "length %.10g\n", schedule.length);
    out += line;
    for (int i = 0; i < schedule.count; ++i) {
        const TimelineEntry& row = schedule.rows[i];
        std::snprintf(line, sizeof line, "row %s %.10g %.10g %.10g %.10g\n", row.name, row.showStart, row.showEnd,
                      row.holdStart, row.holdEnd);
        out += line;
    }
    return out;
}

// Writes `text` to `path` unless the file already holds it.
bool writeWhenChanged(const std::string& path, const std::string& text)
{
    std::ifstream old(path, std::ios::binary);
    std::ostringstream had;
    if (old && (had << old.rdbuf()) && had.str() == text)
        return true;
    std::ofstream file(path, std::ios::binary);
    return static_cast<bool>(file << text);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--schedule")
        return writeWhenChanged(argv[2], scheduleText()) ? 0 : fail(argv[2], "cannot write the file");
    if (argc != 4) {
        std::fprintf(stderr, "docgen: usage: docgen TEMPLATE OUT VERSION | docgen --schedule OUT\n");
        return 2;
    }
    const std::string templatePath = argv[1], outPath = argv[2];
    std::ifstream in(templatePath);
    if (!in)
        return fail(templatePath, "cannot read the template");
    const std::vector<Field> known = fields(argv[3]);
    std::string out, line;
    for (int number = 1; std::getline(in, line); ++number) {
        for (size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at)) {
            const size_t end = line.find('@', at + 1);
            const std::string name = end == std::string::npos ? "" : line.substr(at + 1, end - at - 1);
            if (name.empty() || name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") != std::string::npos) {
                ++at; // a lone @ (an address) is text
                continue;
            }
            const Field* field = nullptr;
            for (const Field& f : known)
                field = name == f.name ? &f : field;
            if (!field)
                return fail(templatePath + ":" + std::to_string(number), "unknown field @" + name + "@");
            std::string text = field->text();
            // A roff block ends in a newline; on a line of its own it replaces the line.
            if (!text.empty() && text.back() == '\n' && line == "@" + name + "@")
                text.pop_back();
            line.replace(at, end - at + 1, text);
            at += text.size();
        }
        out += line + "\n";
    }
    std::ofstream file(outPath, std::ios::binary);
    if (!(file << out))
        return fail(outPath, "cannot write the file");
    return 0;
}
