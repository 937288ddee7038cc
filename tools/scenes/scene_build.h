// Turns a parsed scene description into engine scene nodes (on the null device), writing its
// generated meshes as .irrmesh files on the way. Runs with the working directory at the folder
// that holds data/, so every path in the scene is the one the demo asks for.
#pragma once

#include <string>

#include <irrlicht.h>

#include "scene_desc.h"

// Writes every geometry of `scene` to data/oldies/NAME/ID.irrmesh and adds its nodes to
// `sceneManager`. False with `error` set on a bad node, key or recipe.
bool buildScene(irr::scene::ISceneManager* sceneManager, const SceneDesc& scene, DescError& error);
