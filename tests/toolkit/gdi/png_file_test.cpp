// The PNG writer: what it writes reads back (with libpng) as the same pixels, enlarged into whole
// squares at a factor; a file that cannot be written is a reason, not a half-written file.
// (No test writes to a device such as /dev/full: the machine's devices are shared.)
#include <gtest/gtest.h>

#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/fixtures/scratch_dir.h"
#include "toolkit/gdi/png_file.h"

namespace {

struct ReadBack {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB
};

ReadBack Read(const std::string& path)
{
    ReadBack out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return out;
    out.ok = true;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        out.pixels.push_back((std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2]);
    return out;
}

TEST(PngFile, WhatIsWrittenReadsBackAsTheSamePixelsInWholeSquares)
{
    fixtures::ScratchDir dir;
    // Every channel's extremes and a mixed colour, in a picture wider than high.
    const std::vector<std::uint32_t> pixels = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456,
                                               0x808080, 0x010203, 0xFEFDFC, 0x00FFFF, 0xFF00FF, 0xFFFF00};
    const int width = 4, height = 3;
    for (const int factor : {1, 2, 3}) {
        const std::string path = dir / ("p" + std::to_string(factor) + ".png");
        std::string error;
        ASSERT_TRUE(toolkit::gdi::WritePng(path, pixels.data(), width, height, factor, error)) << error;
        const ReadBack back = Read(path);
        ASSERT_TRUE(back.ok) << factor;
        ASSERT_EQ(back.width, width * factor);
        ASSERT_EQ(back.height, height * factor);
        for (int y = 0; y < back.height; ++y)
            for (int x = 0; x < back.width; ++x)
                ASSERT_EQ(back.pixels[static_cast<std::size_t>(y * back.width + x)],
                          pixels[static_cast<std::size_t>((y / factor) * width + x / factor)])
                    << "factor " << factor << " at " << x << ", " << y;
    }
}

TEST(PngFile, AFileThatCannotBeWrittenGivesTheReasonAndLeavesNothing)
{
    fixtures::ScratchDir dir;
    const std::uint32_t pixel = 0x336699;
    std::string error;
    EXPECT_FALSE(toolkit::gdi::WritePng(dir / "no-such-folder/p.png", &pixel, 1, 1, 1, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(toolkit::gdi::WritePng(dir / "empty.png", &pixel, 0, 1, 1, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(std::fopen((dir / "empty.png").c_str(), "rb"), nullptr);
    // A folder where the file should be: the reason, and the folder left alone.
    ASSERT_EQ(::mkdir((dir / "a-folder.png").c_str(), 0700), 0);
    EXPECT_FALSE(toolkit::gdi::WritePng(dir / "a-folder.png", &pixel, 1, 1, 1, error));
    EXPECT_FALSE(error.empty());
    struct stat st;
    EXPECT_EQ(::stat((dir / "a-folder.png").c_str(), &st), 0);
}

} // namespace
