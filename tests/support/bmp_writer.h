// Writes BMP files with exactly the fields a test asks for: any header values, colour counts,
// pixel offsets and signatures, extra header bytes, truncated files; and plain 8-bit pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

struct BmpColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t reserved = 0;
    bool operator==(const BmpColor&) const = default;
};

// Every field of the two headers, the colour table and the stored pixel bytes. The file is laid
// out as: file header (14 bytes), info header (40 bytes), headerExtra, colour table, filler bytes up
// to the pixel offset (when it lies further on), pixel bytes; then cut to `truncateTo` when set.
struct BmpFile {
    // File header.
    std::uint8_t signature[2] = {'B', 'M'};
    std::optional<std::uint32_t> fileSize;    // default: the real size before truncation
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::optional<std::uint32_t> pixelOffset; // default: right after the colour table
    // Info header.
    std::uint32_t biSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 2835;
    std::int32_t yPelsPerMeter = 2835;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
    // What follows the 40 header bytes.
    Bytes headerExtra;
    std::vector<BmpColor> colors;     // written as blue, green, red, reserved
    std::uint8_t filler = 0xEE;       // the bytes between the table and the pixel offset
    Bytes pixels;                     // stored rows as they go to the file
    std::optional<std::size_t> truncateTo;

    Bytes Build() const;
    // Where the pixel bytes start in Build()'s output.
    std::size_t PixelStart() const;
};

// The row stride of 8-bit rows: the width rounded up to a multiple of 4.
std::size_t Stride8(int width);
// Packs top-down rows of indices (width x height) into the stored form: bottom row first, each
// row padded to the stride with `pad`.
Bytes PackRows8(int width, int height, const std::vector<std::uint8_t>& topDownIndices, std::uint8_t pad = 0);

// A plain 8-bit uncompressed BMP: the palette as the colour table (biClrUsed = its size, or 0
// for 256 colours), the indices given top-down, width x height of them.
BmpFile Bmp8(int width, int height, const std::vector<BmpColor>& palette, const std::vector<std::uint8_t>& indices);
bool WriteBmp8(const std::string& path, int width, int height, const std::vector<BmpColor>& palette,
               const std::vector<std::uint8_t>& indices);

// A grey ramp palette of `count` entries (entry i = i * 255 / (count - 1)), and a palette of
// `count` colours that are all different and easy to tell apart.
std::vector<BmpColor> GreyPalette(int count = 256);
std::vector<BmpColor> DistinctPalette(int count = 256);

// Writes bytes to a file; false on failure.
bool WriteBmpFile(const std::string& path, const Bytes& bytes);

} // namespace fixtures
