// texgen_<group> OUT.png RECIPE: writes the named recipe of its group (recipes.h) as a PNG.
// Stops the build with one line when the recipe is unknown or the file cannot be written.
#include <cstdio>
#include <string>

#include "recipes.h"

namespace {

int fail(const std::string& where, const std::string& what)
{
    std::fprintf(stderr, "texgen: [%s] %s\n", where.c_str(), what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "texgen: usage: texgen OUT.png RECIPE\n");
        return 1;
    }
    const Recipe* recipe = findRecipe(argv[2]);
    if (!recipe)
        return fail(argv[2], "no such recipe");
    if (!writePng(recipe->make(), argv[1], recipe->grey))
        return fail(argv[1], "cannot write the image");
    return 0;
}
