// The scene tools on broken input. texcheck, the build's guard that a scene's textures and
// its recipe group match: a texture the scene (or the demo's code) names without a recipe, or a
// recipe nothing names, stops the build with one line naming the file to fix; a matching set
// passes silently (texcheck_ostrel: recipes ostrel_brass, ostrel_enamel, ostrel_nebula, ostrel_glow).
// scenegen: a broken description stops it with one line naming the file and the line at fault.
// And every tool's exit code: 2 for a command line it cannot use, 1 for input it cannot read or
// output it cannot write, with one line starting with its name.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "test_support.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string output;  // standard error and output together
};

ToolRun runTool(const std::string& command)
{
    ToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct CheckCase {
    const char* name;
    const char* scene;   // the description's text
    const char* loaded;  // names the demo's code loads
    const char* error;   // the one line expected, "" for a pass; SCENE stands for the file
};

const char* const ALL_FOUR = "scene fixture\n"
                             "skydome name=sky texture=ostrel_nebula.png\n"
                             "mesh name=a geometry=g texture=ostrel_brass.png mat1.texture=ostrel_enamel.png\n"
                             "  billboard name=b texture=ostrel_glow.png texture2=data/oldies/trebbopuff.png\n";

const CheckCase CASES[] = {
    {"EveryRecipeNamedPasses", ALL_FOUR, "", ""},
    {"ATextureWithNoRecipeNamesItsLine",
     "scene fixture\n"
     "mesh name=a geometry=g texture=ostrel_brass.png mat1.texture=ostrel_enamel.png\n"
     "skydome name=sky texture=ostrel_nebula.png\n"
     "  billboard name=b texture=ostrel_glow.png\n"
     "  billboard name=c texture=ostrel_rust.png\n",
     "", "texcheck: [SCENE] line 5: texture \"ostrel_rust\" has no recipe\n"},
    {"ARecipeNamedNowhereNamesTheRecipeFile",
     "scene fixture\n"
     "mesh name=a geometry=g texture=ostrel_brass.png mat1.texture=ostrel_enamel.png\n"
     "skydome name=sky texture=ostrel_nebula.png\n",
     "", "texcheck: [tools/textures/ostrel_textures.cpp] recipe \"ostrel_glow\" is named nowhere\n"},
    {"ALoadedNameCountsAsNamed",
     "scene fixture\n"
     "mesh name=a geometry=g texture=ostrel_brass.png mat1.texture=ostrel_enamel.png\n"
     "skydome name=sky texture=ostrel_nebula.png\n",
     "ostrel_glow", ""},
    {"ALoadedNameWithNoRecipe", ALL_FOUR, "ostrel_rust",
     "texcheck: [tools/textures/ostrel_textures.cpp] texture \"ostrel_rust\", loaded by the demo, has no recipe\n"},
    {"ABrokenDescriptionIsNamed", "scene fixture\n  mesh name=a\n", "",
     "texcheck: [SCENE] line 2: indented without a parent\n"},
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class Texcheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Texcheck, PassesOrStopsWithOneLine)
{
    const CheckCase& c = GetParam();
    const std::string scene = makeTempFolder() + "/fixture.scene";
    std::ofstream(scene) << c.scene;
    const ToolRun run = runTool(std::string(TEXCHECK_OSTREL_EXE) + " tools/textures/ostrel_textures.cpp " + scene + " " + c.loaded);
    std::string expected = c.error;
    if (expected.find("SCENE") != std::string::npos)
        expected.replace(expected.find("SCENE"), 5, scene);
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(run.status, expected.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Texcheck, ::testing::ValuesIn(CASES),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

struct BrokenScene {
    const char* name;
    const char* text;   // after "scene t" and a sphere "g" on lines 1 and 2
    const char* error;  // what follows "scenegen: [FILE] "
};

const BrokenScene BROKEN[] = {
    {"UnknownNodeKind", "lamp pos=0,0,0\n", "line 3: unknown node kind 'lamp'"},
    {"MeshWithoutGeometry", "mesh name=m geometry=nothing\n", "line 3: mesh needs geometry=ID of a geometry line"},
    {"UnknownMaterialKey", "mesh geometry=g shine=3\n", "line 3: unknown key 'shine'"},
    {"MalformedMaterialNumber", "mesh geometry=g shininess=bright\n", "line 3: malformed value of 'shininess'"},
    {"MissingTexture", "empty name=e\n  mesh geometry=g texture=nothere.png\n",
     "line 4: [data/oldies/t/nothere.png] texture not found"},
    {"MalformedPosition", "empty pos=1,2\n", "line 3: malformed number"},
    {"UnknownMeshRecipe", "geometry h cube size=1\n", "line 3: no mesh recipe 'cube'"},
};

void PrintTo(const BrokenScene& c, std::ostream* os)
{
    *os << c.name;
}

class ScenegenError : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(ScenegenError, StopsWithOneLineNamingTheLine)
{
    const std::string root = makeTempFolder();
    ASSERT_EQ(mkdir((root + "/data").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root + "/data/oldies").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root + "/data/oldies/t").c_str(), 0755), 0);
    const std::string scene = root + "/t.scene";
    std::ofstream(scene) << "scene t\ngeometry g sphere radius=1\n" << GetParam().text;
    const ToolRun run = runTool(std::string(SCENEGEN_EXE) + " " + root + " " + scene);
    EXPECT_EQ(run.output, "scenegen: [" + scene + "] " + GetParam().error + "\n");
    EXPECT_EQ(run.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, ScenegenError, ::testing::ValuesIn(BROKEN),
    [](const ::testing::TestParamInfo<BrokenScene>& info) { return std::string(info.param.name); });

struct ExitCase {
    const char* name;
    const char* tool;
    const char* args; // ROOT stands for an empty folder
    int code;
};

const ExitCase EXITS[] = {
    {"ZippackUsage", ZIPPACK_EXE, "", 2},
    {"ZippackMissingFile", ZIPPACK_EXE, "ROOT/a.zip ROOT ROOT/missing.png", 1},
    {"ScenegenUsage", SCENEGEN_EXE, "ROOT", 2},
    {"ScenegenMissingScene", SCENEGEN_EXE, "ROOT ROOT/missing.scene", 1},
    {"MusicgenUsage", MUSICGEN_EXE, "", 2},
    {"MusicgenMissingScore", MUSICGEN_EXE, "ROOT/missing.score ROOT/a.ogg", 1},
    {"TexgenUsage", TEXGEN_OSTREL_EXE, "ROOT/a.png", 2},
    {"TexgenUnknownRecipe", TEXGEN_OSTREL_EXE, "ROOT/a.png ostrel_rust", 2},
    {"TexgenUnwritable", TEXGEN_OSTREL_EXE, "ROOT/missing/a.png ostrel_glow", 1},
    {"TexcheckUsage", TEXCHECK_OSTREL_EXE, "tools/textures/ostrel_textures.cpp", 2},
    {"TexcheckMissingScene", TEXCHECK_OSTREL_EXE, "tools/textures/ostrel_textures.cpp ROOT/missing.scene", 1},
    {"FontbakeUsage", FONTBAKE_EXE, "ROOT/missing.ttf 16", 2},
    {"FontbakeBadCodes", FONTBAKE_EXE, "ROOT/missing.ttf 16 1-300 256 256 ROOT/a.fnt", 2},
    {"FontbakeMissingFont", FONTBAKE_EXE, "ROOT/missing.ttf 16 32-126 256 256 ROOT/a.fnt", 1},
    {"FontbakeBadLineHeight", FONTBAKE_EXE, "ROOT/missing.ttf 16 32-126 256 256 ROOT/a.fnt 7", 2},
    {"LogogenUsage", LOGOGEN_EXE, "", 2},
    {"LogogenMissingFont", LOGOGEN_EXE, "ROOT/a.wbs ROOT/missing.ttf", 1},
    {"IcongenUsage", ICONGEN_EXE, "ROOT", 2},
    {"IcongenBadSize", ICONGEN_EXE, "ROOT 0", 2},
    {"IcongenUnwritable", ICONGEN_EXE, "/proc/jubilee 16", 1},
    {"CaptureUsage", CAPTURE_EXE, "--fps 0", 2},
};

void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

class ToolExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ToolExit, FollowsTheRuleWithALineNamingTheTool)
{
    const std::string root = makeTempFolder();
    std::string args = GetParam().args;
    for (size_t at; (at = args.find("ROOT")) != std::string::npos;)
        args.replace(at, 4, root);
    const std::string tool = GetParam().tool;
    const ToolRun run = runTool("cd " + std::string(JUBILEE_SOURCE_DIR) + " && " + tool + " " + args);
    EXPECT_EQ(run.status, GetParam().code) << run.output;
    const std::string name = tool.substr(tool.rfind('/') + 1);
    EXPECT_EQ(run.output.rfind(name.substr(0, name.find('_')) + ": ", 0), 0u) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolExit, ::testing::ValuesIn(EXITS),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// sceneassets, which tells the build what a scene makes, reads the description with the scene
// parser: every geometry id, and each texture of the scene's folder once, from any key that
// names one (texture, texture2, matN.texture; in the order of its node keys), never a data/
// path nor a commented-out one.
TEST(SceneAssets, ListsWhatTheParserReadsAndStopsOnABrokenDescription)
{
    const std::string folder = makeTempFolder();
    const std::string scene = folder + "/t.scene", out = folder + "/t.assets.cmake";
    std::ofstream(scene) << "# a fixture\nscene t\ngeometry g sphere radius=1\ngeometry h2 sphere radius=2\n"
                            "mesh geometry=g texture=a.png mat12.texture=b.png # texture=c.png\n"
                            "  billboard texture=data/oldies/d.png texture2=e.png\n"
                            "mesh geometry=h2 mat1.texture=a.png\n";
    ToolRun run = runTool(std::string(SCENE_ASSETS_EXE) + " " + scene + " " + out);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(out), "set(SCENE_NAME \"t\")\nset(SCENE_GEOMETRY \"g\" \"h2\")\n"
                             "set(SCENE_TEXTURES \"b\" \"a\" \"e\")\n");

    const struct {
        const char* text;
        const char* error;
    } broken[] = {
        {"scene t\n  mesh name=a\n", "line 2: indented without a parent"},
        {"scene t\ngeometry g\"; sphere radius=1\n", "line 2: geometry id \"g\";\" may hold only letters, digits, "
                                                     "'_', '-' and '.'"},
    };
    for (const auto& b : broken) {
        std::ofstream(scene) << b.text;
        run = runTool(std::string(SCENE_ASSETS_EXE) + " " + scene + " " + out);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "sceneassets: [" + scene + "] " + b.error + "\n");
    }
}

} // namespace
