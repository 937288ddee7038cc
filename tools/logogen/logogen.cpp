// logogen: draws the group's logo, "rOOv" with the "20" of the twentieth year set into the
// two O's, as runs of points and writes them as the logo point file (data/logopts.wbs).
// Letter outlines come from a font through FreeType; each glyph gives an outline run per
// contour, an inset run a little inside it, and a blue-noise fill (no two points closer than a
// set distance, none in a regular grid, so no moire against the pixels). Points along the
// contours are jittered for the same reason. Deterministic: one fixed-seed generator.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fx/lcg_random.h"
#include "fx/point_file_format.h"

namespace {

struct Vec {
    double x, y;
};

using Polyline = std::vector<Vec>;

// A glyph placed in file units: x to the right, y downwards, closed contours.
struct Glyph {
    std::string name;
    std::vector<Polyline> contours;
};

// Values of the 2 extra bytes of every point record: which kind of run the point is in.
enum RunKind : uint16_t { RUN_OUTLINE = 0, RUN_INSET = 1, RUN_FILL = 2 };

struct Run {
    RunKind kind;
    Polyline points;
};

struct Shape {
    std::string name;
    std::vector<Run> runs;
};

// Spacing of the drawing, in file units (the demo shows 1 unit as 0.003 world units).
constexpr double OUTLINE_STEP = 4.5;
constexpr double INSET_DEPTH = 9.0;
constexpr double INSET_STEP = 5.0;
constexpr double FILL_SPACING = 4.2; // no two fill points closer than this
constexpr int FILL_TRIES = 24;       // candidates around each fill point before it is closed
constexpr double FILL_MARGIN = 14.0; // fill keeps this far from the outline
constexpr double JITTER = 0.3;       // of the step, along a contour
constexpr double MARGIN = 60.0;      // between the drawing and the bounding rectangle
constexpr double WORD_WIDTH = 2500.0;

const char* fontPath = "";
LcgRandom random;

// Uniform in [0, 1), from two draws of the 15-bit generator.
double uniform()
{
    const int high = random.next(), low = random.next();
    return (high * (LcgRandom::MAX + 1.0) + low) / ((LcgRandom::MAX + 1.0) * (LcgRandom::MAX + 1.0));
}

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "logogen: [%s] %s\n", fontPath, message.c_str());
    std::exit(1);
}

// ---- outlines -------------------------------------------------------------------------

struct Flattener {
    double scale, ox, oy; // font units to file units: x * scale + ox, oy - y * scale
    std::vector<Polyline> contours;
    Vec last{};

    Vec place(const FT_Vector* v) const { return {v->x * scale + ox, oy - v->y * scale}; }
};

int moveTo(const FT_Vector* to, void* user)
{
    Flattener& f = *static_cast<Flattener*>(user);
    f.contours.emplace_back();
    f.last = f.place(to);
    f.contours.back().push_back(f.last);
    return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
    Flattener& f = *static_cast<Flattener*>(user);
    f.last = f.place(to);
    f.contours.back().push_back(f.last);
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    Flattener& f = *static_cast<Flattener*>(user);
    const Vec a = f.last, c = f.place(control), b = f.place(to);
    for (int i = 1; i <= 16; ++i) {
        const double t = i / 16.0, u = 1 - t;
        f.contours.back().push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x,
                                     u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
    f.last = b;
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    Flattener& f = *static_cast<Flattener*>(user);
    const Vec a = f.last, p = f.place(c1), q = f.place(c2), b = f.place(to);
    for (int i = 1; i <= 24; ++i) {
        const double t = i / 24.0, u = 1 - t;
        const double wa = u * u * u, wp = 3 * u * u * t, wq = 3 * u * t * t, wb = t * t * t;
        f.contours.back().push_back({wa * a.x + wp * p.x + wq * q.x + wb * b.x,
                                     wa * a.y + wp * p.y + wq * q.y + wb * b.y});
    }
    f.last = b;
    return 0;
}

// The glyph of `code` at `scale` file units per font unit, its origin at (x, baseline).
Glyph loadGlyph(FT_Face face, char code, double scale, double x, double baseline)
{
    if (FT_Load_Char(face, static_cast<unsigned char>(code), FT_LOAD_NO_SCALE) != 0
        || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        fail(std::string("no outline for '") + code + "'");
    Flattener f{scale, x, baseline, {}, {}};
    FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &f) != 0)
        fail(std::string("cannot read the outline of '") + code + "'");
    Glyph g{std::string(1, code), {}};
    for (Polyline& c : f.contours)
        if (c.size() >= 3)
            g.contours.push_back(std::move(c));
    return g;
}

double advance(FT_Face face, char code, double scale)
{
    if (FT_Load_Char(face, static_cast<unsigned char>(code), FT_LOAD_NO_SCALE) != 0)
        fail(std::string("no glyph for '") + code + "'");
    return face->glyph->metrics.horiAdvance * scale;
}

// ---- geometry -------------------------------------------------------------------------

// Nonzero winding of the glyph's contours around p.
bool inside(const Glyph& g, Vec p)
{
    int winding = 0;
    for (const Polyline& c : g.contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            const Vec a = c[i], b = c[(i + 1) % c.size()];
            const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            if (a.y <= p.y && b.y > p.y && side > 0)
                ++winding;
            else if (a.y > p.y && b.y <= p.y && side < 0)
                --winding;
        }
    }
    return winding != 0;
}

double distanceToOutline(const Glyph& g, Vec p)
{
    double best = 1e300;
    for (const Polyline& c : g.contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            const Vec a = c[i], b = c[(i + 1) % c.size()];
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
            best = std::min(best, ex * ex + ey * ey);
        }
    }
    return std::sqrt(best);
}

// Points spaced evenly along a closed contour, as close to `step` apart as a whole number allows,
// each moved along the contour by up to `jitter` of the step.
Polyline resample(const Polyline& c, double step, double jitter)
{
    std::vector<double> at(c.size() + 1, 0.0);
    for (size_t i = 0; i < c.size(); ++i) {
        const Vec a = c[i], b = c[(i + 1) % c.size()];
        at[i + 1] = at[i] + std::hypot(b.x - a.x, b.y - a.y);
    }
    const double length = at.back();
    const int n = std::max(3, static_cast<int>(std::lround(length / step)));
    Polyline out;
    size_t seg = 0;
    for (int k = 0; k < n; ++k) {
        const double s = length * (k + 0.5 + jitter * (2 * uniform() - 1)) / n;
        while (seg + 1 < c.size() && at[seg + 1] < s)
            ++seg;
        const Vec a = c[seg], b = c[(seg + 1) % c.size()];
        const double span = at[seg + 1] - at[seg];
        const double t = span > 0 ? (s - at[seg]) / span : 0;
        out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
    return out;
}

// The contour moved `depth` into the glyph along its normals; points that would leave the
// glyph or come near another part of the outline (thin stems, sharp corners) are left out.
Polyline inset(const Glyph& g, const Polyline& outline, double depth)
{
    const size_t n = outline.size();
    int votes = 0;
    std::vector<Vec> normals(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec a = outline[(i + n - 1) % n], b = outline[(i + 1) % n];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        normals[i] = {-(b.y - a.y) / len, (b.x - a.x) / len};
        const Vec probe{outline[i].x + normals[i].x * 2, outline[i].y + normals[i].y * 2};
        votes += inside(g, probe) ? 1 : -1;
    }
    const double sign = votes >= 0 ? 1.0 : -1.0;
    Polyline moved;
    for (size_t i = 0; i < n; ++i) {
        const Vec p{outline[i].x + sign * normals[i].x * depth, outline[i].y + sign * normals[i].y * depth};
        if (inside(g, p) && distanceToOutline(g, p) > depth * 0.8)
            moved.push_back(p);
    }
    return moved;
}

// ---- the drawing ----------------------------------------------------------------------

void addOutlines(const Glyph& g, Shape& shape)
{
    for (const Polyline& c : g.contours) {
        const Polyline edge = resample(c, OUTLINE_STEP, JITTER);
        shape.runs.push_back({RUN_OUTLINE, edge});
        Polyline in = inset(g, resample(c, INSET_STEP, JITTER), INSET_DEPTH);
        if (!in.empty())
            shape.runs.push_back({RUN_INSET, std::move(in)});
    }
}

// Where fill may go: inside the glyph and FILL_MARGIN from its outline.
bool fillable(const Glyph& g, Vec p)
{
    return inside(g, p) && distanceToOutline(g, p) >= FILL_MARGIN;
}

// A grid of cells FILL_SPACING / sqrt(2) wide over a rectangle, each holding at most one point:
// the neighbours within FILL_SPACING of a point lie in the 5x5 cells around its own.
struct FillGrid {
    double x0, y0, cell;
    int columns, rows;
    std::vector<int> cells; // index into the points, -1 when empty

    FillGrid(double left, double top, double right, double bottom)
        : x0(left), y0(top), cell(FILL_SPACING / std::sqrt(2.0)),
          columns(static_cast<int>((right - left) / cell) + 1), rows(static_cast<int>((bottom - top) / cell) + 1),
          cells(static_cast<size_t>(columns) * rows, -1)
    {
    }
    int column(Vec p) const { return static_cast<int>((p.x - x0) / cell); }
    int row(Vec p) const { return static_cast<int>((p.y - y0) / cell); }
    bool contains(Vec p) const
    {
        return p.x >= x0 && p.y >= y0 && column(p) < columns && row(p) < rows;
    }
    bool roomFor(Vec p, const Polyline& points) const
    {
        for (int r = std::max(row(p) - 2, 0); r <= std::min(row(p) + 2, rows - 1); ++r)
            for (int c = std::max(column(p) - 2, 0); c <= std::min(column(p) + 2, columns - 1); ++c) {
                const int i = cells[static_cast<size_t>(r) * columns + c];
                if (i >= 0 && std::hypot(points[i].x - p.x, points[i].y - p.y) < FILL_SPACING)
                    return false;
            }
        return true;
    }
    void put(Vec p, int index) { cells[static_cast<size_t>(row(p)) * columns + column(p)] = index; }
};

// Blue noise over the glyph (Bridson's sampling): from a first point, candidates are thrown in
// the ring of one to two spacings around open points, kept when fillable and no closer than the
// spacing to any other.
void addFill(const Glyph& g, Shape& shape)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Polyline& c : g.contours)
        for (const Vec& p : c) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    FillGrid grid(x0, y0, x1, y1);
    Polyline points;
    std::vector<int> open;
    const auto add = [&](Vec p) {
        grid.put(p, static_cast<int>(points.size()));
        open.push_back(static_cast<int>(points.size()));
        points.push_back(p);
    };
    // Seeds on a coarse raster, so every separate part of the glyph (a dot, a stroke cut off by
    // the margin) is reached.
    for (double y = y0; y <= y1; y += 4 * FILL_SPACING)
        for (double x = x0; x <= x1; x += 4 * FILL_SPACING) {
            const Vec seed{x + FILL_SPACING * uniform(), y + FILL_SPACING * uniform()};
            if (grid.contains(seed) && fillable(g, seed) && grid.roomFor(seed, points))
                add(seed);
            while (!open.empty()) {
                const size_t pick = static_cast<size_t>(uniform() * open.size());
                const Vec from = points[open[pick]];
                bool placed = false;
                for (int t = 0; t < FILL_TRIES && !placed; ++t) {
                    const double angle = 2 * M_PI * uniform();
                    const double distance = FILL_SPACING * (1 + uniform());
                    const Vec p{from.x + distance * std::cos(angle), from.y + distance * std::sin(angle)};
                    if (grid.contains(p) && grid.roomFor(p, points) && fillable(g, p)) {
                        add(p);
                        placed = true;
                    }
                }
                if (!placed) {
                    open[pick] = open.back();
                    open.pop_back();
                }
            }
        }
    // Runs of up to 64 points: the format's runs carry no meaning for the fill.
    for (size_t i = 0; i < points.size(); i += 64)
        shape.runs.push_back({RUN_FILL, Polyline(points.begin() + i, points.begin() + std::min(points.size(), i + 64))});
}

// "rOOv" across the top; "2" and "0" sit in the counters of the two O's.
std::vector<Glyph> layOut(FT_Face face)
{
    const std::string word = "rOOv";
    double width = 0;
    for (char c : word)
        width += advance(face, c, 1.0);
    const double scale = WORD_WIDTH / width;
    std::vector<Glyph> glyphs;
    std::vector<double> oCentres;
    double x = 0;
    const double baseline = 800;
    for (char c : word) {
        glyphs.push_back(loadGlyph(face, c, scale, x, baseline));
        if (c == 'O')
            oCentres.push_back(x + advance(face, c, scale) * 0.5);
        x += advance(face, c, scale);
    }
    FT_BBox box;
    FT_Load_Char(face, 'O', FT_LOAD_NO_SCALE);
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    const double oMiddle = baseline - (box.yMin + box.yMax) * 0.5 * scale;
    const double small = scale * 0.48;
    for (int i = 0; i < 2; ++i) {
        const char c = "20"[i];
        FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_SCALE);
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        const double gx = oCentres[i] - (box.xMin + box.xMax) * 0.5 * small;
        const double gy = oMiddle + (box.yMin + box.yMax) * 0.5 * small;
        glyphs.push_back(loadGlyph(face, c, small, gx, gy));
    }
    return glyphs;
}

// ---- the file -------------------------------------------------------------------------

struct Writer {
    std::vector<uint8_t> bytes;
    void u16(uint32_t v) { bytes.push_back(v & 0xff), bytes.push_back((v >> 8) & 0xff); }
    void u32(uint32_t v) { u16(v & 0xffff), u16(v >> 16); }
    void f32(float f)
    {
        uint32_t v;
        static_assert(sizeof v == sizeof f);
        std::memcpy(&v, &f, sizeof v);
        u32(v);
    }
};

void bounds(const std::vector<Shape>& shapes, float box[4])
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Shape& s : shapes)
        for (const Run& r : s.runs)
            for (const Vec& p : r.points) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
    box[0] = static_cast<float>(x0 - MARGIN), box[1] = static_cast<float>(y0 - MARGIN);
    box[2] = static_cast<float>(x1 + MARGIN), box[3] = static_cast<float>(y1 + MARGIN);
}

// The layout of fx/point_file_format.h; one extra field per point (10-byte records), which
// holds its run kind.
std::vector<uint8_t> encode(const std::vector<Shape>& shapes)
{
    Writer w;
    w.bytes.insert(w.bytes.end(), POINT_FILE_TAG, POINT_FILE_TAG + POINT_FILE_TAG_SIZE);
    w.u32(POINT_FILE_EXTRA_A);
    float box[4];
    bounds(shapes, box);
    for (float f : box)
        w.f32(f);
    w.u32(static_cast<uint32_t>(shapes.size()));
    for (const Shape& s : shapes) {
        w.u16(static_cast<uint32_t>(s.name.size()));
        w.bytes.insert(w.bytes.end(), s.name.begin(), s.name.end());
        w.u32(static_cast<uint32_t>(s.runs.size()));
        for (const Run& r : s.runs) {
            w.u32(static_cast<uint32_t>(r.points.size()));
            for (const Vec& p : r.points) {
                w.f32(static_cast<float>(p.x));
                w.f32(static_cast<float>(p.y));
                w.u16(r.kind);
            }
        }
    }
    return w.bytes;
}

size_t countPoints(const std::vector<Shape>& shapes)
{
    size_t n = 0;
    for (const Shape& s : shapes)
        for (const Run& r : s.runs)
            n += r.points.size();
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "logogen: usage: logogen OUT.wbs FONT.ttf\n");
        return 2;
    }
    fontPath = argv[2];
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontPath, 0, &face) != 0)
        fail("cannot open the font");
    std::vector<Shape> shapes;
    for (const Glyph& g : layOut(face)) {
        Shape shape{g.name, {}};
        addOutlines(g, shape);
        addFill(g, shape);
        shapes.push_back(std::move(shape));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    const size_t points = countPoints(shapes);
    if (points < 10000 || points > 60000)
        fail("the logo has " + std::to_string(points) + " points, outside 10000 to 60000");
    const std::vector<uint8_t> bytes = encode(shapes);
    FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "logogen: [%s] cannot write the file\n", argv[1]);
        return 1;
    }
    return 0;
}
