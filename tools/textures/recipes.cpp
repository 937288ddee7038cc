// The table of texture recipes.
#include "recipes.h"

#include "ostrel_textures.h"
#include "puff_textures.h"

namespace {
const Recipe recipes[] = {
    {"trebbopuff", makeTrebboPuff, false},
    {"ostrel_brass", makeOstrelBrass, false},
    {"ostrel_enamel", makeOstrelEnamel, false},
    {"ostrel_nebula", makeOstrelNebula, false},
    {"ostrel_glow", makeOstrelGlow, false},
};
}

const Recipe* findRecipe(const std::string& name)
{
    for (const Recipe& r : recipes)
        if (name == r.name)
            return &r;
    return nullptr;
}
