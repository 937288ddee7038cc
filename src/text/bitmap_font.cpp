// Loading the bitmap font: the BMFont text description read into memory and parsed line by
// line with fixed patterns (info, common, pages, chars, optional kernings), the tables sorted by
// code whatever the file's order, the inserted space glyph, and the page sprites from the quad
// renderer. Every count and index is checked before it
// is used, so a malformed description fails the load without reading outside its bytes; the
// failure's reason is kept in loadError for the caller to report.
#include "text/font.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <new>

#include "text/quad_renderer.h"

using namespace irr;

namespace {

constexpr int LINE_SIZE = 512;
// No real description comes near this; a larger file (or a device) is refused unread.
constexpr size_t MAX_FILE_SIZE = 64u << 20;

const char* const INFO_PATTERN =
    "info face=\"%63[^\"]\" size=%d bold=%d italic=%d charset=\"%63s unicode=%d stretchH=%d "
    "smooth=%d aa=%d padding=%d,%d,%d,%d spacing=%d,%d outline=%d%*[\n\r]";
const char* const COMMON_PATTERN =
    "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d packed=%d alphaChnl=%d "
    "redChnl=%d greenChnl=%d blueChnl=%d%*[\n\r]";
const char* const PAGE_PATTERN = "page id=%d file=\"%127[^\"]\"%*[\n\r]";
const char* const CHARS_PATTERN = "chars count=%d\n";
const char* const CHAR_PATTERN =
    "char%*[ ]id=%d%*[ ]x=%d%*[ ]y=%d%*[ ]width=%d%*[ ]height=%d%*[ ]xoffset=%d%*[ ]yoffset=%d"
    "%*[ ]xadvance=%d%*[ ]page=%d%*[ ]chnl=%d%*[\n\r]";
const char* const KERNINGS_PATTERN = "kernings count=%d%*[\n\r]";
const char* const KERNING_PATTERN = "kerning first=%d%*[ ]second=%d%*[ ]amount=%d%*[ \n\r]";

// Every table line is at least this long, so a count the rest of the bytes cannot hold is
// refused before anything is allocated for it.
constexpr size_t MIN_TABLE_LINE = 16;

// Sorts the table by `less` and keeps, of entries that are neither less than the other, the
// one that came last: a later line for the same code replaces an earlier one. Returns the new
// count.
template <class T, class Less>
int sortKeepingLast(T* table, int count, Less less)
{
    std::stable_sort(table, table + count, less);
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (i + 1 == count || less(table[i], table[i + 1]))
            table[kept++] = table[i];
    return kept;
}

bool glyphBefore(const GlyphInfo& a, const GlyphInfo& b)
{
    return a.id < b.id;
}

bool kerningBefore(const KerningPair& a, const KerningPair& b)
{
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

} // namespace

// The description's lines, handed out as a text file gives them to fgets: up to and including
// a newline, cut at 511 bytes (the rest is the next line), always zero-terminated.
struct FontLines {
    const char* data;
    size_t size;
    size_t pos = 0;
    int number = 0; // of the line last read, from 1
    char line[LINE_SIZE] = {};

    bool next()
    {
        number += 1;
        if (pos >= size)
            return false;
        size_t n = 0;
        while (n < LINE_SIZE - 1 && pos < size) {
            const char c = data[pos++];
            line[n++] = c;
            if (c == '\n')
                break;
        }
        line[n] = '\0';
        return true;
    }
    bool countFits(int count) const
    {
        return count >= 0 && static_cast<size_t>(count) <= (size - pos) / MIN_TABLE_LINE;
    }
};

Font::~Font() = default;

FontPage::~FontPage()
{
    delete sprite;
}

BitmapFont::BitmapFont(SpriteRenderer* renderer) : renderer(renderer)
{
    std::strncpy(fileName, "data/orfk110.fnt", sizeof fileName - 1);
}

BitmapFont::~BitmapFont()
{
    releaseTables();
}

void BitmapFont::releaseTables()
{
    delete[] pageTable; // deletes the page sprites, last page first
    delete[] kernings;
    delete[] glyphs;
    pageTable = nullptr;
    kernings = nullptr;
    glyphs = nullptr;
    pages = 0;
    kerningCount = 0;
    glyphCount = 0;
}

bool BitmapFont::fail(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    loadError = text;
    return false;
}

bool BitmapFont::load()
{
    return reload();
}

bool BitmapFont::reload()
{
    loaded = false;
    releaseTables();
    std::string description;
    if (!readFile(description) || !parse(description.data(), description.size()) || !loadPages())
        return false;
    loaded = true;
    return true;
}

bool BitmapFont::readFile(std::string& out)
{
    FILE* file = std::fopen(fileName, "r");
    if (!file)
        return fail("cannot open it: %s", std::strerror(errno));
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && out.size() <= MAX_FILE_SIZE)
        out.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed)
        return fail("cannot read it: %s", std::strerror(error));
    if (out.size() > MAX_FILE_SIZE)
        return fail("it is larger than %u MiB", static_cast<unsigned>(MAX_FILE_SIZE >> 20));
    return true;
}

bool BitmapFont::parse(const char* data, size_t size)
{
    releaseTables();
    loadError.clear();
    FontLines in{data ? data : "", data ? size : 0};
    return readHeader(in) && readPages(in) && readGlyphs(in) && readKernings(in);
}

bool BitmapFont::readHeader(FontLines& in)
{
    int v[16];
    if (!in.next()
        || std::sscanf(in.line, INFO_PATTERN, face, &v[0], &v[1], &v[2], charset, &v[3], &v[4],
                       &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13])
            != 16)
        return fail("line %d: no valid info line", in.number);
    const size_t charsetLength = std::strlen(charset);
    if (charsetLength > 0) // the word read ends with the closing quote
        charset[charsetLength - 1] = '\0';
    size = static_cast<u16>(v[0]);
    bold = v[1] != 0;
    italic = v[2] != 0;
    unicode = v[3] != 0;
    stretchH = static_cast<u16>(v[4]);
    smooth = v[5] != 0;
    aa = static_cast<u8>(v[6]);
    for (int i = 0; i < 4; ++i)
        padding[i] = static_cast<u16>(v[7 + i]);
    infoSpacing[0] = static_cast<u16>(v[11]);
    infoSpacing[1] = static_cast<u16>(v[12]);
    outline = static_cast<u16>(v[13]);

    if (!in.next()
        || std::sscanf(in.line, COMMON_PATTERN, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                       &v[7], &v[8], &v[9])
            != 10)
        return fail("line %d: no valid common line", in.number);
    lineHeight = static_cast<u16>(v[0]);
    base = static_cast<u16>(v[1]);
    scaleW = static_cast<u16>(v[2]);
    scaleH = static_cast<u16>(v[3]);
    pages = static_cast<u16>(v[4]);
    packed = v[5] != 0;
    alphaChnl = static_cast<u8>(v[6]);
    redChnl = static_cast<u8>(v[7]);
    greenChnl = static_cast<u8>(v[8]);
    blueChnl = static_cast<u8>(v[9]);
    return true;
}

bool BitmapFont::readPages(FontLines& in)
{
    const int count = pages;
    if (!in.countFits(count)) {
        pages = 0;
        return fail("line %d: a count of %d pages does not fit the file", in.number, count);
    }
    pageTable = new (std::nothrow) FontPage[count];
    if (!pageTable) {
        pages = 0;
        return fail("no memory for %d pages", count);
    }
    for (int i = 0; i < pages; ++i) {
        int id = 0;
        if (!in.next() || std::sscanf(in.line, PAGE_PATTERN, &id, pageTable[i].file) != 2)
            return fail("line %d: no valid page line", in.number);
        pageTable[i].id = static_cast<s16>(id);
    }
    return true;
}

// Glyphs become visible (glyphCount) only once read, so a failed load never exposes
// entries that hold no file data. Writers list the lines in any order (often the atlas's).
bool BitmapFont::readGlyphs(FontLines& in)
{
    int count = 0;
    if (!in.next() || std::sscanf(in.line, CHARS_PATTERN, &count) != 1)
        return fail("line %d: no valid chars line", in.number);
    if (!in.countFits(count))
        return fail("line %d: a count of %d does not fit the file", in.number, count);
    glyphs = new (std::nothrow) GlyphInfo[static_cast<size_t>(count) + 1];
    if (!glyphs)
        return fail("no memory for %d glyphs", count);
    for (int i = 0; i < count; ++i) {
        int v[10];
        if (!in.next()
            || std::sscanf(in.line, CHAR_PATTERN, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                           &v[7], &v[8], &v[9])
                != 10)
            return fail("line %d: no valid char line", in.number);
        GlyphInfo& g = glyphs[i];
        g = {static_cast<u32>(v[0]), static_cast<u16>(v[1]), static_cast<u16>(v[2]),
             static_cast<u16>(v[3]), static_cast<u16>(v[4]), static_cast<s16>(v[5]),
             static_cast<s16>(v[6]), static_cast<s16>(v[7]), static_cast<u16>(v[8]),
             static_cast<u8>(v[9])};
        glyphCount = i + 1;
    }
    glyphCount = sortKeepingLast(glyphs, glyphCount, glyphBefore);
    if (findGlyph(32) < 0)
        insertSpace();
    return true;
}

// The table has room for one more entry (readGlyphs allocates it).
void BitmapFont::insertSpace()
{
    const GlyphInfo space = {32, 0, 0, 0, 0, 0, 0, static_cast<s16>(size / 3), 0, 0};
    GlyphInfo* const end = glyphs + glyphCount;
    GlyphInfo* const at = std::lower_bound(glyphs, end, space, glyphBefore);
    std::copy_backward(at, end, end + 1);
    *at = space;
    ++glyphCount;
}

bool BitmapFont::readKernings(FontLines& in)
{
    int count = 0;
    if (!in.next() || std::sscanf(in.line, KERNINGS_PATTERN, &count) != 1 || count <= 0)
        return true; // no kerning
    if (!in.countFits(count))
        return fail("line %d: a count of %d does not fit the file", in.number, count);
    kernings = new (std::nothrow) KerningPair[static_cast<size_t>(count)];
    if (!kernings)
        return fail("no memory for %d kerning pairs", count);
    for (int j = 0; j < count; ++j) {
        int first = 0, second = 0, amount = 0;
        if (!in.next() || std::sscanf(in.line, KERNING_PATTERN, &first, &second, &amount) != 3)
            return fail("line %d: no valid kerning line", in.number);
        kernings[j] = {first, second, static_cast<s16>(amount)};
        kerningCount = j + 1;
    }
    // Pairs need not be grouped by their first code in the file.
    kerningCount = sortKeepingLast(kernings, kerningCount, kerningBefore);
    return true;
}

// Each page is looked for beside the description, then by its bare name.
bool BitmapFont::loadPages()
{
    const char* slash = std::strrchr(fileName, '/');
    if (!slash)
        slash = std::strrchr(fileName, '\\');
    const size_t prefix = slash ? static_cast<size_t>(slash - fileName) + 1 : 0;
    for (int i = 0; i < pages; ++i) {
        FontPage& page = pageTable[i];
        char path[256];
        // A joined path that would not fit is not tried; the bare name still is.
        if (slash && prefix < 200 && prefix + std::strlen(page.file) < sizeof path) {
            std::snprintf(path, sizeof path, "%.*s%s", static_cast<int>(prefix), fileName, page.file);
            page.sprite = renderer->loadSprite(path, -1);
        }
        if (!page.sprite)
            page.sprite = renderer->loadSprite(page.file, -1);
        if (!page.sprite)
            return fail("cannot load page image %s", page.file);
    }
    return true;
}

void BitmapFont::setSpacing(int pixels)
{
    spacing = pixels;
}

int BitmapFont::getSpacing()
{
    return spacing;
}

float BitmapFont::getScaledLineHeight(float scale)
{
    return lineHeight * scale;
}

int BitmapFont::getLineHeight()
{
    return lineHeight;
}

bool BitmapFont::hasGlyph(int code)
{
    return findGlyph(static_cast<u32>(code)) >= 0;
}

int BitmapFont::findGlyph(u32 code) const
{
    int low = 0, high = glyphCount - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (glyphs[middle].id > code)
            high = middle - 1;
        else if (glyphs[middle].id < code)
            low = middle + 1;
        else
            return middle;
    }
    return -1;
}

int BitmapFont::getKerning(int first, int second) const
{
    const KerningPair pair = {first, second, 0};
    const KerningPair* const begin = kernings;
    const KerningPair* const end = begin + kerningCount;
    const KerningPair* const found = std::lower_bound(begin, end, pair, kerningBefore);
    return found != end && !kerningBefore(pair, *found) ? found->amount : 0;
}

Sprite* BitmapFont::glyphSprite(const GlyphInfo& glyph) const
{
    return glyph.page < pages && pageTable ? pageTable[glyph.page].sprite : nullptr;
}
