// Measuring and drawing text with the bitmap font: run widths with kerning and spacing, one
// line drawn glyph by glyph through the page sprites, and blocks broken into lines by
// TextLineIterator. Drawing only appends quads to the renderer's batch (between begin and end).
#include "text/font.h"
#include "text/text_codes.h"

using namespace irr;

namespace {

// Walks the codes of a text up to a limit or its terminating zero, applying the escape rule
// (a backslash opens an escape, see escapedCode).
struct CodeReader {
    const char* text;
    int limit;
    bool escapes;
    int i = 0;

    // Hands out the next code and steps past its bytes, or returns false at the limit or the zero
    // and leaves `code` as it was. A backslash that is the last byte before either end gives no
    // code.
    bool next(u32& code)
    {
        bool escaped = false;
        while (i < limit && text[i] != 0) {
            // The cast keeps bytes from 0x80 up positive: 0xE4 must be looked up as 228, not as a
            // sign-extended value.
            const unsigned char c = static_cast<unsigned char>(text[i++]);
            if (escaped) {
                code = escapedCode(c);
                return true;
            }
            if (escapes && c == '\\') {
                escaped = true;
                continue;
            }
            code = c;
            return true;
        }
        return false;
    }
};

} // namespace

// A negative length reads the whole text. The sum stays in unscaled whole units and is scaled once
// at the end. Advances 10 and 12 with spacing 2 and kerning -1 give 12 - 1 + 14 = 25, less the
// last spacing 23, so 11.5 at scale 0.5. With no glyph found the result is -spacing * scale.
float BitmapFont::getTextWidth(const char* text, float scale, int length)
{
    CodeReader reader{text, length < 0 ? NO_LIMIT : length, (options & 1) != 0};
    int sum = 0, previous = -1;
    u32 code = 0;
    while (reader.next(code)) {
        const int index = findGlyph(code);
        if (index < 0) {
            // A code without a glyph breaks the pair, so the next glyph is not kerned against the
            // one before the gap.
            previous = -1;
            continue;
        }
        if (previous != -1)
            sum += getKerning(previous, static_cast<int>(code));
        sum += glyphs[index].xadvance + spacing;
        previous = static_cast<int>(code);
    }
    return static_cast<float>(sum - spacing) * scale;
}

float BitmapFont::drawText(float x, float y, const char* text, int flags, float scale,
                           const ColorBytes* color, int length)
{
    float px = x, py = y, total = 0;
    // x is the anchor, so the width must be known before the first glyph: x 100 and width 40 start
    // at 80 when centred, at 60 when right-aligned.
    if (flags & DRAW_HCENTER)
        px = x - getTextWidth(text, scale, length) * 0.5f;
    else if (flags & DRAW_RIGHT)
        px = x - getTextWidth(text, scale, length);
    if (flags & DRAW_VCENTER)
        py = y - getScaledLineHeight(scale) * 0.5f;
    else if (flags & DRAW_BOTTOM)
        py = y - getScaledLineHeight(scale);
    for (int i = 0; i < pages; ++i)
        if (pageTable && pageTable[i].sprite)
            pageTable[i].sprite->setScale(scale);
    // Exact on purpose of the branch below: even 0.999 takes the scaled path, without whole-pixel
    // placing.
    const bool unscaled = scale == 1.0f;
    const int glyphFlags = DRAW_TINT | DRAW_ALPHA | (unscaled ? 0 : DRAW_TRANSFORM | DRAW_SCALE);

    CodeReader reader{text, length < 0 ? NO_LIMIT : length, (options & 1) != 0};
    int previous = -1;
    u32 code = 0;
    while (reader.next(code)) {
        const int index = findGlyph(code);
        if (previous != -1)
            px += getKerning(previous, static_cast<int>(code)) * scale;
        if (index < 0) {
            previous = -1;
            continue;
        }
        const GlyphInfo& g = glyphs[index];
        const float rect[4] = {float(g.x), float(g.y), float(g.width), float(g.height)};
        float advance = static_cast<float>(g.xadvance + spacing);
        float dx, dy;
        if (unscaled) { // glyphs sit on whole pixels
            // Only the drawn position is cut to a whole pixel; px keeps its fraction, so rounding
            // does not add up along the line. With px 79.5 and offset 1 the glyph lands on 80.
            dx = static_cast<float>(static_cast<int>(px + g.xoffset));
            dy = static_cast<float>(static_cast<int>(py + g.yoffset));
        } else {
            dx = px + g.xoffset * scale;
            dy = py + g.yoffset * scale;
            advance *= scale;
        }
        total += advance;
        px += advance;
        // The pen has already moved, so a glyph without a sprite leaves its gap and the rest of
        // the line keeps its place.
        if (Sprite* sprite = glyphSprite(g))
            sprite->drawColored(blendMode, glyphFlags, dx, dy, color, rect);
        previous = static_cast<int>(code);
    }
    return total - spacing * scale;
}

// Here a length of 0 means the whole text, whereas getTextWidth and drawText use a negative one
// for that. With no text it returns 0 and leaves both outputs untouched, so callers set them
// first.
int Font::measureBox(float* outWidth, float* outHeight, const char* text, float scale,
                     float boxWidth, int length)
{
    TextLineIterator lines(this, text, scale, boxWidth, length);
    if (lines.done)
        return 0;
    float width = 0, lineWidth = 0; // a line reported without width repeats the last one
    const char* start = nullptr;
    int lineLength = 0;
    while (lines.next(&start, &lineLength, &lineWidth))
        if (lineWidth > width)
            width = lineWidth;
    *outWidth = width;
    *outHeight = getScaledLineHeight(scale) * lines.lineCount;
    return lines.lineCount;
}

int Font::drawBox(float x, float y, const char* text, int flags, float scale, float boxWidth,
                  const ColorBytes* color, int length)
{
    // Vertical alignment belongs to the whole block, so it is settled once and its flags cleared;
    // otherwise drawText would shift each line again. Three lines of height 20 with DRAW_BOTTOM at
    // y 100 start at 40.
    if (flags & (DRAW_VCENTER | DRAW_BOTTOM)) {
        float width = 0, height = 0;
        measureBox(&width, &height, text, scale, boxWidth, length);
        y -= (flags & DRAW_VCENTER) ? height * 0.5f : height;
        flags &= ~(DRAW_VCENTER | DRAW_BOTTOM);
    }
    TextLineIterator lines(this, text, scale, boxWidth, length);
    if (lines.done)
        return 0;
    const float h = getScaledLineHeight(scale);
    const char* start = nullptr;
    int lineLength = 0;
    // No width is asked for: drawText measures each line itself when a horizontal flag is set. An
    // empty line draws nothing but still moves y down.
    while (lines.next(&start, &lineLength, nullptr)) {
        drawText(x, y, start, flags, scale, color, lineLength);
        y += h;
    }
    return lines.lineCount;
}
