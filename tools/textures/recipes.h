// Named texture recipes: each makes one image of the demo's data. texgen writes them by name;
// scenes add theirs to the table in recipes.cpp.
#pragma once

#include <string>

#include "texture_lib.h"

struct Recipe {
    const char* name;   // the file's base name, e.g. "trebbopuff"
    Image (*make)();
    bool grey;          // written as an 8-bit grey-scale PNG (height maps)
};

// Null when there is no recipe of that name.
const Recipe* findRecipe(const std::string& name);
