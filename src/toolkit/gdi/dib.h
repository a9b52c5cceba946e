// Device-independent bitmaps: the packed header, colour-table and file-header layouts of the
// platform's DIB format, and the transfer that draws an 8-bit DIB onto a device context.
#pragma once

#include <bit>

#include "toolkit/base/win_types.h"

class CDC;
using HDC = CDC*;

static_assert(std::endian::native == std::endian::little, "the DIB structures are read as little-endian bytes");

// Compression values of biCompression.
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;

// How the colour table of a DIB is to be read.
constexpr UINT DIB_RGB_COLORS = 0; // RGBQUAD entries
constexpr UINT DIB_PAL_COLORS = 1; // 16-bit indices into the selected palette (not supported)

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

// The header followed by its colour table (declared with one entry; the table runs on after it).
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

// The 14 bytes that open a BMP file.
#pragma pack(push, 1)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

// Draws a rectangle of an 8-bit uncompressed DIB (biSize 40, bottom-up rows, colour table of
// biClrUsed entries or 256 when 0) into a rectangle of the device context, straight from `bits` and
// the colour table of `info`. The source rectangle counts rows from the bottom of the DIB, as the
// block stores them: ySrc is the first stored row of the part. Each axis is scaled on its own by
// repeating or dropping rows and columns (the COLORONCOLOR way, whatever the DC's stretch mode); a
// negative width or height on either side mirrors that axis. The DC's viewport origin and clip
// apply; destination pixels whose source pixel lies outside the DIB are left alone.
// Returns the number of source rows of the part (non-zero) on success, 0 for a block or request it
// cannot draw (null pointers, another depth or compression, DIB_PAL_COLORS, a raster operation
// other than SRCCOPY, an empty size, a DC without a surface).
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
