// The transform constants of the point-sprite shaders, and their point-size switch.
#include "fx/shader_constants.h"

#include <GL/gl.h>
#include <GL/glext.h>

using namespace irr;

void setTransformConstants(video::IMaterialRendererServices* services)
{
    video::IVideoDriver* driver = services->getVideoDriver();
    const core::matrix4 world = driver->getTransform(video::ETS_WORLD);

    core::matrix4 invWorld = world;
    invWorld.makeInverse(); // stays the world transform when there is no inverse
    services->setVertexShaderConstant("mInvWorld", invWorld.pointer(), 16);

    core::matrix4 worldViewProj = driver->getTransform(video::ETS_PROJECTION);
    worldViewProj *= driver->getTransform(video::ETS_VIEW);
    worldViewProj *= world;
    services->setVertexShaderConstant("mWorldViewProj", worldViewProj.pointer(), 16);
    services->setVertexShaderConstant("mTransWorld", world.getTransposed().pointer(), 16);
}

void programPointSize(video::IVideoDriver* driver, bool on)
{
    if (driver->getDriverType() != video::EDT_OPENGL)
        return;
    if (on)
        glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    else
        glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
}

float largestPointSize(video::IVideoDriver* driver)
{
    if (driver->getDriverType() != video::EDT_OPENGL)
        return 0.0f;
    GLfloat range[2] = {0.0f, 0.0f};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    return range[1];
}
