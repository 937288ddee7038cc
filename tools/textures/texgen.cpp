// texgen OUT.png RECIPE: writes the named texture recipe as a PNG.
// Stops the build with one line when the recipe is unknown or the file cannot be written.
#include <cstdio>
#include <string>

#include "recipes.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "texgen: usage: texgen OUT.png RECIPE\n");
        return 1;
    }
    const Recipe* recipe = findRecipe(argv[2]);
    if (!recipe) {
        std::fprintf(stderr, "texgen: [%s] no such recipe\n", argv[2]);
        return 1;
    }
    if (!writePng(recipe->make(), argv[1], recipe->grey)) {
        std::fprintf(stderr, "texgen: [%s] cannot write the image\n", argv[1]);
        return 1;
    }
    return 0;
}
