// The scene description parser.
#include "scene_desc.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Cuts at the first '#' wherever it stands, even inside a value, and strips trailing blanks and
// the '\r' of a CRLF line. Leading spaces stay, since parseLine reads the depth from them.
std::string trimComment(const std::string& line)
{
    const size_t hash = line.find('#');
    std::string s = hash == std::string::npos ? line : line.substr(0, hash);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// Consumes the rest of the line. Each word splits at its first '=', so 'a=b=c' stores 'b=c' under
// 'a', and 'a=' stores an empty value; a repeated key keeps its last value.
bool parseParams(std::istringstream& words, Params& params, std::string& error)
{
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "expected key=value, found '" + word + "'";
            return false;
        }
        params[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return true;
}

// Places a node at its depth: depth 0 at the top, depth d under the last node of depth d - 1.
bool placeNode(SceneDesc& scene, NodeDesc node, int depth, std::string& error)
{
    std::vector<NodeDesc>* level = &scene.nodes;
    // Only the last node of each level can take children: after a top-level node without any, a
    // line of depth 2 finds an empty list on its second step and fails.
    for (int d = 0; d < depth; ++d) {
        if (level->empty()) {
            error = "indented without a parent";
            return false;
        }
        level = &level->back().children;
    }
    level->push_back(std::move(node));
    return true;
}

bool parseLine(const std::string& raw, int number, SceneDesc& scene, std::string& error)
{
    const std::string line = trimComment(raw);
    size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ')
        ++indent;
    if (indent == line.size())
        return true;
    if (indent % 2 != 0) {
        error = "indent by two spaces per level";
        return false;
    }
    std::istringstream words(line);
    std::string head;
    words >> head;
    if (head == "scene") {
        if (words >> scene.name)
            return true;
        error = "scene needs a name";
        return false;
    }
    if (head == "ambient") {
        std::string value;
        words >> value;
        // Wrapped as a parameter so that paramFloats can check it; a missing value becomes an
        // empty string, which fails there. The list must be one word, so '1, 1, 1' is rejected.
        Params p{{"v", value}};
        bool ok = true;
        if (paramFloats(p, "v", scene.ambient, 3, ok) && ok)
            return true;
        error = "ambient takes R,G,B";
        return false;
    }
    if (head == "geometry") {
        MeshDesc mesh;
        mesh.line = number;
        // A '=' in the recipe means it was left out: 'geometry hull size=2' would otherwise take
        // 'size=2' as the recipe.
        if (indent != 0 || !(words >> mesh.id >> mesh.recipe) || mesh.recipe.find('=') != std::string::npos) {
            error = "geometry needs an id and a recipe, at the left margin";
            return false;
        }
        scene.meshes.push_back(mesh);
        return parseParams(words, scene.meshes.back().params, error);
    }
    NodeDesc node;
    node.kind = head;
    node.line = number;
    if (!parseParams(words, node.params, error))
        return false;
    return placeNode(scene, std::move(node), static_cast<int>(indent / 2), error);
}

// Drops a prefix that starts with 'mat' and ends at the first dot, so 'mat1.texture' is tested as
// 'texture'; a dotted key with another prefix does not match.
bool isTextureKey(const std::string& key)
{
    const size_t dot = key.find('.');
    const std::string field = key.compare(0, 3, "mat") == 0 && dot != std::string::npos ? key.substr(dot + 1) : key;
    return field == "texture" || field == "texture2";
}

// Lists a node before its children. Params is a sorted map, so within one node 'mat1.texture'
// comes before 'texture' however the line has them. Repeated names stay in the list.
void addTextureUses(const std::vector<NodeDesc>& nodes, std::vector<TextureUse>& uses)
{
    const std::string png = ".png";
    for (const NodeDesc& node : nodes) {
        for (const auto& [key, value] : node.params) {
            if (!isTextureKey(key) || value.compare(0, 5, "data/") == 0)
                continue;
            const bool isPng = value.size() > png.size() && value.compare(value.size() - png.size(), png.size(), png) == 0;
            uses.push_back({isPng ? value.substr(0, value.size() - png.size()) : value, node.line});
        }
        addTextureUses(node.children, uses);
    }
}

} // namespace

std::string describe(const DescError& error)
{
    return error.line > 0 ? "line " + std::to_string(error.line) + ": " + error.what : error.what;
}

bool readSceneFile(const std::string& path, SceneDesc& scene, DescError& error)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        error = {0, "cannot read the description"};
        return false;
    }
    return parseScene(text.str(), scene, error);
}

bool parseScene(const std::string& text, SceneDesc& scene, DescError& error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string what;
        if (!parseLine(line, number, scene, what)) {
            error = {number, what};
            return false;
        }
    }
    // Checked after the last line, so the 'scene' line may stand anywhere.
    if (scene.name.empty()) {
        error = {0, "no 'scene NAME' line"};
        return false;
    }
    return true;
}

std::vector<TextureUse> sceneTextureUses(const SceneDesc& scene)
{
    std::vector<TextureUse> uses;
    addTextureUses(scene.nodes, uses);
    return uses;
}

float paramFloat(const Params& params, const std::string& key, float fallback, bool& ok)
{
    float value = fallback;
    // An absent key leaves the fallback in place; a malformed value overwrites it, so 'abc'
    // returns 0 with `ok` false.
    paramFloats(params, key, &value, 1, ok);
    return value;
}

int paramInt(const Params& params, const std::string& key, int fallback, bool& ok)
{
    // Goes through float, so '2.9' gives 2 and whole numbers beyond 16,777,216 may be rounded.
    const float value = paramFloat(params, key, static_cast<float>(fallback), ok);
    return static_cast<int>(value);
}

// False with `ok` untouched means the key is absent; a malformed list also clears `ok`. It is
// never set to true here, so one flag can gather faults over many calls. Numbers read before the
// fault are already in `out`.
bool paramFloats(const Params& params, const std::string& key, float* out, int count, bool& ok)
{
    const auto it = params.find(key);
    if (it == params.end())
        return false;
    const char* p = it->second.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        out[i] = std::strtof(p, &end);
        // A comma must follow each number but the last, which must end the string: with count 3,
        // both '1,2' and '1,2,3,4' fail.
        if (end == p || (i + 1 < count ? *end != ',' : *end != '\0')) {
            ok = false;
            return false;
        }
        p = end + 1;
    }
    return true;
}

std::string paramString(const Params& params, const std::string& key, const std::string& fallback)
{
    const auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}
