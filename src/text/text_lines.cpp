// TextLineIterator: splits a text into the lines that measureBox and drawBox use, at newlines
// and, in wrap mode, where the next word no longer fits the box width. Lengths count bytes, as
// drawText and getTextWidth read them (an escape counts its backslash too); the terminating
// zero may be counted as part of the last line.
#include "text/font.h"
#include "text/text_codes.h"

TextLineIterator::TextLineIterator(Font* font, const char* text, float scale, float boxWidth,
                                   int length)
    : font(font), text(text), scale(scale), boxWidth(boxWidth),
      limit(length == 0 ? NO_LIMIT : length), wrap(boxWidth > 0), spacingWidth(0), spaceWidth(0),
      lineStart(text), wordStart(text)
{
    if (!font || !text || text[0] == 0) {
        done = true;
        lineCount = 0;
        return;
    }
    spacingWidth = font->getSpacing() * scale;
    const float space = font->hasGlyph(32) ? font->getTextWidth(" ", 1.0f, -1)
                                           : static_cast<float>(font->getLineHeight() / 3);
    spaceWidth = space * scale;
}

void TextLineIterator::emit(const char* start, int length, float width, const char** outStart,
                            int* outLength, float* outWidth)
{
    *outStart = start;
    *outLength = length;
    if (outWidth)
        *outWidth = width;
}

bool TextLineIterator::wordEnd(unsigned char c, int bytes, const char** outStart, int* outLength,
                               float* outWidth)
{
    // A zero, or the character at the limit, is not consumed: the next call reads it again.
    const bool consumed = c != 0 && pos < limit;
    bool forced = false;
    if (wordLength > 0) {
        const float w = font->getTextWidth(wordStart, scale, wordLength);
        if (lineWidth + w <= boxWidth) {
            lineWidth += spacingWidth + w;
        } else if (lineWidth <= 0) {
            forced = true; // a single word wider than the box
        } else { // the word moves to the next line, with this character
            emit(lineStart, lineLength - wordLength, lineWidth, outStart, outLength, outWidth);
            lineCount += 1;
            lineStart = wordStart;
            lineLength = wordLength + (consumed ? bytes : 0);
            lineWidth = w + spacingWidth + 1.0f;
            if (c == '\n' && consumed) { // the newline still ends the word's line: see next()
                lineLength = wordLength;
                breakPending = true;
            }
            if (c != 0)
                wordStart = text + pos + 1;
            wordLength = 0;
            return true;
        }
    }
    bool emitted = false;
    if (forced || (boxWidth <= lineWidth + spaceWidth && consumed)) {
        emit(lineStart, lineLength + (consumed ? bytes : 0), lineWidth, outStart, outLength,
             outWidth);
        lineCount += 1;
        // After a zero there is no text: the next line starts on the zero, never past it.
        lineStart = text + pos + (c != 0 ? 1 : 0);
        lineLength = 0;
        lineWidth = 0;
        emitted = true;
    } else if (c == ' ') {
        lineWidth += spacingWidth + spaceWidth;
    }
    if (c != 0)
        wordStart = text + pos + 1;
    wordLength = 0;
    return emitted;
}

bool TextLineIterator::next(const char** outStart, int* outLength, float* outWidth)
{
    if (breakPending) { // a word moved to this line at a newline: the newline ends it
        breakPending = false;
        const float width = outWidth ? font->getTextWidth(lineStart, scale, lineLength) : 0;
        emit(lineStart, lineLength, width, outStart, outLength, outWidth);
        lineCount += 1;
        lineStart = wordStart; // right after the newline
        lineLength = 0;
        lineWidth = 0;
        return true;
    }
    if (done) {
        emit(text + pos, 0, 0, outStart, outLength, outWidth);
        return false;
    }
    bool emitted = false, escaped = false;
    for (;;) {
        const int at = pos;
        unsigned char c = static_cast<unsigned char>(text[pos]);
        // The backslash is counted with the escaped character; at the limit it opens nothing.
        if (!escaped && (font->options & 1) && c == '\\' && at < limit) {
            pos += 1;
            escaped = true;
            continue;
        }
        const int bytes = escaped ? 2 : 1;
        if (escaped)
            c = escapedCode(c);
        escaped = false;
        if (wrap) {
            if (c != ' ' && c != '\n' && c != 0 && pos < limit)
                wordLength += bytes;
            else
                emitted = wordEnd(c, bytes, outStart, outLength, outWidth);
        }
        if (!emitted) {
            // A newline at the limit is not part of the text (and is read again next call).
            if (c == '\n' && at < limit) {
                if (outWidth)
                    *outWidth = font->getTextWidth(lineStart, scale, lineLength);
                lineWidth = 0;
                lineCount += 1;
                *outStart = lineStart;
                *outLength = lineLength;
                lineStart = text + pos + 1;
                lineLength = 0;
                emitted = true;
            } else {
                lineLength += bytes; // the terminating zero is counted too
            }
        }
        if (pos < limit && c != 0)
            pos += 1;
        if (emitted || at >= limit || c == 0)
            break;
    }
    if (!emitted && (pos >= limit || text[pos] == 0)) {
        done = true;
        if (lineLength > 0) {
            const float width = outWidth ? font->getTextWidth(lineStart, scale, lineLength) : 0;
            emit(lineStart, lineLength - (pos >= limit ? 1 : 0), width, outStart, outLength, outWidth);
            emitted = true;
        }
    }
    return emitted;
}
