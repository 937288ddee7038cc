// sceneassets SCENE.scene OUT.cmake: what the build must know of a scene before anything is
// made, read with the scene parser itself: its name, the ids of its generated meshes and the
// textures of its own folder it names, written as CMake variables (SCENE_NAME, SCENE_GEOMETRY,
// SCENE_TEXTURES). Run at configure time by tools/scenes/CMakeLists.txt; stops it with one line
// on a description that does not parse. OUT is rewritten only when it changes.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "scene_desc.h"

namespace {

int fail(const std::string& source, const std::string& what)
{
    std::fprintf(stderr, "sceneassets: [%s] %s\n", source.c_str(), what.c_str());
    return 1;
}

// Names become file names and CMake words: letters, digits, '_', '-' and '.' only.
bool plainName(const std::string& name)
{
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    }
    return !name.empty();
}

// The first name that is not plain, as a fault of its line; false when all are plain.
bool oddName(const SceneDesc& scene, DescError& error)
{
    if (!plainName(scene.name))
        error = {0, "scene name \"" + scene.name + "\" may hold only letters, digits, '_', '-' and '.'"};
    for (const MeshDesc& mesh : scene.meshes) {
        if (error.what.empty() && !plainName(mesh.id))
            error = {mesh.line, "geometry id \"" + mesh.id + "\" may hold only letters, digits, '_', '-' and '.'"};
    }
    for (const TextureUse& use : sceneTextureUses(scene)) {
        if (error.what.empty() && !plainName(use.name))
            error = {use.line, "texture \"" + use.name + "\" may hold only letters, digits, '_', '-' and '.'"};
    }
    return !error.what.empty();
}

std::string listing(const SceneDesc& scene)
{
    std::string text = "set(SCENE_NAME \"" + scene.name + "\")\nset(SCENE_GEOMETRY";
    for (const MeshDesc& mesh : scene.meshes)
        text += " \"" + mesh.id + "\"";
    text += ")\nset(SCENE_TEXTURES";
    std::set<std::string> listed;
    for (const TextureUse& use : sceneTextureUses(scene)) {
        if (listed.insert(use.name).second)
            text += " \"" + use.name + "\"";
    }
    return text + ")\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "sceneassets: usage: sceneassets SCENE.scene OUT.cmake\n");
        return 2;
    }
    const std::string source = argv[1];
    SceneDesc scene;
    DescError error;
    if (!readSceneFile(source, scene, error) || oddName(scene, error))
        return fail(source, describe(error));
    const std::string out = listing(scene);
    std::ifstream old(argv[2]);
    std::stringstream written;
    written << old.rdbuf();
    if (old && written.str() == out)
        return 0;
    std::ofstream file(argv[2], std::ios::binary);
    file << out;
    return file.flush() ? 0 : fail(source, std::string("cannot write ") + argv[2]);
}
