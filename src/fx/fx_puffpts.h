// The cloud of soft puffs drawn over every other effect (the timeline's last row).
// Its brightness is set from outside: the frame loop writes `color` before every frame,
// alpha 1 at a hand-over and 0.02 between them; the shaders get it unchanged.
#pragma once

#include <irrlicht.h>

#include "core/fx.h"

class PuffPtsFx : public Fx {
public:
    bool init() override;
    void deinit() override;
    void render(double time, int timeMs) override;

    irr::video::SColorf color{0.0f, 0.0f, 0.0f, 1.0f};

    // The puff node while the effect is initialised, else null (for tests).
    irr::scene::IMeshSceneNode* node() const;
};

extern PuffPtsFx puffPtsFx;

// The cloud's mesh for a screen of `width` x `height`: 16,384 puffs of four vertices sharing
// the puff's centre; the normal holds the corner offset (x, y) and the puff's random value (z).
// The caller owns the returned mesh.
irr::scene::SMesh* buildPuffMesh(irr::u32 width, irr::u32 height);
