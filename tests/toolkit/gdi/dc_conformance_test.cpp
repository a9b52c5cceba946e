// CDC on tiny bitmaps: each row draws through a memory DC (or a DC laid on a bare surface the way
// window DCs are) and compares every pixel with a picture written as one string per pixel row.
// Covered: the viewport origin, clip regions, PatBlt's raster operations, BitBlt of a DC onto itself
// with overlapping source and destination, and the clip answers GetClipBox and PtVisible give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/gdi/cdc.h"

namespace {

using Picture = std::vector<std::string>;

// Every Picture holds kHeight strings of kWidth characters; Paint and Read index them without
// checks.
constexpr int kWidth = 6;
constexpr int kHeight = 4;

// A picture's characters as colours: 'W' white, 'K' black, any other printable character c the
// colour (c, 255 - c, 0x40), so that every character has its own colour and each one can be read back.
COLORREF Colour(char c)
{
    if (c == 'W')
        return RGB(255, 255, 255);
    if (c == 'K')
        return RGB(0, 0, 0);
    // Example: '.' is 46, giving RGB(46, 209, 0x40).
    const int v = static_cast<unsigned char>(c);
    return RGB(v, 255 - v, 0x40);
}

// Inverse of Colour: a character's blue is always 0x40, so none maps to white or black, and 'W'
// and 'K' never collide with another character; any colour Colour cannot produce, such as a blend,
// reads as '?' and shows in the printed picture.
char CharOf(COLORREF colour)
{
    if (colour == RGB(255, 255, 255))
        return 'W';
    if (colour == RGB(0, 0, 0))
        return 'K';
    const int r = GetRValue(colour);
    // Accepts only printable characters other than space, the range Colour is used with.
    if (GetGValue(colour) == 255 - r && GetBValue(colour) == 0x40 && r > ' ' && r < 127)
        return static_cast<char>(r);
    return '?';
}

const Picture kPlain = {"......", "......", "......", "......"};
// Every pixel its own: rows a..f, g..l, m..r, s..x.
const Picture kLettered = {"abcdef", "ghijkl", "mnopqr", "stuvwx"};

// Writes the starting picture straight into the surface, so the start does not depend on the DC
// drawing under test.
void Paint(toolkit::gdi::Surface& surface, const Picture& picture)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            surface.Row(y)[x] = toolkit::gdi::PixelFromColor(Colour(picture[y][x]));
}

Picture Read(const toolkit::gdi::Surface& surface)
{
    // Starts as spaces, and every pixel is then overwritten.
    Picture picture(kHeight, std::string(kWidth, ' '));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture[y][x] = CharOf(toolkit::gdi::ColorFromPixel(surface.At(x, y)));
    return picture;
}

// Puts each row on its own indented line after the failure message, so the drawn picture reads
// like the expected one.
std::string Show(const Picture& picture)
{
    std::string text;
    for (const std::string& row : picture)
        text += "\n  " + row;
    return text;
}

// A kWidth x kHeight memory DC with the brush of '#' selected.
class MemoryDC {
public:
    // The bitmap is made compatible with the DC and selected so drawing lands in it; the brush is
    // selected so PATCOPY paints '#' in the cases, and Paint then writes the start picture into
    // the bitmap's surface.
    explicit MemoryDC(const Picture& start)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
        dc.SelectObject(&bitmap);
        dc.SelectObject(&brush);
        Paint(*bitmap.GetSurface(), start);
    }
    Picture Pixels() const { return Read(*bitmap.GetSurface()); }

    CDC dc;
    CBitmap bitmap;
    // Members are built in declaration order, so the brush exists before the constructor body
    // selects it.
    CBrush brush{Colour('#')};
};

// Selects a rectangular clip region; the CRgn is gone once the DC has it.
int Clip(CDC& dc, int left, int top, int right, int bottom)
{
    CRgn region;
    region.CreateRectRgn(left, top, right, bottom);
    // Returns what SelectClipRgn answers, the region kind the ClipCase tables compare.
    return dc.SelectClipRgn(&region);
}

// One drawing case: the pixels before, the drawing done on the DC, and the pixels expected after.
struct DrawCase {
    const char* name;
    Picture start;
    std::function<void(CDC&)> draw;
    Picture expected;
};

const std::vector<DrawCase>& DrawCases()
{
    static const std::vector<DrawCase> cases = {
        {"FillSolidRect at the plain origin",
         kPlain,
         [](CDC& dc) { dc.FillSolidRect(1, 1, 3, 2, Colour('#')); },
         {"......", ".###..", ".###..", "......"}},
        {"FillSolidRect past the bitmap's edges keeps to the bitmap",
         kPlain,
         [](CDC& dc) { dc.FillSolidRect(-3, 2, 20, 9, Colour('#')); },
         {"......", "......", "######", "######"}},
        {"FillSolidRect through a viewport origin",
         kPlain,
         [](CDC& dc) {
             // Logical (0,0)-(2,2) lands at device (2,1)-(4,3).
             dc.SetViewportOrg(2, 1);
             dc.FillSolidRect(0, 0, 2, 2, Colour('#'));
         },
         {"......", "..##..", "..##..", "......"}},
        {"FillSolidRect through a negative viewport origin",
         kPlain,
         [](CDC& dc) {
             // Logical (2,1) lands at device (0,0), the top left corner.
             dc.SetViewportOrg(-2, -1);
             dc.FillSolidRect(2, 1, 2, 2, Colour('#'));
         },
         {"##....", "##....", "......", "......"}},
        {"FillRect with a brush, through a viewport origin",
         kPlain,
         [](CDC& dc) {
             CBrush green(Colour('g'));
             dc.SetViewportOrg(1, 0);
             const CRect r(0, 1, 2, 4);
             // The CRect's corners (0,1)-(2,4) move one column right: columns 1 and 2, rows 1 to
             // 3.
             dc.FillRect(&r, &green);
         },
         {"......", ".gg...", ".gg...", ".gg..."}},
        {"PatBlt PATCOPY paints the selected brush through a viewport origin",
         kPlain,
         [](CDC& dc) {
             dc.SetViewportOrg(-1, 1);
             // Logical x 1..3 on row 0 becomes device x 0..2 on row 1.
             dc.PatBlt(1, 0, 3, 1, PATCOPY);
         },
         {"......", "###...", "......", "......"}},
        {"PatBlt with negative extents fills the rectangle between its corners",
         kPlain,
         [](CDC& dc) { dc.PatBlt(4, 3, -3, -2, PATCOPY); },
         {"......", ".###..", ".###..", "......"}},
        {"PatBlt BLACKNESS and WHITENESS ignore the brush",
         kLettered,
         [](CDC& dc) {
             dc.PatBlt(0, 0, 2, 4, BLACKNESS);
             // The lettered start shows that columns 2 and 3 were left alone.
             dc.PatBlt(4, 0, 2, 4, WHITENESS);
         },
         {"KKcdWW", "KKijWW", "KKopWW", "KKuvWW"}},
        {"PatBlt PATCOPY with the stock black and white brushes",
         kPlain,
         [](CDC& dc) {
             dc.SelectStockObject(BLACK_BRUSH);
             dc.PatBlt(0, 0, 3, 2, PATCOPY);
             dc.SelectStockObject(WHITE_BRUSH);
             dc.PatBlt(3, 2, 3, 2, PATCOPY);
         },
         {"KKK...", "KKK...", "...WWW", "...WWW"}},
        {"PatBlt PATCOPY with the hollow brush paints nothing", kLettered,
         [](CDC& dc) {
             // The whole bitmap is covered, yet the lettered start must come back unchanged.
             dc.SelectStockObject(NULL_BRUSH);
             dc.PatBlt(0, 0, kWidth, kHeight, PATCOPY);
         },
         kLettered},
        {"BitBlt with a pattern operation is a PatBlt and needs no source",
         kLettered,
         [](CDC& dc) { dc.BitBlt(1, 1, 4, 2, nullptr, 0, 0, PATCOPY); },
         {"abcdef", "g####l", "m####r", "stuvwx"}},
        {"A clip region keeps a fill inside it",
         kPlain,
         [](CDC& dc) {
             Clip(dc, 1, 1, 5, 3);
             // The fill covers the whole bitmap; only the clip's columns 1..4 on rows 1..2 change.
             dc.FillSolidRect(0, 0, kWidth, kHeight, Colour('#'));
         },
         {"......", ".####.", ".####.", "......"}},
        {"A clip region is in device units: the viewport origin moves the fill, not the clip",
         kPlain,
         [](CDC& dc) {
             Clip(dc, 1, 0, 4, 4);
             dc.SetViewportOrg(2, 0);
             // The fill's logical x 0..5 lands at device x 2..7; the clip, which the origin does
             // not move, keeps columns 1..3, so only columns 2 and 3 are painted.
             dc.FillSolidRect(0, 1, 6, 2, Colour('#'));
         },
         {"......", "..##..", "..##..", "......"}},
        {"A clip region limits PatBlt of every operation",
         kLettered,
         [](CDC& dc) {
             Clip(dc, 2, 0, 4, 4);
             dc.PatBlt(0, 0, 6, 1, PATCOPY);
             dc.PatBlt(0, 1, 6, 1, BLACKNESS);
             // Each row uses a different operation, and on each only columns 2 and 3 change.
             dc.PatBlt(0, 2, 6, 1, WHITENESS);
         },
         {"ab##ef", "ghKKkl", "mnWWqr", "stuvwx"}},
        {"A clip region limits SetPixel",
         kPlain,
         [](CDC& dc) {
             Clip(dc, 0, 0, 3, 4);
             // Sets pixels (0,0), (1,1), (2,2), (3,3), (4,0) and (5,1); only the first three lie
             // left of x 3.
             for (int x = 0; x < kWidth; ++x)
                 dc.SetPixel(x, x % kHeight, Colour('#'));
         },
         {"#.....", ".#....", "..#...", "......"}},
        {"Selecting a clip region replaces the one before",
         kPlain,
         [](CDC& dc) {
             Clip(dc, 0, 0, 2, 4);
             // Only columns 4 and 5 are painted, so nothing of the first clip remains.
             Clip(dc, 4, 0, 6, 4);
             dc.FillSolidRect(0, 1, 6, 2, Colour('#'));
         },
         {"......", "....##", "....##", "......"}},
        {"Selecting no clip region lifts the clip",
         kPlain,
         [](CDC& dc) {
             Clip(dc, 0, 0, 1, 1);
             dc.SelectClipRgn(nullptr);
             dc.FillSolidRect(0, 1, 6, 2, Colour('#'));
         },
         {"......", "######", "######", "......"}},
        {"The DC keeps its own copy of the clip region",
         kPlain,
         [](CDC& dc) {
             CRgn region;
             region.CreateRectRgn(1, 1, 3, 3);
             dc.SelectClipRgn(&region);
             // The region is deleted and its object reused for the whole bitmap after selection;
             // the fill must still keep to (1,1)-(3,3).
             region.DeleteObject();
             region.CreateRectRgn(0, 0, kWidth, kHeight);
             dc.FillSolidRect(0, 0, kWidth, kHeight, Colour('#'));
         },
         {"......", ".##...", ".##...", "......"}},
        {"A clip region outside the bitmap leaves nothing to draw on", kLettered,
         [](CDC& dc) {
             Clip(dc, 10, 10, 20, 20);
             dc.FillSolidRect(0, 0, kWidth, kHeight, Colour('#'));
             // Neither the brush fill nor WHITENESS may reach the bitmap.
             dc.PatBlt(0, 0, kWidth, kHeight, WHITENESS);
         },
         kLettered},
        {"BitBlt onto itself to the right reads the source before writing",
         kLettered,
         [](CDC& dc) { dc.BitBlt(1, 0, 5, 4, &dc, 0, 0, SRCCOPY); },
         {"aabcde", "gghijk", "mmnopq", "sstuvw"}},
        {"BitBlt onto itself to the left",
         kLettered,
         [](CDC& dc) { dc.BitBlt(0, 0, 5, 4, &dc, 1, 0, SRCCOPY); },
         {"bcdeff", "hijkll", "nopqrr", "tuvwxx"}},
        {"BitBlt onto itself downwards",
         kLettered,
         [](CDC& dc) { dc.BitBlt(0, 1, 6, 3, &dc, 0, 0, SRCCOPY); },
         {"abcdef", "abcdef", "ghijkl", "mnopqr"}},
        {"BitBlt onto itself upwards",
         kLettered,
         [](CDC& dc) { dc.BitBlt(0, 0, 6, 3, &dc, 0, 1, SRCCOPY); },
         {"ghijkl", "mnopqr", "stuvwx", "stuvwx"}},
        {"BitBlt onto itself diagonally",
         kLettered,
         [](CDC& dc) { dc.BitBlt(1, 1, 4, 3, &dc, 0, 0, SRCCOPY); },
         {"abcdef", "gabcdl", "mghijr", "smnopx"}},
        {"BitBlt onto itself through a viewport origin moves source and destination alike",
         kLettered,
         [](CDC& dc) {
             dc.SetViewportOrg(1, 1);
             // The destination, logical (0,0)-(2,2), is device (1,1)-(3,3); the source, logical
             // (1,0), is device (2,1), so row 1 columns 1 and 2 get i and j, and row 2 gets o and
             // p.
             dc.BitBlt(0, 0, 2, 2, &dc, 1, 0, SRCCOPY);
         },
         {"abcdef", "gijjkl", "moppqr", "stuvwx"}},
        {"BitBlt writes only where the source has pixels",
         kLettered,
         [](CDC& dc) { dc.BitBlt(0, 0, 6, 4, &dc, 3, 2, SRCCOPY); },
         {"pqrdef", "vwxjkl", "mnopqr", "stuvwx"}},
        {"BitBlt onto itself within a clip region",
         kLettered,
         [](CDC& dc) {
             Clip(dc, 2, 1, 4, 3);
             // Only columns 2 and 3 of rows 1 and 2 change, each taking the pixel one column to
             // its right: j and k, p and q.
             dc.BitBlt(0, 0, 6, 4, &dc, 1, 0, SRCCOPY);
         },
         {"abcdef", "ghjkkl", "mnpqqr", "stuvwx"}},
        {"BitBlt with no source fails and draws nothing", kLettered,
         [](CDC& dc) { EXPECT_FALSE(dc.BitBlt(0, 0, 6, 4, nullptr, 0, 0, SRCCOPY)); }, kLettered},
    };
    return cases;
}

TEST(DcConformance, DrawingOnAMemoryDC)
{
    for (const DrawCase& c : DrawCases()) {
        SCOPED_TRACE(c.name);
        // A fresh DC for each case, so an origin, clip or brush that one case sets does not reach
        // the next.
        MemoryDC target(c.start);
        c.draw(target.dc);
        // Show prints every row, so a failure displays the whole picture as drawn.
        EXPECT_EQ(target.Pixels(), c.expected) << "drawn:" << Show(target.Pixels());
    }
}

TEST(DcConformance, BitBltBetweenTwoDCsTakesEachOnesViewportOrigin)
{
    struct Case {
        const char* name;
        CPoint sourceOrigin;
        CPoint targetOrigin;
        Picture expected;
    };
    const Case cases[] = {
        {"plain origins", {0, 0}, {0, 0}, {"......", ".ab...", ".gh...", "......"}},
        {"the source's origin moves what is read", {2, 2}, {0, 0}, {"......", ".op...", ".uv...", "......"}},
        {"the target's origin moves where it lands", {0, 0}, {3, -1}, {"....ab", "....gh", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDC source(kLettered);
        MemoryDC target(kPlain);
        // Source origin (2,2) makes logical (0,0) read device (2,2), the 'o'; target origin (3,-1)
        // makes logical (1,1) write to device (4,0).
        source.dc.SetViewportOrg(c.sourceOrigin);
        target.dc.SetViewportOrg(c.targetOrigin);
        EXPECT_TRUE(target.dc.BitBlt(1, 1, 2, 2, &source.dc, 0, 0, SRCCOPY));
        EXPECT_EQ(target.Pixels(), c.expected) << "drawn:" << Show(target.Pixels());
    }
}

// A DC laid on a bare surface the way a window's DC is: its origin at `offset` on the surface and
// limited to `systemClip`, a region in surface coordinates.
struct LaidDC {
    // The surface is declared before the DC, so it is built before AttachToSurface takes its
    // address and is destroyed after the DC.
    LaidDC(CPoint offset, const toolkit::gdi::Region& systemClip)
        : surface(kWidth, kHeight)
    {
        Paint(surface, kPlain);
        dc.AttachToSurface(&surface, offset, systemClip);
    }
    toolkit::gdi::Surface surface;
    CDC dc;
};

// The surface's lower right 4 x 3 pixels, less the 2 x 1 pixels at (3, 2): a window at (2, 1)
// with a child window over part of it.
toolkit::gdi::Region WindowLikeClip()
{
    toolkit::gdi::Region region(CRect(2, 1, 6, 4));
    // In the DC's coordinates, with offset (2,1), this is (0,0)-(4,3) less the hole (1,1)-(3,2),
    // the shape the clip tests work with.
    region.Subtract(CRect(3, 2, 5, 3));
    return region;
}

TEST(DcConformance, DrawingOnADCLaidOnASurface)
{
    struct Case {
        const char* name;
        std::function<void(CDC&)> draw;
        Picture expected;
    };
    const Case cases[] = {
        {"drawing keeps to the system clip, at the DC's offset",
         [](CDC& dc) { dc.FillSolidRect(-5, -5, 20, 20, Colour('#')); },
         {"......", "..####", "..#..#", "..####"}},
        {"coordinates start at the offset",
         [](CDC& dc) { dc.SetPixel(0, 0, Colour('#')); },
         {"......", "..#...", "......", "......"}},
        {"a clip region is taken from the DC's offset and meets the system clip",
         [](CDC& dc) {
             // The clip (0,0)-(2,3) covers surface columns 2 and 3 on rows 1 to 3; the system
             // clip's hole takes surface (3,2) out of it.
             Clip(dc, 0, 0, 2, 3);
             dc.PatBlt(-1, -1, 8, 8, PATCOPY);
         },
         {"......", "..##..", "..#...", "..##.."}},
        {"the viewport origin adds to the offset",
         [](CDC& dc) {
             dc.SetViewportOrg(2, 0);
             // DC device x 2 is surface x 4, and rows 0..2 are surface rows 1..3; surface (4,2)
             // lies in the hole.
             dc.PatBlt(0, 0, 1, 3, BLACKNESS);
         },
         {"......", "....K.", "......", "....K."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own surface, starting plain.
        LaidDC laid(CPoint(2, 1), WindowLikeClip());
        CBrush brush(Colour('#'));
        // Selected before drawing so PATCOPY paints '#'.
        laid.dc.SelectObject(&brush);
        c.draw(laid.dc);
        EXPECT_EQ(Read(laid.surface), c.expected) << "drawn:" << Show(Read(laid.surface));
    }
}

// One clip case: what selecting answered, GetClipBox's box in logical coordinates and its answer,
// and the points PtVisible must accept or refuse.
struct ClipCase {
    const char* name;
    std::function<int(CDC&)> prepare; // returns what selecting the clip answered, or -1 when none was
    int selectAnswer;
    CRect box;
    int boxAnswer;
    std::vector<CPoint> visible;
    std::vector<CPoint> hidden;
};

TEST(DcConformance, ClipAnswersOfAMemoryDC)
{
    const ClipCase cases[] = {
        {"no clip region: the whole bitmap",
         [](CDC&) { return -1; },
         -1,
         CRect(0, 0, 6, 4),
         SIMPLEREGION,
         {{0, 0}, {5, 3}, {5, 0}},
         {{6, 0}, {0, 4}, {-1, 0}, {0, -1}}},
        {"no clip region, through a viewport origin",
         [](CDC& dc) {
             dc.SetViewportOrg(2, 1);
             // The bitmap's device (0,0)-(6,4) seen from origin (2,1) is logical (-2,-1)-(4,3).
             return -1;
         },
         -1,
         CRect(-2, -1, 4, 3),
         SIMPLEREGION,
         {{-2, -1}, {3, 2}},
         {{4, 2}, {-3, 0}, {0, 3}}},
        {"a clip region inside the bitmap",
         [](CDC& dc) { return Clip(dc, 1, 1, 4, 3); },
         SIMPLEREGION,
         CRect(1, 1, 4, 3),
         SIMPLEREGION,
         {{1, 1}, {3, 2}},
         {{0, 0}, {4, 2}, {3, 3}, {0, 1}}},
        {"a clip region through a viewport origin",
         [](CDC& dc) {
             dc.SetViewportOrg(1, 1);
             // The region is in device units, so device (1,1)-(4,3) reads back as logical
             // (0,0)-(3,2).
             return Clip(dc, 1, 1, 4, 3);
         },
         SIMPLEREGION,
         CRect(0, 0, 3, 2),
         SIMPLEREGION,
         {{0, 0}, {2, 1}},
         {{-1, 0}, {3, 1}, {2, 2}}},
        {"a clip region reaching past the bitmap is cut to it",
         [](CDC& dc) { return Clip(dc, -3, 2, 9, 9); },
         SIMPLEREGION,
         CRect(0, 2, 6, 4),
         SIMPLEREGION,
         {{0, 2}, {5, 3}},
         {{0, 1}, {6, 3}, {-1, 2}}},
        {"a clip region outside the bitmap",
         [](CDC& dc) { return Clip(dc, 10, 10, 20, 20); },
         NULLREGION,
         CRect(0, 0, 0, 0),
         NULLREGION,
         {},
         {{0, 0}, {10, 10}, {5, 3}}},
        {"an empty clip region",
         [](CDC& dc) { return Clip(dc, 2, 2, 2, 3); },
         NULLREGION,
         CRect(0, 0, 0, 0),
         NULLREGION,
         {},
         {{2, 2}, {0, 0}}},
        {"the clip region lifted again",
         [](CDC& dc) {
             Clip(dc, 1, 1, 2, 2);
             // Lifting the clip answers SIMPLEREGION, the kind of the whole bitmap.
             return dc.SelectClipRgn(nullptr);
         },
         SIMPLEREGION,
         CRect(0, 0, 6, 4),
         SIMPLEREGION,
         {{0, 0}, {5, 3}},
         {{6, 4}}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDC target(kPlain);
        // Cases that select nothing return -1 themselves and expect -1.
        EXPECT_EQ(c.prepare(target.dc), c.selectAnswer);
        // Starts at -99 so that a GetClipBox which writes nothing cannot pass on a zero box.
        CRect box(-99, -99, -99, -99);
        EXPECT_EQ(target.dc.GetClipBox(&box), c.boxAnswer);
        EXPECT_EQ(box, c.box) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
        for (const CPoint& p : c.visible)
            EXPECT_TRUE(target.dc.PtVisible(p.x, p.y)) << p.x << "," << p.y;
        for (const CPoint& p : c.hidden)
            EXPECT_FALSE(target.dc.PtVisible(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST(DcConformance, ClipAnswersOfADCLaidOnASurface)
{
    // In DC coordinates the system clip is (0,0)-(4,3) less the hole (1,1)-(3,2), and the box is
    // its bounds; a clip over row 1 leaves the two pieces (0,1) and (3,1), complex although its
    // box is the whole row.
    const ClipCase cases[] = {
        {"the system clip, with a hole: a complex region",
         [](CDC&) { return -1; },
         -1,
         CRect(0, 0, 4, 3),
         COMPLEXREGION,
         {{0, 0}, {3, 2}, {0, 1}, {3, 1}},
         {{1, 1}, {2, 1}, {-1, 0}, {4, 0}, {0, 3}}},
        {"a clip region over the hole's row leaves a complex region",
         [](CDC& dc) { return Clip(dc, 0, 1, 4, 2); },
         COMPLEXREGION,
         CRect(0, 1, 4, 2),
         COMPLEXREGION,
         {{0, 1}, {3, 1}},
         {{1, 1}, {2, 1}, {0, 0}, {0, 2}}},
        {"a clip region beside the hole is one rectangle",
         [](CDC& dc) { return Clip(dc, 1, 0, 3, 1); },
         SIMPLEREGION,
         CRect(1, 0, 3, 1),
         SIMPLEREGION,
         {{1, 0}, {2, 0}},
         {{0, 0}, {3, 0}, {1, 1}}},
        {"a clip region beside the hole, across its rows, is one rectangle",
         [](CDC& dc) { return Clip(dc, 0, 0, 1, 3); },
         SIMPLEREGION,
         CRect(0, 0, 1, 3),
         SIMPLEREGION,
         {{0, 0}, {0, 1}, {0, 2}},
         {{1, 0}, {1, 1}}},
        {"a clip region inside the hole leaves nothing",
         [](CDC& dc) { return Clip(dc, 1, 1, 3, 2); },
         NULLREGION,
         CRect(0, 0, 0, 0),
         NULLREGION,
         {},
         {{1, 1}, {2, 1}}},
        {"the viewport origin moves the answers, not the region",
         [](CDC& dc) {
             dc.SetViewportOrg(-1, 1);
             // Device (0,0)-(4,3) with origin (-1,1) is logical (1,-1)-(5,2); logical (2,0) and
             // (3,0) are device (1,1) and (2,1), which lie in the hole.
             return -1;
         },
         -1,
         CRect(1, -1, 5, 2),
         COMPLEXREGION,
         {{1, -1}, {4, 1}},
         {{2, 0}, {3, 0}, {0, 0}}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same offset and system clip as in the drawing test, fresh for each case.
        LaidDC laid(CPoint(2, 1), WindowLikeClip());
        EXPECT_EQ(c.prepare(laid.dc), c.selectAnswer);
        CRect box(-99, -99, -99, -99);
        EXPECT_EQ(laid.dc.GetClipBox(&box), c.boxAnswer);
        EXPECT_EQ(box, c.box) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
        for (const CPoint& p : c.visible)
            EXPECT_TRUE(laid.dc.PtVisible(p.x, p.y)) << p.x << "," << p.y;
        for (const CPoint& p : c.hidden)
            EXPECT_FALSE(laid.dc.PtVisible(p.x, p.y)) << p.x << "," << p.y;
    }
}

} // namespace
