// Named texture recipes. Each <group>_textures.cpp holds one group's recipes and lists them in
// its RECIPES table; texgen_<group> (and texcheck_<group>) is texgen.cpp (texcheck.cpp) linked
// with exactly that one group, so editing a recipe re-links two small programs and re-makes only
// the textures of its group.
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

// The recipes of the group this program is linked with, in the order they are defined.
extern const RecipeList RECIPES;

// Null when the group has no recipe of that name.
inline const Recipe* findRecipe(const std::string& name)
{
    for (const Recipe& r : RECIPES)
        if (name == r.name)
            return &r;
    return nullptr;
}
