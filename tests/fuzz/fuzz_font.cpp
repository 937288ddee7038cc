// libFuzzer harness for the bitmap font's description parser: any bytes must parse or fail
// with a reason, and whatever tables were built must stay usable for measuring and laying out
// text (glyph and kerning lookups, line breaking). Pages are never loaded: there is no renderer.
// Built with clang only (tests/fuzz/CMakeLists.txt); run by tests/fuzz/run.sh.
#include <cstddef>
#include <cstdint>

#include "text/font.h"

namespace {

const ColorBytes WHITE = {255, 255, 255, 255};
const char* const TEXTS[] = {
    "Thanks for watching\n\nrOOv 20 yr jubilee vavevadud\n(rOOv 20v juhlasikerm\xE4)\n\n",
    "AV Wa\\tT\\\\o\\n1994 * 2014",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BitmapFont font(nullptr); // no renderer: pages are never loaded
    const bool ok = font.parse(reinterpret_cast<const char*>(data), size);
    if (ok != font.loadError.empty())
        __builtin_trap();
    for (const char* text : TEXTS) {
        float width = 0, height = 0;
        font.getTextWidth(text, 0.75f, -1);
        font.measureBox(&width, &height, text, 0.5f, 0, 0);
        font.measureBox(&width, &height, text, 0.75f, 300, 0);
        font.drawText(10, 10, text, DRAW_HCENTER, 1.0f, &WHITE, -1); // no page sprite: no quads
    }
    return 0;
}
