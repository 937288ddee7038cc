// The table of texture recipes.
#include "recipes.h"

#include "puff_textures.h"

namespace {
const Recipe recipes[] = {
    {"trebbopuff", makeTrebboPuff, false},
};
}

const Recipe* findRecipe(const std::string& name)
{
    for (const Recipe& r : recipes)
        if (name == r.name)
            return &r;
    return nullptr;
}
