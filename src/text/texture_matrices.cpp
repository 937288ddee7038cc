// Texture matrices made before the show (see texture_matrices.h).
#include "text/texture_matrices.h"

using namespace irr;

// The call is made for its side effect: material is a non-const reference, so the writable getter
// is chosen, and the matrix it returns is not needed.
void holdTextureMatrices(video::SMaterial& material)
{
    for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i)
        material.getTextureMatrix(i);
}

void holdTextureMatrices(scene::ISceneNode* node)
{
    if (!node)
        return;
    for (u32 i = 0; i < node->getMaterialCount(); ++i)
        holdTextureMatrices(node->getMaterial(i));
    // The type check makes the static cast valid. An animated mesh node has another type, so just
    // its own materials are done.
    if (node->getType() == scene::ESNT_MESH) {
        if (scene::IMesh* mesh = static_cast<scene::IMeshSceneNode*>(node)->getMesh())
            for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
                holdTextureMatrices(mesh->getMeshBuffer(i)->getMaterial());
    }
    const core::list<scene::ISceneNode*>& children = node->getChildren();
    for (auto child = children.begin(); child != children.end(); ++child)
        holdTextureMatrices(*child);
}
