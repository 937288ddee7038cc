// The documents say what the programs do: the manual page and the archives' README.txt files
// (written by docgen from the programs' tables) and the README, against the option tables of
// both programs, the player's key table and the show's length.
#include <cstdio>
#include <regex>
#include <set>

#include "capture/capture.h"
#include "core/demo.h"
#include "core/player_options.h"
#include "fx/schedule.h"
#include "test_support.h"

namespace {

const std::string PACKAGING = std::string(JUBILEE_BUILD_DIR) + "/packaging/";

std::string lengthText()
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", showSchedule().length);
    return text;
}

// `name` as roff sets it, hyphens escaped.
std::string roff(const std::string& name)
{
    return std::regex_replace(name, std::regex("-"), "\\-");
}

std::vector<OptionDoc> everyOption()
{
    std::vector<OptionDoc> all = playerOptionDocs(showSchedule().length);
    for (const OptionDoc& o : captureOptionDocs())
        all.push_back(o);
    return all;
}

// What groff says when it formats `page` with every warning on; empty when it has nothing to say.
std::string groffWarnings(const std::string& page)
{
    const std::string command = "groff -man -ww -z '" + page + "' 2>&1";
    std::string said;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            said += buffer;
        if (pclose(pipe) != 0)
            said += "(groff failed)";
    }
    return said;
}

} // namespace

TEST(ManualPage, ListsEveryOptionOfBothProgramsAndEveryKeyAndFormatsCleanly)
{
    const std::string page = readFile(PACKAGING + "jubilee.6");
    ASSERT_FALSE(page.empty());
    for (const OptionDoc& o : everyOption())
        EXPECT_NE(page.find("\n.B" + std::string(o.value.empty() ? " " : "I ") + roff(o.name)), std::string::npos)
            << o.name;
    for (const KeyDoc& k : playerKeyDocs())
        EXPECT_NE(page.find(".B " + k.key + "\n"), std::string::npos) << k.key;
    EXPECT_NE(page.find("fixed " + lengthText() + "-second show"), std::string::npos);
    EXPECT_NE(page.find("\"jubilee " JUBILEE_VERSION "\""), std::string::npos);
    EXPECT_EQ(page.find('@'), std::string::npos) << "a field left unfilled";
    EXPECT_EQ(groffWarnings(PACKAGING + "jubilee.6"), "");
}

// Both archives' README.txt: the version, the length and every key with what it does.
TEST(ArchiveReadmes, NameEveryKeyTheLengthAndTheVersion)
{
    for (const char* name : {"README.txt", "windows-README.txt"}) {
        const std::string text = readFile(PACKAGING + name);
        ASSERT_FALSE(text.empty()) << name;
        for (const KeyDoc& k : playerKeyDocs())
            EXPECT_TRUE(std::regex_search(text, std::regex("\n +" + k.key + " +" + std::regex_replace(k.does, std::regex("[()]"), "\\$&"))))
                << name << ": " << k.key;
        EXPECT_NE(text.find(lengthText() + " seconds of"), std::string::npos) << name;
        EXPECT_NE(text.find("jubilee " JUBILEE_VERSION " - "), std::string::npos) << name;
        EXPECT_EQ(text.find('@'), std::string::npos) << name << ": a field left unfilled";
    }
}

// The README is written by hand: its table of jubilee-capture's options holds exactly the
// program's options, and it names jubilee's options, every key and the show's length.
TEST(Readme, AgreesWithTheOptionTablesTheKeysAndTheLength)
{
    const std::string readme = readFile(std::string(JUBILEE_SOURCE_DIR) + "/README.md");
    ASSERT_FALSE(readme.empty());
    std::set<std::string> listed;
    const std::regex row("\n\\| `(--[a-z-]+)");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), row); it != std::sregex_iterator(); ++it)
        listed.insert((*it)[1]);
    std::set<std::string> options;
    for (const OptionDoc& o : captureOptionDocs()) {
        if (o.name != "--help" && o.name != "--version")
            options.insert(o.name);
    }
    EXPECT_EQ(listed, options) << "the README's table of jubilee-capture's options";
    for (const OptionDoc& o : playerOptionDocs(showSchedule().length))
        EXPECT_NE(readme.find("`" + o.name), std::string::npos) << o.name;
    for (const KeyDoc& k : playerKeyDocs())
        EXPECT_NE(readme.find(k.key), std::string::npos) << k.key;
    EXPECT_NE(readme.find(lengthText() + " seconds"), std::string::npos);
}
