// texgen_<group> OUT.png RECIPE: writes the named recipe of its group (recipes.h) as a PNG.
// Stops the build with one line when the recipe is unknown or the file cannot be written.
#include <cstdio>
#include <string>

#include "recipes.h"

namespace {

// Exit code 2: the command line is wrong; 1: the image cannot be made.
int fail(const std::string& where, const std::string& what, int code = 1)
{
    std::fprintf(stderr, "texgen: [%s] %s\n", where.c_str(), what.c_str());
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "texgen: usage: texgen OUT.png RECIPE\n");
        return 2;
    }
    const Recipe* recipe = findRecipe(argv[2]);
    if (!recipe)
        return fail(argv[2], "no such recipe", 2);
    if (!writePng(recipe->make(), argv[1], recipe->grey))
        return fail(argv[1], "cannot write the image");
    return 0;
}
