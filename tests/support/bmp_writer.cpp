/*
 * Builds BMP file images for tests. BmpFile holds every header field plus overrides for file size,
 * pixel offset, truncation, filler bytes and extra header bytes. Build writes, in order, the
 * 14-byte file header, the 40-byte info header, the extra bytes, the 4-byte palette entries,
 * filler up to the pixel start and the pixel bytes, then optionally cuts the result short. Bmp8
 * fills the fields for an 8-bit image, using PackRows8 to store rows bottom-up, each padded to a
 * multiple of four bytes.
 */
#include "tests/support/bmp_writer.h"

#include <algorithm>
#include <fstream>

namespace fixtures {

namespace {

// Both writers emit little-endian bytes, low byte first.
void Put16(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

constexpr std::size_t kHeadersSize = 14 + 40;

} // namespace

std::size_t BmpFile::PixelStart() const
{
    const std::size_t tableEnd = kHeadersSize + headerExtra.size() + 4 * colors.size();
    // The pixels never start inside the palette. With 2 colors and no extra bytes, tableEnd is 54
    // + 8 = 62, so a pixelOffset of 40 still places the pixels at 62, while Build writes 40 into
    // the header as given.
    return pixelOffset ? std::max<std::size_t>(*pixelOffset, tableEnd) : tableEnd;
}

Bytes BmpFile::Build() const
{
    const std::size_t tableEnd = kHeadersSize + headerExtra.size() + 4 * colors.size();
    const std::size_t pixelStart = PixelStart();
    const std::size_t total = pixelStart + pixels.size();

    Bytes out;
    out.reserve(total);
    out.push_back(signature[0]);
    out.push_back(signature[1]);
    // The default file size counts every byte before truncation, so a truncated file still claims
    // its full length.
    Put32(out, fileSize.value_or(static_cast<std::uint32_t>(total)));
    Put16(out, reserved1);
    Put16(out, reserved2);
    Put32(out, pixelOffset.value_or(static_cast<std::uint32_t>(tableEnd)));

    Put32(out, biSize);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, planes);
    Put16(out, bitCount);
    Put32(out, compression);
    Put32(out, sizeImage);
    Put32(out, static_cast<std::uint32_t>(xPelsPerMeter));
    Put32(out, static_cast<std::uint32_t>(yPelsPerMeter));
    Put32(out, clrUsed);
    Put32(out, clrImportant);

    out.insert(out.end(), headerExtra.begin(), headerExtra.end());
    for (const BmpColor& c : colors) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(c.reserved);
    }
    // out.size() equals tableEnd here, and pixelStart is never smaller, so this only adds `filler`
    // bytes and never cuts palette bytes.
    out.resize(pixelStart, filler);
    out.insert(out.end(), pixels.begin(), pixels.end());
    // Truncation applies only when the limit is shorter than the built file.
    if (truncateTo && *truncateTo < out.size())
        out.resize(*truncateTo);
    return out;
}

// Rounds the width up to a multiple of 4: width 5 gives 8, 4 gives 4, and 0 gives 0.
std::size_t Stride8(int width) { return (static_cast<std::size_t>(width) + 3) & ~std::size_t{3}; }

Bytes PackRows8(int width, int height, const std::vector<std::uint8_t>& topDownIndices, std::uint8_t pad)
{
    const std::size_t stride = Stride8(width);
    Bytes out(stride * static_cast<std::size_t>(height), pad);
    for (int y = 0; y < height; ++y) {
        // Input row y (top-down) goes to stored row height-1-y, so the first input row becomes the
        // last stored row.
        const std::size_t storedRow = static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::size_t from = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            // Missing indices become 0. The bytes past the width in each row keep `pad`.
            out[storedRow * stride + static_cast<std::size_t>(x)] = from < topDownIndices.size() ? topDownIndices[from] : 0;
        }
    }
    return out;
}

BmpFile Bmp8(int width, int height, const std::vector<BmpColor>& palette, const std::vector<std::uint8_t>& indices)
{
    BmpFile file;
    file.width = width;
    file.height = height;
    // A 256-entry palette is recorded as 0 colors used, and any other size is recorded as its
    // count.
    file.clrUsed = palette.size() == 256 ? 0 : static_cast<std::uint32_t>(palette.size());
    file.colors = palette;
    file.pixels = PackRows8(width, height, indices);
    file.sizeImage = static_cast<std::uint32_t>(file.pixels.size());
    return file;
}

bool WriteBmp8(const std::string& path, int width, int height, const std::vector<BmpColor>& palette,
               const std::vector<std::uint8_t>& indices)
{
    return WriteBmpFile(path, Bmp8(width, height, palette, indices).Build());
}

std::vector<BmpColor> GreyPalette(int count)
{
    std::vector<BmpColor> palette;
    for (int i = 0; i < count; ++i) {
        // Spreads the values evenly from 0 to 255 using integer division. With count 3, the values
        // are 0, 127 and 255. A count of 1 gives a single 0.
        const auto v = static_cast<std::uint8_t>(count > 1 ? i * 255 / (count - 1) : 0);
        palette.push_back({v, v, v, 0});
    }
    return palette;
}

std::vector<BmpColor> DistinctPalette(int count)
{
    std::vector<BmpColor> palette;
    for (int i = 0; i < count; ++i) {
        // For counts up to 256, each i gives a different first component, so no two entries are
        // equal.
        palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>((i * 37 + 11) & 0xFF), 0});
    }
    return palette;
}

bool WriteBmpFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Returns false if the open or the write left the stream in a failed state.
    return static_cast<bool>(out);
}

} // namespace fixtures
