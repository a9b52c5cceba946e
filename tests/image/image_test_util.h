// Helpers of the picture tests: pictures written to a scratch folder and loaded, a real memory DC,
// and the bytes of an image's block.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/tDib.h"
#include "tests/fixtures/bmp_writer.h"
#include "tests/fixtures/diag_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "toolkit/gdi/cdc.h"

namespace image_test {

// The whole block of an image (empty without one).
inline std::vector<BYTE> BlockOf(const tDib& image)
{
    const BYTE* start = reinterpret_cast<const BYTE*>(image.GetHeader());
    return start ? std::vector<BYTE>(start, start + image.GetImageSize()) : std::vector<BYTE>{};
}

// Index 10 * x + y (mod 256): every pixel tells where it came from.
inline std::vector<std::uint8_t> CoordinateIndices(int width, int height)
{
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices.push_back(static_cast<std::uint8_t>(10 * x + y));
    return indices;
}

inline COLORREF ColourOf(const fixtures::BmpColor& c) { return RGB(c.red, c.green, c.blue); }

// A width x height picture in DistinctPalette colours, pixel (x, y) = index 10 * x + y.
inline fixtures::BmpFile CoordinatePicture(int width, int height)
{
    return fixtures::Bmp8(width, height, fixtures::DistinctPalette(), CoordinateIndices(width, height));
}

inline COLORREF CoordinateColour(int x, int y)
{
    return ColourOf(fixtures::DistinctPalette()[static_cast<std::uint8_t>(10 * x + y)]);
}

// Loads a picture written to a scratch file; the file's name is Path().
class PictureFile {
public:
    explicit PictureFile(const fixtures::BmpFile& file, const std::string& name = "picture.bmp")
        : m_Path(m_Dir / name)
    {
        EXPECT_TRUE(fixtures::WriteBmpFile(m_Path, file.Build()));
    }
    explicit PictureFile(const fixtures::Bytes& bytes, const std::string& name = "picture.bmp")
        : m_Path(m_Dir / name)
    {
        EXPECT_TRUE(fixtures::WriteBmpFile(m_Path, bytes));
    }
    const std::string& Path() const { return m_Path; }
    const fixtures::ScratchDir& Dir() const { return m_Dir; }

private:
    fixtures::ScratchDir m_Dir;
    std::string m_Path;
};

inline BOOL LoadPicture(tDib& image, const fixtures::BmpFile& file)
{
    PictureFile written(file);
    return image.Load(written.Path().c_str());
}

constexpr COLORREF kBackground = RGB(1, 2, 3);

// A memory DC with a bitmap of its own, filled with kBackground.
class MemoryDC {
public:
    MemoryDC(int width, int height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, kBackground);
    }
    // The pixel at device coordinates, whatever the viewport origin.
    COLORREF At(int x, int y) const { return toolkit::gdi::ColorFromPixel(bitmap.GetSurface()->At(x, y)); }
    int Width() const { return bitmap.GetSurface()->Width(); }
    int Height() const { return bitmap.GetSurface()->Height(); }
    CDC dc;
    CBitmap bitmap;
};

} // namespace image_test
