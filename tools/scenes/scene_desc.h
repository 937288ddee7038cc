// Scene descriptions: the readable text files under content/scenes that scenegen turns into
// .irr scenes and .irrmesh meshes. One statement a line; '#' starts a comment.
//   scene NAME                       the scene's name: data/oldies/NAME.irr, meshes in data/oldies/NAME/
//   ambient R,G,B                    the scene's ambient light (0..1)
//   geometry ID RECIPE key=value ... a generated mesh, data/oldies/NAME/ID.irrmesh
//   KIND key=value ...               a node: mesh, light, empty, billboard, skydome;
//                                    indented two spaces more than the line above: its child
// Values: numbers, comma lists (x,y,z), words; a node's keys are listed in scene_build.cpp.
#pragma once

#include <map>
#include <string>
#include <vector>

using Params = std::map<std::string, std::string>;

struct MeshDesc {
    std::string id;
    std::string recipe;
    Params params;
    int line = 0;
};

struct NodeDesc {
    std::string kind;
    Params params;
    int line = 0;
    std::vector<NodeDesc> children;
};

struct SceneDesc {
    std::string name;
    float ambient[3] = {0, 0, 0};
    std::vector<MeshDesc> meshes;
    std::vector<NodeDesc> nodes;
};

// A texture file of the scene's own folder that a node names ("texture=x.png", "mat1.texture=x.png",
// "texture2=..."): `name` is the file without ".png", the recipe that makes it. Paths from the
// data folder ("data/...") are other files' and not listed.
struct TextureUse {
    std::string name;
    int line = 0;
};

// A fault in a description: the line it is on (0: none in particular) and what is wrong.
struct DescError {
    int line = 0;
    std::string what;
};

// "line 12: what", or `what` alone when no line is at fault: the text the tools print.
std::string describe(const DescError& error);

// Parses a description. False with `error` set on the first malformed line.
bool parseScene(const std::string& text, SceneDesc& scene, DescError& error);
// Reads the description in the file `path` and parses it. False with `error` set on an
// unreadable file ("cannot read the description") or the first malformed line.
bool readSceneFile(const std::string& path, SceneDesc& scene, DescError& error);

// Every texture use of the scene's nodes, in the order of the description.
std::vector<TextureUse> sceneTextureUses(const SceneDesc& scene);

// Reads a parameter: the value, or `fallback` when absent. Throws nothing: a malformed number
// sets `ok` to false.
float paramFloat(const Params& params, const std::string& key, float fallback, bool& ok);
int paramInt(const Params& params, const std::string& key, int fallback, bool& ok);
// A comma list of exactly `count` numbers.
bool paramFloats(const Params& params, const std::string& key, float* out, int count, bool& ok);
std::string paramString(const Params& params, const std::string& key, const std::string& fallback = "");
