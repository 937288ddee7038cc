// scenegen ROOT SCENE.scene: builds the scene described in SCENE.scene (content/scenes) into
// ROOT/data/oldies/NAME.irr, with its generated meshes in ROOT/data/oldies/NAME/. Textures the
// scene names must already lie under ROOT. Stops the build with one line on any fault.
#include <filesystem>

#include <irrlicht.h>

#include "scene_build.h"
#include "scene_desc.h"
#include "xml_utf8.h"

using namespace irr;

namespace {

int fail(const std::string& source, const std::string& what)
{
    std::fprintf(stderr, "scenegen: [%s] %s\n", source.c_str(), what.c_str());
    return 1;
}

// Writes the scene as the engine serialises it, with paths as the demo asks for them.
bool saveScene(scene::ISceneManager* smgr, const std::string& path)
{
    io::IFileSystem* fs = smgr->getFileSystem();
    io::IWriteFile* file = fs->createAndWriteFile(path.c_str());
    if (!file)
        return false;
    io::IXMLWriter* writer = fs->createXMLWriter(file);
    // Paths are written relative to the root, so they read "data/oldies/..." as the demo asks.
    const io::path reference = fs->getWorkingDirectory();
    const bool ok = writer && smgr->saveScene(writer, reference);
    if (writer)
        writer->drop();
    file->drop();
    return ok && tidyEngineXml(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "scenegen: usage: scenegen ROOT SCENE.scene\n");
        return 2;
    }
    const std::string source = argv[2];
    SceneDesc scene;
    DescError error;
    if (!readSceneFile(source, scene, error))
        return fail(source, describe(error));
    std::error_code unentered;
    std::filesystem::current_path(argv[1], unentered);
    if (unentered)
        return fail(source, std::string("cannot enter ") + argv[1]);

    SIrrlichtCreationParameters params;
    params.DriverType = video::EDT_NULL;
    params.LoggingLevel = ELL_ERROR;
    IrrlichtDevice* device = createDeviceEx(params);
    scene::ISceneManager* smgr = device->getSceneManager();
    smgr->getRootSceneNode()->setID(-1);
    int code = 0;
    if (!buildScene(smgr, scene, error))
        code = fail(source, describe(error));
    else if (!saveScene(smgr, "data/oldies/" + scene.name + ".irr"))
        code = fail(source, "cannot write data/oldies/" + scene.name + ".irr");
    device->drop();
    return code;
}
