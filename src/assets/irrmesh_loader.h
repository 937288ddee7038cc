// A fast reader for the engine's static mesh files (.irrmesh) as the scene tools write them.
// It makes the very mesh the engine's own loader makes: the same buffers, vertex and index
// types, numbers parsed by the engine's fast_atof, materials read by the engine's attribute
// reader. What it leaves out is the engine loader's cost, most of an effect's init: that
// loader widens the whole file to wchar_t, copies every text node and, through sscanf,
// scans the rest of the text once per vertex. A file laid out otherwise (another vertex
// type, a missing section) it leaves to the engine's loader, which reads it as before.
#pragma once

#include <irrlicht.h>

class IrrMeshLoader : public irr::scene::IMeshLoader {
public:
    // `sceneManager` gives the video driver and file system for materials; not grabbed.
    explicit IrrMeshLoader(irr::scene::ISceneManager* sceneManager);
    bool isALoadableFileExtension(const irr::io::path& filename) const override;
    irr::scene::IAnimatedMesh* createMesh(irr::io::IReadFile* file) override;

private:
    irr::scene::ISceneManager* sceneManager;
};

// Adds a fast mesh reader to `sceneManager`, ahead of the engine's own.
void addIrrMeshLoader(irr::scene::ISceneManager* sceneManager);
