// The cloud of soft puffs drawn over every other effect (the timeline's last row).
// Its brightness is set from outside: the frame loop writes `color` before every frame,
// alpha 1 at a hand-over and 0.02 between them; the shaders get it unchanged.
#pragma once

#include <irrlicht.h>

#include <vector>

#include "core/fx.h"
#include "fx/shader_constants.h"

// The polygon every puff is drawn in: corners (u, v) in the puff texture's square, -1..1 on
// each axis (u = -1 is the texture's left edge, v = -1 its first row), in order around it.
using PuffOutline = std::vector<irr::core::vector2df>;

// The whole texture square: four corners.
PuffOutline squareOutline();

// The convex polygon of `sides` sides (edges at fixed directions) around every texel of
// `image` whose premultiplied brightness, max(r, g, b) x alpha (0..1), reaches `threshold`.
// The square when no texel does or the image is missing.
PuffOutline fitPuffOutline(const irr::video::IImage* image, int sides, float threshold);

// How far out the puff reaches at brightness thresholds `threshold` x 2^(k / stepsPerOctave),
// k = 0 .. count-1, as fractions of the first: the radius of the farthest texel that reaches
// each threshold; 0 where no texel does.
std::vector<float> puffReach(const irr::video::IImage* image, float threshold, int count, int stepsPerOctave);

class PuffPtsShaderCallBack;

// The cloud turns about X and Y at rates that move linearly over the first 180 s (X from 10 to
// -10 degrees a second, Y from -10 to 10) and hold after: its turn at `time`, summed over the
// motion steps (fx/motion_steps.h) up to `time` and at the rate of `time` from the last step on.
irr::core::vector3df puffCloudRotation(double time);

class PuffPtsFx : public Fx {
public:
    ~PuffPtsFx() override;
    bool init() override;
    void deinit() override;
    void render(double time, int timeMs) override;

    irr::video::SColorf color{0.0f, 0.0f, 0.0f, 1.0f};
    // A start-up setting, read by init (set it before the init pass): with `squares` every puff
    // covers the whole texture square, as the cloud was first drawn (a reference for
    // comparisons; about three times the shaded fragments); else each is fitted (the show's).
    void setSquares(bool squares) { fitted = !squares; }
    // With `all`, the quad pass sends every puff's quad, as the cloud was first drawn (a
    // reference for comparisons: the same picture); else only those its vertex shader may put
    // on the screen at the frame (the show's). Read at every frame.
    void setAllQuads(bool all) { allQuads = all; }

    // The puff node while the effect is initialised, else null (for tests).
    irr::scene::IMeshSceneNode* node() const { return puffNode; }

private:
    void keepQuads(irr::scene::IMesh* mesh, irr::u32 corners);
    void selectQuads(irr::video::IVideoDriver* driver);
    void drawSprites(irr::video::IVideoDriver* driver);

    // Made at init, handed to both shader materials, dropped at deinit (the materials keep
    // their own references while the driver holds them).
    PuffPtsShaderCallBack* callback = nullptr;
    irr::scene::ISceneManager* sceneManager = nullptr;
    irr::scene::IMeshSceneNode* puffNode = nullptr;
    // The sprite pass: one point a puff, in a buffer of its own; none with squares.
    StaticPoints sprites;
    irr::video::SMaterial spriteMaterial;
    // The puffs' texture where init added it to the driver (deinit removes it), else null.
    irr::video::ITexture* addedTexture = nullptr;
    bool fitted = true;
    bool allQuads = false;
    // Each mesh buffer's whole index list, as built: the quad pass sends a selection of it
    // (selectQuads), from the second frame after init on; and each puff's centre and random
    // value, in the mesh's order, which that selection reads.
    std::vector<std::vector<irr::u16>> quadIndices;
    struct PuffSeed {
        irr::core::vector3df centre;
        irr::f32 g;
    };
    std::vector<PuffSeed> puffs;
    irr::u32 indicesPerPuff = 6;
    bool quadBufferMade = false;
};

extern PuffPtsFx puffPtsFx;

// The cloud's mesh for a screen of `width` x `height`: 16,384 puffs, each a fan over `outline`
// whose vertices share the puff's centre; the normal holds the corner offset (x, y; the square's
// corners are 0.01 of the screen's height from the centre) and the puff's random value (z), the
// texture coordinates the corner's place in the texture. As many mesh buffers as 16-bit indices
// need. The caller owns the returned mesh.
irr::scene::SMesh* buildPuffMesh(irr::u32 width, irr::u32 height, const PuffOutline& outline = squareOutline());
