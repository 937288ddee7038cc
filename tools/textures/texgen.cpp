// texgen_<group>: the texture recipes of one group (recipes.h).
//   texgen OUT.png RECIPE                      writes the named recipe as a PNG
//   texgen --check RECIPES.cpp SCENE|- NAME... checks that the textures the scene names (SCENE,
//                                              or none for "-") and the NAMEs the demo's code
//                                              loads are exactly the group's recipes
// Stops the build with one line on an unknown recipe, a recipe nothing names, a file it
// cannot read or write.
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "recipes.h"
#include "scene_desc.h"

namespace {

int fail(const std::string& where, const std::string& what)
{
    std::fprintf(stderr, "texgen: [%s] %s\n", where.c_str(), what.c_str());
    return 1;
}

// Null when the group has no recipe of that name.
const Recipe* findRecipe(const std::string& name)
{
    for (const Recipe& r : RECIPES)
        if (name == r.name)
            return &r;
    return nullptr;
}

// The first texture of `uses` with no recipe: its name and the line that names it.
const TextureUse* firstUnknown(const std::vector<TextureUse>& uses)
{
    for (const TextureUse& use : uses)
        if (!findRecipe(use.name))
            return &use;
    return nullptr;
}

// The textures a scene names, read with the scene parser itself; false with `error` set.
bool sceneTextures(const std::string& path, std::vector<TextureUse>& uses, DescError& error)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    SceneDesc scene;
    if (!in) {
        error = {0, "cannot read the description"};
        return false;
    }
    if (!parseScene(text.str(), scene, error))
        return false;
    uses = sceneTextureUses(scene);
    return true;
}

int check(const std::string& recipes, const std::string& scene, const std::vector<std::string>& loaded)
{
    std::vector<TextureUse> uses;
    DescError error;
    if (scene != "-" && !sceneTextures(scene, uses, error))
        return fail(scene, describe(error));
    if (const TextureUse* unknown = firstUnknown(uses))
        return fail(scene, describe({unknown->line, "texture \"" + unknown->name + "\" has no recipe"}));
    std::set<std::string> named(loaded.begin(), loaded.end());
    for (const std::string& name : loaded)
        if (!findRecipe(name))
            return fail(recipes, "texture \"" + name + "\", loaded by the demo, has no recipe");
    for (const TextureUse& use : uses)
        named.insert(use.name);
    for (const Recipe& r : RECIPES)
        if (!named.count(r.name))
            return fail(recipes, "recipe \"" + std::string(r.name) + "\" is named nowhere");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "--check")
        return check(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc));
    if (argc != 3) {
        std::fprintf(stderr, "texgen: usage: texgen OUT.png RECIPE | texgen --check RECIPES.cpp SCENE|- NAME...\n");
        return 1;
    }
    const Recipe* recipe = findRecipe(argv[2]);
    if (!recipe)
        return fail(argv[2], "no such recipe");
    if (!writePng(recipe->make(), argv[1], recipe->grey))
        return fail(argv[1], "cannot write the image");
    return 0;
}
