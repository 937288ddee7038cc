// libFuzzer harness for the fast mesh-file reader: any bytes must give a mesh or nothing (the
// engine's loader then reads them), never read outside the input. Built with clang only
// (tests/fuzz/CMakeLists.txt); run by tests/fuzz/run.sh.
#include <cstddef>
#include <cstdint>
#include <string>

#include <irrlicht.h>

#include "assets/irrmesh_loader.h"

using namespace irr;

namespace {
IrrlichtDevice* nullDevice = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SIrrlichtCreationParameters params;
    params.DriverType = video::EDT_NULL;
    params.LoggingLevel = ELL_NONE;
    nullDevice = createDeviceEx(params);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    io::IReadFile* file = nullDevice->getFileSystem()->createMemoryReadFile(&bytes[0], static_cast<s32>(size), "fuzz.irrmesh", false);
    IrrMeshLoader loader(nullDevice->getSceneManager());
    scene::IAnimatedMesh* mesh = loader.createMesh(file);
    file->drop();
    if (mesh) {
        scene::IMesh* first = mesh->getMesh(0);
        for (u32 i = 0; first && i < first->getMeshBufferCount(); ++i)
            first->getMeshBuffer(i)->getBoundingBox();
        mesh->drop();
    }
    return 0;
}
