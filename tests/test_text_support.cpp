// Text test helpers: fixture font files and the recording renderer.
#include "test_text_support.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/demo.h"
#include "core/text_objects.h"
#include "test_support.h"

// Records non-empty batches ahead of the base flush, and builds font fixtures on disk. writeFont
// puts a page image and a .fnt in one folder, and makeFont points a BitmapFont at such a path. The
// image goes through the global device, so that must exist first.
void RecordingRenderer::flush()
{
    if (triangleCount > 0) {
        RecordedBatch b{currentTexture, currentMode, currentFlags, {}};
        // Copies just the vertexCount entries in use, so the record doesn't depend on the buffer
        // afterwards.
        b.vertices.assign(vertices.const_pointer(), vertices.const_pointer() + vertexCount);
        batches.push_back(b);
    }
    QuadRenderer::flush();
}

std::string tinyFontText()
{
    return readFile(std::string(JUBILEE_SOURCE_DIR) + "/tests/fixtures/fonts/tiny.fnt");
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // EXPECT_NE lets the function go on, so the check below keeps replace from throwing at npos.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

void writeImage(const std::string& path, unsigned w, unsigned h, irr::u32 argb)
{
    irr::video::IVideoDriver* driver = device->getVideoDriver();
    irr::video::IImage* image =
        driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(w, h));
    image->fill(irr::video::SColor(argb));
    ASSERT_TRUE(driver->writeImageToFile(image, path.c_str()));
    // createImage hands over a reference, released here.
    image->drop();
}

std::string writeFont(const std::string& folder, const std::string& text, const std::string& name)
{
    // The page name stays the same whatever `name` is, so fonts in one folder share it.
    writeImage(folder + "/tiny_0.png", 64, 64, 0xFFFFFFFF);
    const std::string path = folder + "/" + name + ".fnt";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
}

BitmapFont* makeFont(QuadRenderer* renderer, const std::string& path)
{
    BitmapFont* f = new BitmapFont(renderer);
    // Zero fill plus the size - 1 limit keeps the name terminated; a longer path is cut.
    std::memset(f->fileName, 0, sizeof f->fileName);
    std::strncpy(f->fileName, path.c_str(), sizeof f->fileName - 1);
    return f;
}
