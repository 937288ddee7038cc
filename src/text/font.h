// The bitmap font: metrics, glyph and kerning tables read from a BMFont text description
// ("data/orfk110.fnt") and its page sprites, plus measuring and drawing text with them.
// One BitmapFont is created by createTextObjects (core) over the quad renderer; text is drawn
// between the renderer's begin and end. Texts are byte strings of Windows-1252 codes.
#pragma once

#include <irrlicht.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "text/sprite.h"

class SpriteRenderer;

class Font {
public:
    virtual ~Font();
    virtual bool load() = 0;
    // Reads the description and the page images again; true on success.
    virtual bool reload() = 0;
    virtual void setSpacing(int pixels) = 0;
    virtual int getSpacing() = 0;
    virtual float getScaledLineHeight(float scale) = 0;
    virtual int getLineHeight() = 0;
    virtual bool hasGlyph(int code) = 0;
    // Advance width of the first `length` characters (all when negative), minus one spacing.
    virtual float getTextWidth(const char* text, float scale, int length) = 0;
    // Line count of the text broken at newlines and (boxWidth > 0) at word ends; sets the widest
    // line and the block height. `length` 0: the whole text. Outputs untouched for empty text.
    virtual int measureBox(float* outWidth, float* outHeight, const char* text, float scale,
                           float boxWidth, int length);
    // Draws one line (newlines are glyph-less codes); returns its advance width.
    virtual float drawText(float x, float y, const char* text, int flags, float scale,
                           const ColorBytes* color, int length) = 0;
    // Draws the text line by line as measureBox breaks it; returns the line count.
    virtual int drawBox(float x, float y, const char* text, int flags, float scale, float boxWidth,
                        const ColorBytes* color, int length);

    bool loaded = false;
    int blendMode = 0; // blend mode of every glyph quad
    int options = 1;   // bit 0: backslash escapes are interpreted
    int spacing = 0;   // extra pixels after every glyph
};

struct FontPage {
    FontPage() = default;
    FontPage(const FontPage&) = delete;
    FontPage& operator=(const FontPage&) = delete;
    ~FontPage();

    irr::s16 id = 0;
    char file[128] = {};
    Sprite* sprite = nullptr; // owned
};

struct GlyphInfo {
    irr::u32 id;
    irr::u16 x, y, width, height;
    irr::s16 xoffset, yoffset, xadvance;
    irr::u16 page; // index into the page table
    irr::u8 chnl;
};

struct KerningPair {
    irr::s32 first, second;
    irr::s16 amount;
};

struct FontLines;

class BitmapFont : public Font {
public:
    // Loads its pages through `renderer` (parse alone never uses it: it may be null there);
    // reads nothing.
    explicit BitmapFont(SpriteRenderer* renderer);
    ~BitmapFont() override;

    bool load() override;
    // Reads the whole file `fileName` into memory, parses it, then loads the page images.
    bool reload() override;
    // Releases the tables and reads new ones from `size` bytes of description text, line by
    // line as from a file; loads no page image (every page's sprite stays null). Reads nothing
    // past `size` bytes; false at the first line that does not match, with `loadError` set.
    bool parse(const char* data, size_t size);
    void setSpacing(int pixels) override;
    int getSpacing() override;
    float getScaledLineHeight(float scale) override;
    int getLineHeight() override;
    bool hasGlyph(int code) override;
    float getTextWidth(const char* text, float scale, int length) override;
    float drawText(float x, float y, const char* text, int flags, float scale,
                   const ColorBytes* color, int length) override;

    // Index of the glyph for `code` (binary search), or -1.
    int findGlyph(irr::u32 code) const;
    // Kerning amount of the pair, 0 when the description lists none (binary search).
    int getKerning(int first, int second) const;

    SpriteRenderer* renderer;
    char fileName[128] = {};
    char face[64] = {};
    char charset[64] = {};
    irr::u16 size = 0, stretchH = 0;
    irr::u16 padding[4] = {};
    irr::u16 infoSpacing[2] = {};
    irr::u16 outline = 0;
    irr::u8 aa = 0;
    bool bold = false, italic = false, unicode = false, smooth = false;
    irr::u16 lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0;
    irr::u8 alphaChnl = 0, redChnl = 0, greenChnl = 0, blueChnl = 0;
    bool packed = false;
    FontPage* pageTable = nullptr;
    // Both tables are sorted by code (kernings by first, then second code) with one entry a
    // code or pair, whatever the order of the description's lines.
    int kerningCount = 0;
    KerningPair* kernings = nullptr;
    int glyphCount = 0;
    GlyphInfo* glyphs = nullptr;
    // Why the last reload or parse failed, naming the line or page image at fault; empty after
    // a success. Says nothing of the file name, which the caller knows.
    std::string loadError;
    // What the last reload or parse read although it looked wrong (a count line that disagrees
    // with the lines after it), one text a finding, naming the line; empty when nothing did.
    std::vector<std::string> loadNotes;

private:
    void releaseTables();
    bool readFile(std::string& out);
    bool readHeader(FontLines& in);
    bool readPages(FontLines& in);
    bool readGlyphs(FontLines& in);
    bool readKernings(FontLines& in);
    bool readCountLine(FontLines& in, const char* word, const char* pattern, int& declared, int& at);
    bool countTableLines(const FontLines& in, const char* word, const char* pattern, int fields, int& count);
    void checkCount(const char* word, int declared, int at, int count);
    void insertSpace();
    bool loadPages();
    bool fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The page's sprite, or null when the glyph's page is out of range or has none.
    Sprite* glyphSprite(const GlyphInfo& glyph) const;
};

// Breaks a text into lines at newlines and, with a box width, at word ends. Words are never
// split; a word wider than the box gets a line of its own.
class TextLineIterator {
public:
    TextLineIterator(Font* font, const char* text, float scale, float boxWidth, int length);
    // The next line's start and length (and width, when outWidth is given and known);
    // false when the text is exhausted.
    bool next(const char** outStart, int* outLength, float* outWidth);

    Font* font;
    const char* text;
    float scale;
    float boxWidth;
    int limit;
    bool wrap;
    float spacingWidth;
    float spaceWidth;
    int lineCount = 1;
    int pos = 0;
    const char* lineStart;
    const char* wordStart;
    int lineLength = 0;
    int wordLength = 0;
    float lineWidth = 0;
    bool done = false;
    bool breakPending = false; // the current line was ended by a newline not yet returned

private:
    // Step at a word end in wrap mode at character c (`bytes` long with its escape); true when
    // it emitted a line.
    bool wordEnd(unsigned char c, int bytes, const char** outStart, int* outLength,
                 float* outWidth);
    void emit(const char* start, int length, float width, const char** outStart, int* outLength,
              float* outWidth);
};
