// Hands a scene's textures to the driver alone (see scene_textures.h): a one-pixel texture
// takes each one's place in the engine, the pixels live on in the GL storage.
#include "fx/scene_textures.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/process.h"

using namespace irr;

namespace {

// Calls `each` with every material the nodes under `node` draw with: their own and their
// meshes' buffers' (a node that reads its mesh's materials draws those).
template <class F>
void forEachMaterial(scene::ISceneNode* node, const F& each)
{
    for (u32 i = 0; i < node->getMaterialCount(); ++i)
        each(node->getMaterial(i));
    scene::IMesh* mesh = meshDrawnBy(node);
    for (u32 i = 0; mesh && i < mesh->getMeshBufferCount(); ++i)
        each(mesh->getMeshBuffer(i)->getMaterial());
    const core::list<scene::ISceneNode*>& children = node->getChildren();
    for (auto child = children.begin(); child != children.end(); ++child)
        forEachMaterial(*child, each);
}

bool worthDropping(const video::ITexture* texture)
{
    const core::dimension2du size = texture->getSize();
    return !texture->isRenderTarget() && texture->getColorFormat() == video::ECF_A8R8G8B8
        && texture->getDriverType() == video::EDT_OPENGL && size.Width * size.Height > 1;
}

// A one-pixel texture named `name`, its GL storage holding `pixels` (A8R8G8B8, `size`) and,
// with `mipMaps`, their levels; null when the driver would not make it.
video::ITexture* leanTexture(video::IVideoDriver* driver, const io::path& name, const void* pixels,
                             core::dimension2du size, bool mipMaps, PFNGLGENERATEMIPMAPPROC generateMipmap)
{
    const bool creates = driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
    video::IImage* pixel = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(1, 1));
    pixel->fill(video::SColor(0));
    video::ITexture* lean = driver->addTexture(name, pixel);
    pixel->drop();
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, creates);
    // The engine leaves a texture it has just made bound on unit 0, and its own bookkeeping
    // says so: storage given to that binding is the new texture's.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (lean && bound != 0 && lean->hasMipMaps() == mipMaps) {
        // As the engine uploads an A8R8G8B8 image, and makes its levels.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(size.Width), static_cast<GLsizei>(size.Height), 0,
                     GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        if (mipMaps)
            generateMipmap(GL_TEXTURE_2D);
    } else if (lean) {
        driver->removeTexture(lean);
        lean = nullptr;
    }
    return lean;
}

// The one-pixel texture in `old`'s place, holding `old`'s pixels (see leanTexture).
video::ITexture* leanCopy(video::IVideoDriver* driver, video::ITexture* old, bool mipMaps,
                          PFNGLGENERATEMIPMAPPROC generateMipmap)
{
    const void* pixels = old->lock(video::ETLM_READ_ONLY);
    if (!pixels)
        return nullptr;
    video::ITexture* lean = leanTexture(driver, old->getName().getPath(), pixels, old->getSize(), mipMaps, generateMipmap);
    old->unlock();
    return lean;
}

bool isPowerOfTwo(u32 side)
{
    return side != 0 && (side & (side - 1)) == 0;
}

// The texture files a scene file names (its materials' texture attributes), each once.
std::vector<io::path> texturesNamedBy(io::IFileSystem* fileSystem, const io::path& sceneFile)
{
    std::vector<io::path> names;
    io::IXMLReader* xml = fileSystem->createXMLReader(sceneFile);
    if (!xml)
        return names;
    while (xml->read()) {
        if (xml->getNodeType() != io::EXN_ELEMENT || core::stringw(L"texture") != xml->getNodeName())
            continue;
        const io::path value = core::stringc(xml->getAttributeValueSafe(L"value")).c_str();
        if (!value.empty() && std::find(names.begin(), names.end(), value) == names.end())
            names.push_back(value);
    }
    xml->drop();
    return names;
}

} // namespace

scene::IMesh* meshDrawnBy(scene::ISceneNode* node)
{
    if (node->getType() == scene::ESNT_MESH)
        return static_cast<scene::IMeshSceneNode*>(node)->getMesh();
    if (node->getType() == scene::ESNT_ANIMATED_MESH && static_cast<scene::IAnimatedMeshSceneNode*>(node)->getMesh())
        return static_cast<scene::IAnimatedMeshSceneNode*>(node)->getMesh()->getMesh(0);
    return nullptr;
}

std::vector<video::ITexture*> texturesDrawnBy(scene::ISceneNode* node)
{
    std::vector<video::ITexture*> textures;
    forEachMaterial(node, [&](video::SMaterial& material) {
        for (const video::SMaterialLayer& layer : material.TextureLayer) {
            video::ITexture* t = layer.Texture;
            if (t && std::find(textures.begin(), textures.end(), t) == textures.end())
                textures.push_back(t);
        }
    });
    return textures;
}

size_t dropEngineTextureCopies(scene::ISceneManager* sceneManager, const std::vector<video::ITexture*>& dueMipMaps)
{
    video::IVideoDriver* driver = sceneManager->getVideoDriver();
    PFNGLGENERATEMIPMAPPROC generateMipmap = nullptr;
    if (driver->getDriverType() != video::EDT_OPENGL || !loadGlCall(generateMipmap, "glGenerateMipmap"))
        return 0;
    std::vector<video::ITexture*> textures = texturesDrawnBy(sceneManager->getRootSceneNode());
    textures.erase(std::remove_if(textures.begin(), textures.end(), [](video::ITexture* t) { return !worthDropping(t); }),
                   textures.end());
    size_t freed = 0;
    // One at a time: at most one texture's pixels are held twice.
    for (video::ITexture* old : textures) {
        const bool due = std::find(dueMipMaps.begin(), dueMipMaps.end(), old) != dueMipMaps.end();
        video::ITexture* lean = leanCopy(driver, old, old->hasMipMaps() || due, generateMipmap);
        if (!lean)
            continue;
        forEachMaterial(sceneManager->getRootSceneNode(), [&](video::SMaterial& material) {
            for (video::SMaterialLayer& layer : material.TextureLayer) {
                if (layer.Texture == old)
                    layer.Texture = lean;
            }
        });
        freed += static_cast<size_t>(old->getPitch()) * old->getSize().Height;
        driver->removeTexture(old);
    }
    return freed;
}

namespace {
// One scene file's pictures decoded on a thread of their own: each file's bytes read on the
// caller's thread (the engine's file system is not shared), decoded there by the driver's own
// image loaders, the same pixels as the engine's load.
struct Prefetch {
    io::path sceneFile;
    struct Picture {
        io::path name;                    // the engine's name for the file
        io::IReadFile* bytes = nullptr;   // in memory
        video::IImage* image = nullptr;   // once decoded
    };
    std::vector<Picture> pictures;
    std::thread decoder;

    // Waits for the decoder; the pictures are the caller's from then on.
    void finish()
    {
        if (decoder.joinable())
            decoder.join();
    }
    void clear()
    {
        finish();
        for (Picture& p : pictures) {
            if (p.bytes)
                p.bytes->drop();
            if (p.image)
                p.image->drop();
        }
        pictures.clear();
        sceneFile = "";
    }
    ~Prefetch() { clear(); }
};

Prefetch& prefetch()
{
    static Prefetch held;
    return held;
}
} // namespace

void prefetchScenePictures(scene::ISceneManager* sceneManager, const io::path& sceneFile)
{
    Prefetch& held = prefetch();
    if (held.sceneFile == sceneFile)
        return;
    held.clear();
    video::IVideoDriver* driver = sceneManager->getVideoDriver();
    io::IFileSystem* fileSystem = sceneManager->getFileSystem();
    for (const io::path& name : texturesNamedBy(fileSystem, sceneFile)) {
        if (driver->findTexture(name))
            continue;
        io::IReadFile* file = fileSystem->createAndOpenFile(name);
        if (!file)
            continue;
        const long size = file->getSize();
        Prefetch::Picture picture;
        picture.name = file->getFileName();
        auto* bytes = new c8[size > 0 ? static_cast<size_t>(size) : 1];
        const bool read = size > 0 && file->read(bytes, static_cast<u32>(size)) == size && !driver->findTexture(picture.name);
        file->drop();
        if (!read) {
            delete[] bytes;
            continue;
        }
        picture.bytes = fileSystem->createMemoryReadFile(bytes, size, picture.name, true);
        held.pictures.push_back(picture);
    }
    held.sceneFile = sceneFile;
    if (held.pictures.empty())
        return;
    held.decoder = std::thread([driver, &held] {
        for (Prefetch::Picture& p : held.pictures)
            p.image = driver->createImageFromFile(p.bytes);
    });
}

void dropScenePictures(const io::path& sceneFile)
{
    if (prefetch().sceneFile == sceneFile)
        prefetch().clear();
}

size_t loadLeanSceneTextures(scene::ISceneManager* sceneManager, const io::path& sceneFile, bool mipMaps)
{
    video::IVideoDriver* driver = sceneManager->getVideoDriver();
    PFNGLGENERATEMIPMAPPROC generateMipmap = nullptr;
    if (driver->getDriverType() != video::EDT_OPENGL || !loadGlCall(generateMipmap, "glGenerateMipmap")
        || driver->getTextureCreationFlag(video::ETCF_ALWAYS_16_BIT)) {
        dropScenePictures(sceneFile);
        return 0;
    }
    // Decoded ahead, or now (read now, decoded on the prefetch's thread while this one waits).
    prefetchScenePictures(sceneManager, sceneFile);
    Prefetch& held = prefetch();
    held.finish();
    size_t made = 0;
    // What the engine would store as it is: 32-bit, each side a power of two, within the
    // driver's largest; the rest (and what another scene made meanwhile) it makes itself.
    const core::dimension2du largest = driver->getMaxTextureSize();
    for (Prefetch::Picture& p : held.pictures) {
        video::IImage* image = p.image;
        if (!image || driver->findTexture(p.name))
            continue;
        const core::dimension2du size = image->getDimension();
        if (image->getColorFormat() == video::ECF_A8R8G8B8 && isPowerOfTwo(size.Width) && isPowerOfTwo(size.Height)
            && size.Width * size.Height > 1 && size.Width <= largest.Width && size.Height <= largest.Height
            && leanTexture(driver, p.name, image->lock(), size, mipMaps, generateMipmap))
            ++made;
        image->unlock();
        // Each picture's pixels go as soon as its texture holds them.
        image->drop();
        p.image = nullptr;
    }
    dropScenePictures(sceneFile);
    return made;
}
