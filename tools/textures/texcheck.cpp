// texcheck_<group> RECIPES.cpp SCENE|- NAME...: checks, before any texture is made, that the
// textures the scene SCENE names (read with the scene parser; "-": no scene) and the NAMEs the
// demo's code loads are exactly the recipes of the group it is linked with (recipes.h).
// Stops the build with one line on a texture with no recipe or a recipe named nowhere, naming
// the file to fix. A program apart from texgen, so that the textures do not depend on the parser.
#include <cstdio>
#include <set>
#include <string>

#include "recipes.h"
#include "scene_desc.h"

namespace {

int fail(const std::string& where, const std::string& what)
{
    std::fprintf(stderr, "texcheck: [%s] %s\n", where.c_str(), what.c_str());
    return 1;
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
    SceneDesc scene;
    if (!readSceneFile(path, scene, error))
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
    if (argc < 3) {
        std::fprintf(stderr, "texcheck: usage: texcheck RECIPES.cpp SCENE|- NAME...\n");
        return 2;
    }
    return check(argv[1], argv[2], std::vector<std::string>(argv + 3, argv + argc));
}
