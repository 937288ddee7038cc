// Benchmark: laying out and batching the closing credits at scale 0.5 with the demo's font on
// the null device (so only our own CPU time counts). Reports ns per glyph and draw calls per
// text. Run from the build folder: ./bench_text
#include <benchmark/benchmark.h>

#include "core/demo.h"
#include "core/text_objects.h"
#include "text/font.h"
#include "text/quad_renderer.h"

namespace {

const char* const CREDITS =
    "precis+code: gOmbUs & saLvOmurkkE\nmusic+font: oPLuUmVIsaRokkeli\nthanks to: ronkeloxi and all "
    "other\nlazy-working rOOv members who had\nmade the original materials used\nin this potpourri.";

// Counts the draw calls the batches would make.
class CountingRenderer : public QuadRenderer {
public:
    using QuadRenderer::QuadRenderer;
    void flush() override
    {
        if (triangleCount > 0) {
            ++drawCalls;
            quads += vertexCount / 4;
        }
        QuadRenderer::flush();
    }
    long drawCalls = 0;
    long quads = 0;
};

void closingCredits(benchmark::State& state)
{
    irr::SIrrlichtCreationParameters params;
    params.DriverType = irr::video::EDT_NULL;
    params.LoggingLevel = irr::ELL_NONE;
    device = irr::createDeviceEx(params);
    CountingRenderer* renderer = new CountingRenderer(device);
    font = new BitmapFont(renderer);
    if (!font->load()) {
        state.SkipWithError("data/orfk110.fnt did not load (run from the build folder)");
    } else {
        const ColorBytes yellow = {238, 238, 170, 255};
        font->blendMode = BLEND_ADD;
        for (auto _ : state) {
            renderer->begin();
            font->drawBox(640, 400, CREDITS, DRAW_HCENTER, 0.5f, 1216, &yellow, 0);
            renderer->end();
        }
        const double texts = static_cast<double>(state.iterations());
        state.counters["glyphs_per_text"] = renderer->quads / texts;
        state.counters["draw_calls_per_text"] = renderer->drawCalls / texts;
        // CPU seconds per glyph (printed with an SI prefix: "80n" is 80 ns).
        state.counters["cpu_per_glyph"] = benchmark::Counter(
            static_cast<double>(renderer->quads), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    delete font;
    font = nullptr;
    delete renderer;
    device->drop();
    device = nullptr;
}

BENCHMARK(closingCredits);

} // namespace

BENCHMARK_MAIN();
