// Named texture recipes. Each <group>_textures.cpp holds one group's recipes and lists them in
// its RECIPES table; texgen_<group> is texgen.cpp linked with exactly that one group, so editing
// a recipe re-links one small program and re-makes only the textures of its group.
#pragma once

#include <string>
#include <vector>

#include "texture_lib.h"

struct Recipe {
    const char* name;   // the file's base name, e.g. "trebbopuff"
    Image (*make)();
    bool grey;          // written as an 8-bit grey-scale PNG (height maps)
};

using RecipeList = std::vector<Recipe>;

// The recipes of the group this texgen is linked with, in the order they are defined.
extern const RecipeList RECIPES;
