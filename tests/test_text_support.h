// Helpers for the text tests: the tiny fixture font written into a temporary folder (with a
// generated page image), and a quad renderer that records every batch it flushes.
#pragma once

#include <string>
#include <vector>

#include "text/font.h"
#include "text/quad_renderer.h"

struct RecordedBatch {
    irr::video::ITexture* texture;
    int mode;
    int flags;
    std::vector<irr::video::S3DVertex> vertices;
};

// Records each flushed batch, then draws it as the real renderer does.
class RecordingRenderer : public QuadRenderer {
public:
    using QuadRenderer::QuadRenderer;
    void flush() override;
    std::vector<RecordedBatch> batches;
};

// The fixture text of tests/fixtures/fonts/tiny.fnt.
std::string tinyFontText();
// Replaces the first occurrence of `from` (which must exist) by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to);
// Writes `text` as NAME.fnt into `folder` beside a 64x64 page image "tiny_0.png"; returns the
// .fnt path. Needs the global device.
std::string writeFont(const std::string& folder, const std::string& text,
                      const std::string& name = "tiny");
// Writes a w x h A8R8G8B8 image of one colour as a PNG.
void writeImage(const std::string& path, unsigned w, unsigned h, irr::u32 argb);

// Makes a BitmapFont over `renderer` reading `path`.
BitmapFont* makeFont(QuadRenderer* renderer, const std::string& path);
