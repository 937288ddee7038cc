// The soft smoke puff drawn by the transition cloud (data/oldies/trebbopuff.png).
// A smoke puff: a radial fall-off whose rim is pushed in and out by noise, with a brighter,
// denser core and wisps in the alpha, so neighbouring puffs never look stamped.
// Each recipe is listed by name in RECIPES at the end; texgen_puff makes them.
#include "recipes.h"

#include <cmath>

namespace {

// 128x128: a white, slightly irregular puff whose alpha falls off softly to 0 at the rim.
Image makeTrebboPuff()
{
    const int size = 128;
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            const float angle = std::atan2(v, u);
            // The rim wanders by up to a fifth of the radius around the puff.
            const float rim = 0.78f + 0.2f * (fbm((angle + 3.14159f) / 6.28318f * 8, 0.5f, 8, 3, 7) - 0.5f) * 2;
            const float body = 1 - smooth(0.0f, rim, r);
            const float wisps = fbm(x / 16.0f, y / 16.0f, 8, 4, 19);
            const float alpha = std::pow(body, 1.6f) * (0.55f + 0.45f * wisps);
            const float warmth = 0.9f + 0.1f * (1 - r);
            image.at(x, y) = {warmth, warmth, 1.0f, std::fmin(alpha * 1.25f, 1.0f)};
        }
    }
    return image;
}

} // namespace

const RecipeList RECIPES = {
    {"trebbopuff", makeTrebboPuff, false},
};
