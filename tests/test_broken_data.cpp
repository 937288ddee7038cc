// What the effects cannot draw without, taken away in turn from the data jubilee-capture reads:
// each shader file of the logo and the puffs missing or not compiling, the puff texture missing
// or not a PNG. Each gives one report naming the file (and what the compiler or the loader
// said), the effect's row is dropped, and the stills of the rest of the show are those of the
// intact data without that effect: both effects only add light, so no pixel may be brighter
// than the intact still's, the effect's own stills must lose light, and stills where the
// effect does not show stay byte for byte the same.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "window_test_support.h"

namespace {

// 22 s: the logo over the first title's ground; 51 s: the hand-over from Ostrel to Quorv, the
// puffs at full brightness; 93 s: the Vop hall.
const char* const TIMES = "22,51,93";
const std::vector<std::string> STILLS = {"022.000.png", "051.000.png", "093.000.png"};

struct Breakage {
    const char* name;
    const char* file;   // under data/, or inside data/oldies.zip
    bool garbled;       // present but not readable as what it is, rather than missing
    const char* report; // the report's text, caption included
    const char* row;    // the timeline row dropped
    std::vector<bool> shows; // per still: whether the row adds light there
};

void PrintTo(const Breakage& b, std::ostream* out)
{
    *out << b.name;
}

// Replaces data/`file` (a link to the build's data) with a copy the test may change, or takes it
// out of the folder; a file of the puff archive is taken out of a copy of the archive.
void breakFile(const std::string& folder, const Breakage& b)
{
    const std::string data = folder + "/data/";
    const std::string file = b.file;
    std::string command;
    if (file.rfind("oldies/", 0) == 0) {
        command = "cd '" + folder + "' && cp --remove-destination \"$(readlink data/oldies.zip)\" data/oldies.zip"
                  " && zip -q -d data/oldies.zip 'data/" + file + "'";
        if (b.garbled)
            command += " && mkdir -p g/data/oldies && head -c 3000 /dev/zero | tr '\\0' x > 'g/data/" + file +
                       "' && cd g && zip -q ../data/oldies.zip 'data/" + file + "'";
    } else if (b.garbled) {
        // The first "main" becomes "main oops": a syntax error on that line.
        command = "cp --remove-destination \"$(readlink '" + data + file + "')\" '" + data + file +
                  "' && sed -i '0,/main/s/main/main oops/' '" + data + file + "'";
    } else {
        command = "rm '" + data + file + "'";
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The lines of the capture's standard error that are reports: "Caption: text", the caption
// starting with Error or Warning.
std::vector<std::string> reportLines(const std::string& errors)
{
    std::vector<std::string> lines;
    std::istringstream in(errors);
    std::string line;
    while (std::getline(in, line))
        if ((line.rfind("Error", 0) == 0 || line.rfind("Warning", 0) == 0) && line.find(": ") != std::string::npos)
            lines.push_back(line);
    return lines;
}

struct Comparison {
    int brighter = 0;  // pixel channels above the intact still's, beyond rounding and the grade's
                       // pull of dark pixels toward the show's navy (a pixel that lost light
                       // may gain up to three levels of blue)
    long long lost = 0; // light lost: the sum over all channels of intact minus broken
    bool same = true;
};

Comparison compare(const Frame& broken, const Frame& intact)
{
    Comparison c;
    for (int y = 0; y < intact.height(); ++y)
        for (int x = 0; x < intact.width(); ++x) {
            const irr::video::SColor p = broken.pixel(x, y), q = intact.pixel(x, y);
            for (const int d : {int(p.getRed()) - int(q.getRed()), int(p.getGreen()) - int(q.getGreen()),
                                int(p.getBlue()) - int(q.getBlue())}) {
                c.brighter += d > 3;
                c.lost -= d;
                c.same = c.same && d == 0;
            }
        }
    return c;
}

class BrokenData : public ::testing::TestWithParam<Breakage> {
protected:
    static void SetUpTestSuite()
    {
        intact = new std::string(makeTempFolder());
        const std::string folder = makeDemoFolder(false);
        std::string errors;
        ASSERT_TRUE(captureStills(folder, TIMES, *intact, &errors)) << errors;
        ASSERT_EQ(reportLines(errors), std::vector<std::string>{}) << errors;
    }
    static void TearDownTestSuite()
    {
        delete intact;
        intact = nullptr;
    }
    static std::string* intact;
};
std::string* BrokenData::intact = nullptr;

TEST_P(BrokenData, OneReportAndTheShowGoesOnWithoutTheEffect)
{
    const Breakage& b = GetParam();
    ASSERT_NE(intact, nullptr);
    const std::string folder = makeDemoFolder(false);
    breakFile(folder, b);
    const std::string out = folder + "/out";
    std::string errors;
    ASSERT_TRUE(captureStills(folder, TIMES, out, &errors)) << errors;
    const std::vector<std::string> reports = reportLines(errors);
    ASSERT_EQ(reports.size(), 2u) << errors;
    EXPECT_EQ(reports[0].substr(0, std::strlen(b.report)), b.report) << errors;
    if (b.report[std::strlen(b.report) - 1] == ' ') { // the compiler's first line follows
        EXPECT_NE(reports[0].find("error"), std::string::npos) << reports[0];
    }
    EXPECT_EQ(reports[1], std::string("Error: Can't init Fx: ") + b.row);

    for (size_t i = 0; i < STILLS.size(); ++i) {
        const Frame broken(out + "/" + STILLS[i]), whole(*intact + "/" + STILLS[i]);
        ASSERT_TRUE(broken.loaded() && whole.loaded()) << STILLS[i];
        const Comparison c = compare(broken, whole);
        std::printf("%s %s: %d channels brighter, %lld light lost\n", b.name, STILLS[i].c_str(), c.brighter, c.lost);
        EXPECT_EQ(c.brighter, 0) << STILLS[i] << ": something was drawn that the intact show does not draw";
        if (b.shows[i])
            // The effect's light is gone: at least a hundredth of a level per channel on average.
            EXPECT_GT(c.lost, 3LL * broken.width() * broken.height() / 100) << STILLS[i];
        else
            EXPECT_TRUE(c.same) << STILLS[i];
    }
}

const char* const PUFFS = "fx_puffpts";
const char* const LOGO = "fx_logopts";
const std::vector<bool> PUFF_STILLS = {true, true, true};
const std::vector<bool> LOGO_STILLS = {true, false, false};

INSTANTIATE_TEST_SUITE_P(Effects, BrokenData,
    ::testing::Values(
        Breakage{"PuffVertexShaderMissing", "fx_puffpts.vs", false,
                 "Error/puffpts: File not found: data/fx_puffpts.vs", PUFFS, PUFF_STILLS},
        Breakage{"PuffPixelShaderMissing", "fx_puffpts.fs", false,
                 "Error/puffpts: File not found: data/fx_puffpts.fs", PUFFS, PUFF_STILLS},
        Breakage{"PuffVertexShaderBroken", "fx_puffpts.vs", true,
                 "Error/puffpts: Shader data/fx_puffpts.vs does not compile: ", PUFFS, PUFF_STILLS},
        Breakage{"PuffPixelShaderBroken", "fx_puffpts.fs", true,
                 "Error/puffpts: Shader data/fx_puffpts.fs does not compile: ", PUFFS, PUFF_STILLS},
        Breakage{"PuffTextureMissing", "oldies/trebbopuff.png", false,
                 "Error/puffpts: File not found: data/oldies/trebbopuff.png", PUFFS, PUFF_STILLS},
        Breakage{"PuffTextureNotAPng", "oldies/trebbopuff.png", true,
                 "Error/puffpts: Texture data/oldies/trebbopuff.png does not load: LOAD PNG: not really a png",
                 PUFFS, PUFF_STILLS},
        Breakage{"LogoVertexShaderMissing", "fx_logopts.vs", false,
                 "Error/logopts: File not found: data/fx_logopts.vs", LOGO, LOGO_STILLS},
        Breakage{"LogoPixelShaderMissing", "fx_logopts.fs", false,
                 "Error/logopts: File not found: data/fx_logopts.fs", LOGO, LOGO_STILLS},
        Breakage{"LogoVertexShaderBroken", "fx_logopts.vs", true,
                 "Error/logopts: Shader data/fx_logopts.vs does not compile: ", LOGO, LOGO_STILLS},
        Breakage{"LogoPixelShaderBroken", "fx_logopts.fs", true,
                 "Error/logopts: Shader data/fx_logopts.fs does not compile: ", LOGO, LOGO_STILLS}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

} // namespace
