// The transform constants of the point-sprite shaders.
#include "fx/shader_constants.h"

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
