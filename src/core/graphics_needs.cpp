// The driver feature check (see graphics_needs.h). The list names each feature as a user
// could look it up, with the OpenGL version that brought it.
#include "core/graphics_needs.h"

using namespace irr;

std::string missingGraphicsFeatures(video::IVideoDriver* driver)
{
    struct Need {
        video::E_VIDEO_DRIVER_FEATURE feature;
        const char* name;
    };
    static const Need NEEDS[] = {
        {video::EVDF_ARB_GLSL, "GLSL shaders (OpenGL 2.0)"},
        {video::EVDF_ARB_VERTEX_PROGRAM_1, "ARB vertex programs (OpenGL 1.4)"},
        {video::EVDF_ARB_FRAGMENT_PROGRAM_1, "ARB fragment programs (OpenGL 1.4)"},
        {video::EVDF_MULTITEXTURE, "multitexturing (OpenGL 1.3)"},
    };
    std::string missing;
    for (const Need& need : NEEDS)
        if (!driver->queryFeature(need.feature))
            missing += std::string(missing.empty() ? "" : "\n") + need.name;
    return missing;
}
