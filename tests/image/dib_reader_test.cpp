// The BMP reader: the subset read exactly, each refusal with its trace and message boxes in order,
// the image untouched by a failed read, and a file written by an outside tool.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>

#include "image/tDib.h"
#include "tests/image/image_test_util.h"
#include "toolkit/system/file.h"

using fixtures::BmpColor;
using fixtures::BmpFile;
using fixtures::BoxText;
using fixtures::DiagCapture;
using fixtures::DiagEvent;
using fixtures::TraceLine;
using image_test::BlockOf;
using image_test::CoordinatePicture;
using image_test::PictureFile;

// Passed to posix_spawnp so that convert runs with the test's environment, PATH included.
extern char** environ;

namespace {

// Reads a file with ReadBmp from the start of an open CFile.
BOOL ReadWithCFile(tDib& image, const BmpFile& file)
{
    // The written file must outlive the read; it is removed only when the function returns.
    PictureFile written(file);
    CFile f;
    EXPECT_TRUE(f.Open(written.Path().c_str(), CFile::modeRead));
    // ReadBmp is called directly on the open file, without Load and without its open message.
    return image.ReadBmp(&f);
}

TEST(DibReader, KeepsTheInfoHeaderBytesAsTheyAre)
{
    BmpFile file = CoordinatePicture(4, 2);
    // Odd values in the info header's other fields must be kept as they are and must not stop the
    // read.
    file.sizeImage = 12345;
    file.xPelsPerMeter = -7;
    file.yPelsPerMeter = 99;
    file.clrImportant = 3;
    file.planes = 5;
    tDib image;
    ASSERT_TRUE(ReadWithCFile(image, file));
    const fixtures::Bytes bytes = file.Build();
    const std::vector<BYTE> block = BlockOf(image);
    // The block's first 40 bytes must equal the info header in the file, which follows the 14-byte
    // file header.
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 40, bytes.begin() + 14));
    EXPECT_EQ(image.GetHeader()->bmiHeader.biSizeImage, 12345u);
    // The block size comes from the reader's own stride, 1064 + 4 * 2, not from the biSizeImage of
    // 12345.
    EXPECT_EQ(image.GetImageSize(), 1064u + 4 * 2);
}

TEST(DibReader, ReadsTheUsedColoursAndZeroesTheOtherSlots)
{
    std::vector<BmpColor> palette = fixtures::DistinctPalette(16);
    palette[3].reserved = 0x5A; // taken across with the rest of the entry
    BmpFile file = fixtures::Bmp8(3, 2, palette, {0, 1, 2, 15, 14, 3});
    ASSERT_EQ(file.clrUsed, 16u);
    tDib image;
    ASSERT_TRUE(ReadWithCFile(image, file));
    EXPECT_EQ(image.GetColorCount(), 16);
    const RGBQUAD* table = image.GetColorTable();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(table[i].rgbRed, palette[i].red) << i;
        EXPECT_EQ(table[i].rgbGreen, palette[i].green) << i;
        EXPECT_EQ(table[i].rgbBlue, palette[i].blue) << i;
    }
    EXPECT_EQ(table[3].rgbReserved, 0x5A);
    // Slots past the 16 colours used must be zero in all four bytes.
    for (int i = 16; i < 256; ++i) {
        const RGBQUAD q = table[i];
        ASSERT_TRUE(q.rgbRed == 0 && q.rgbGreen == 0 && q.rgbBlue == 0 && q.rgbReserved == 0) << i;
    }
    EXPECT_EQ(image.GetPixelColor(0, 1), image_test::ColourOf(palette[15]));
}

TEST(DibReader, RowsAreStoredBottomUpWithTheStrideOfTheWidth)
{
    for (auto [width, stride] : {std::pair{3, 4}, {4, 4}, {5, 8}, {1, 4}, {8, 8}}) {
        SCOPED_TRACE(width);
        BmpFile file = CoordinatePicture(width, 3);
        file.pixels = fixtures::PackRows8(width, 3, image_test::CoordinateIndices(width, 3), 0xC7);
        tDib image;
        ASSERT_TRUE(ReadWithCFile(image, file));
        // The stride is the width rounded up to a multiple of 4: 1 and 3 give 4, 5 gives 8.
        EXPECT_EQ(image.GetRowStride(), stride);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(image.GetPixelIndex(x, y), 10 * x + y);
        // The padding comes along as the file has it, and the block holds exactly the rows.
        if (stride > width) {
            // The first padding byte of the first stored row must hold the file's 0xC7.
            EXPECT_EQ(image.GetBits()[width], 0xC7);
        }
        EXPECT_EQ(image.GetImageSize(), static_cast<size_t>(1064 + stride * 3));
        EXPECT_TRUE(std::equal(file.pixels.begin(), file.pixels.end(), image.GetBits()));
    }
}

TEST(DibReader, FiveByTwoNeedsSixteenBytesOfRows)
{
    BmpFile file = CoordinatePicture(5, 2);
    // Width 5 rounds to a stride of 8, and 8 * 2 = 16; one byte short of that must fail with the
    // bits trace.
    ASSERT_EQ(file.pixels.size(), 16u);
    tDib image;
    EXPECT_TRUE(ReadWithCFile(image, file));
    file.truncateTo = file.PixelStart() + 15;
    DiagCapture diag;
    EXPECT_FALSE(ReadWithCFile(image, file));
    EXPECT_EQ(diag.Events(), std::vector{TraceLine("Failed to read bits")});
}

TEST(DibReader, SkipsToThePixelOffsetAndAcceptsAnySignature)
{
    BmpFile file = CoordinatePicture(4, 4);
    // The rows are sought at the offset in the header, past 100 filler bytes, while the signature,
    // file size and reserved field are not checked.
    file.pixelOffset = 1078 + 100; // 100 bytes of filler after the table
    file.signature[0] = 'X';
    file.signature[1] = 'Y';
    file.fileSize = 1;
    file.reserved1 = 0xBEEF;
    tDib image;
    ASSERT_TRUE(ReadWithCFile(image, file));
    EXPECT_EQ(image.GetPixelIndex(3, 2), 32);
    EXPECT_EQ(image.GetPixelIndex(0, 0), 0);
    EXPECT_EQ(image.GetPixelColor(1, 1), image_test::CoordinateColour(1, 1));
}

TEST(DibReader, APixelOffsetInsideTheTableReadsFromThere)
{
    // The offset is obeyed even where it makes no sense: rows start at the last colour entry.
    BmpFile file = fixtures::Bmp8(4, 1, fixtures::GreyPalette(2), {0, 1, 1, 0});
    file.pixels.insert(file.pixels.begin(), {9, 9, 9, 9});
    // 54 + 4 points into the two-entry grey table at its second entry, whose four bytes become the
    // only row.
    file.pixelOffset = 54 + 4;
    tDib image;
    ASSERT_TRUE(ReadWithCFile(image, file));
    EXPECT_EQ(image.GetPixelIndex(0, 0), 255); // the second grey entry: 255, 255, 255, 0
    // Byte 3 of the row is that entry's reserved 0.
    EXPECT_EQ(image.GetPixelIndex(3, 0), 0);
}

TEST(DibReader, ASuccessfulReadResetsBothRectangles)
{
    tDib image;
    image.SetSrcRect(CRect(1, 2, 3, 4));
    image.SetDstRect(CRect(0, 0, 640, 480));
    ASSERT_TRUE(ReadWithCFile(image, CoordinatePicture(7, 5)));
    // Any stored rectangles are replaced by the whole new picture, 7 x 5.
    EXPECT_EQ(image.GetSrcRect(), CRect(0, 0, 7, 5));
    EXPECT_EQ(image.GetDstRect(), CRect(0, 0, 7, 5));
}

struct FailureCase {
    const char* what;
    std::function<void(BmpFile&)> spoil;
    // Only the events that must come before the final open message box.
    std::vector<DiagEvent> reasons; // before the open message
    tDibLoadStep step;              // where the reader stopped, as GetLastLoad tells it
};

std::vector<FailureCase> FailureCases()
{
    // Headers outside the supported subset give the same trace as an info header cut short.
    const auto headerTrace = std::vector{TraceLine("Failed to read BITMAPINFOHEADER")};
    const auto bitsTrace = std::vector{TraceLine("Failed to read bits")};
    return {
        {"empty file",
         [](BmpFile& f) { f.truncateTo = 0; },
         {TraceLine("Failed to read file header")},
         tDibLoadStep::ShortFileHeader},
        {"13 bytes",
         [](BmpFile& f) { f.truncateTo = 13; },
         {TraceLine("Failed to read file header")},
         tDibLoadStep::ShortFileHeader},
        {"53 bytes", [](BmpFile& f) { f.truncateTo = 53; }, headerTrace, tDibLoadStep::ShortInfoHeader},
        {"short colour table",
         [](BmpFile& f) {
             f.colors.resize(16);
             f.clrUsed = 16;
             // Sixteen colours need 64 table bytes after the 54 header bytes; 63 leaves one short.
             f.truncateTo = 54 + 63;
         },
         {TraceLine("Failed to read color table")},
         tDibLoadStep::ShortColorTable},
        {"short rows", [](BmpFile& f) { f.truncateTo = f.Build().size() - 1; }, bitsTrace, tDibLoadStep::ShortBits},
        {"pixel offset past the end",
         [](BmpFile& f) {
             f.pixelOffset = 100000;
             f.truncateTo = 100000;
         },
         bitsTrace, tDibLoadStep::ShortBits},
        {"tiny file claiming a huge picture",
         [](BmpFile& f) {
             f.width = 40000;
             f.height = 40000;
         },
         bitsTrace, tDibLoadStep::ShortBits},
        {"24 bits, long enough",
         [](BmpFile& f) {
             f.bitCount = 24;
             f.colors.clear();
             f.pixels.resize(f.pixels.size() * 3, 0x11);
         },
         {BoxText("Only 8 bit DIBs are supported")},
         tDibLoadStep::NotEightBit},
        {"24 bits, short",
         [](BmpFile& f) {
             f.bitCount = 24;
             f.colors.clear();
             f.pixels.resize(8);
         },
         bitsTrace, tDibLoadStep::ShortBits},
        {"4 bits",
         [](BmpFile& f) {
             f.bitCount = 4;
             f.colors.resize(16);
         },
         {BoxText("Only 8 bit DIBs are supported")},
         tDibLoadStep::NotEightBit},
        {"RLE8, long enough",
         [](BmpFile& f) { f.compression = BI_RLE8; },
         {BoxText("Compressed (RLE) DIBs are not supported")},
         tDibLoadStep::Compressed},
        {"RLE8, shorter than the rows",
         [](BmpFile& f) {
             f.compression = BI_RLE8;
             f.pixels = {2, 5, 0, 1}; // two pixels of index 5, end of picture
         },
         bitsTrace, tDibLoadStep::ShortBits},
        // Headers outside the subset that the reader refuses as it refuses a short header.
        {"width 0", [](BmpFile& f) { f.width = 0; }, headerTrace, tDibLoadStep::UnreadableHeader},
        {"negative width", [](BmpFile& f) { f.width = -6; }, headerTrace, tDibLoadStep::UnreadableHeader},
        {"height 0", [](BmpFile& f) { f.height = 0; }, headerTrace, tDibLoadStep::UnreadableHeader},
        {"top-down rows", [](BmpFile& f) { f.height = -4; }, headerTrace, tDibLoadStep::UnreadableHeader},
        {"257 colours",
         [](BmpFile& f) {
             f.clrUsed = 257;
             f.colors.resize(257);
         },
         headerTrace, tDibLoadStep::UnreadableHeader},
        {"4 billion colours", [](BmpFile& f) { f.clrUsed = 0xFFFFFFFF; }, headerTrace, tDibLoadStep::UnreadableHeader},
        {"size overflows",
         [](BmpFile& f) {
             // 0x10000 * 0x10000 rows of bytes is 2 to the 32nd, beyond a 32-bit size.
             f.width = 0x10000;
             f.height = 0x10000;
         },
         headerTrace, tDibLoadStep::UnreadableHeader},
        {"width near the limit",
         [](BmpFile& f) {
             // Rounding 0x7FFFFFFF up to a multiple of 4 goes past the largest 32-bit int.
             f.width = 0x7FFFFFFF;
             f.height = 1;
         },
         headerTrace, tDibLoadStep::UnreadableHeader},
        {"core header", [](BmpFile& f) { f.biSize = 12; }, headerTrace, tDibLoadStep::UnreadableHeader},
        {"later header",
         [](BmpFile& f) {
             f.biSize = 108;
             f.headerExtra.assign(68, 0);
         },
         headerTrace, tDibLoadStep::UnreadableHeader},
    };
}

TEST(DibReader, FailuresReportTheirReasonThenTheOpenMessageAndChangeNothing)
{
    for (const FailureCase& c : FailureCases()) {
        SCOPED_TRACE(c.what);
        BmpFile file = CoordinatePicture(6, 4);
        c.spoil(file);
        PictureFile written(file, "Broken.bmp");

        tDib image;
        // The image is given a block, a changed colour and both rectangles, so that any change a
        // failed load makes can be seen.
        ASSERT_TRUE(image.CreateBlank(3, 2));
        image.GetColorTable()[1].rgbGreen = 77;
        image.SetSrcRect(CRect(1, 0, 2, 1));
        image.SetDstRect(CRect(10, 20, 30, 40));
        const std::vector<BYTE> before = BlockOf(image);
        // The block's address: a failed load must not replace the allocation, and must not change
        // its contents either.
        const BYTE* blockBefore = reinterpret_cast<BYTE*>(image.GetHeader());

        DiagCapture diag;
        EXPECT_FALSE(image.Load(written.Path().c_str()));
        std::vector<DiagEvent> expected = c.reasons;
        expected.push_back(BoxText("Failed to open file " + written.Path() + "\n"));
        EXPECT_EQ(diag.Events(), expected);
        EXPECT_EQ(image.GetLastLoad().step, c.step);
        EXPECT_EQ(reinterpret_cast<BYTE*>(image.GetHeader()), blockBefore);
        EXPECT_EQ(BlockOf(image), before);
        EXPECT_EQ(image.GetSrcRect(), CRect(1, 0, 2, 1));
        EXPECT_EQ(image.GetDstRect(), CRect(10, 20, 30, 40));
    }
}

TEST(DibReader, ReadsFromTheCurrentPositionOfTheFile)
{
    // ReadBmp takes the headers where the file stands and seeks the rows from the file's start.
    BmpFile file = CoordinatePicture(4, 2);
    // Four bytes of 0x33 come before the picture. The seek to 4 puts the headers where ReadBmp
    // starts, while the pixel offset still counts from byte 0.
    fixtures::Bytes bytes(4, 0x33);
    const fixtures::Bytes picture = file.Build();
    bytes.insert(bytes.end(), picture.begin(), picture.end());
    PictureFile written(bytes);
    CFile f;
    ASSERT_TRUE(f.Open(written.Path().c_str(), CFile::modeRead));
    ASSERT_EQ(f.Seek(4, CFile::begin), 4);
    tDib image;
    ASSERT_TRUE(image.ReadBmp(&f));
    // The rows came from the pixel offset counted from the file's start: 4 bytes early, so the
    // first 4 bytes are the last colour entry (blue, green, red 255, reserved) and the bottom row
    // (picture row 1) follows.
    EXPECT_EQ(image.GetBits()[2], 255);
    // Picture row 1 of the coordinate picture: x = 0 and 1 give 1 and 11.
    EXPECT_EQ(image.GetBits()[4], 1);
    EXPECT_EQ(image.GetBits()[5], 11);
}

// Runs ImageMagick's convert on a picture file; whether it succeeded. ImageMagick compresses
// palette BMPs with RLE8 unless told otherwise.
bool ConvertWithImageMagick(const std::string& ppm, const std::string& bmp, bool rle = false)
{
    // BMP3 asks for the format with the 40-byte info header, and "-type Palette" for indexed
    // colours; compression follows the flag.
    std::vector<std::string> args{"convert", ppm, "-type", "Palette", "-compress", rle ? "RLE" : "None", "BMP3:" + bmp};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    // posix_spawnp finds convert through PATH. Returns false if it cannot be started or if it
    // exits with a non-zero status.
    if (posix_spawnp(&pid, "convert", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A binary PPM of width x height in more than 16 colours; the colours, top-down.
std::vector<COLORREF> WriteColourfulPpm(const std::string& path, int width, int height)
{
    std::vector<COLORREF> colours;
    std::ofstream ppm(path, std::ios::binary);
    ppm << "P6\n" << width << " " << height << "\n255\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red steps 40 per column and green 50 per row, so the 8 x 5 pixels all differ; at (1,
            // 2): r 43, g 107, b 31 + 34 = 65.
            const int r = (40 * x + 3) & 0xFF, g = (50 * y + 7) & 0xFF, b = (x * 31 + y * 17) & 0xFF;
            colours.push_back(RGB(r, g, b));
            ppm.put(static_cast<char>(r)).put(static_cast<char>(g)).put(static_cast<char>(b));
        }
    }
    return colours;
}

TEST(DibReader, LoadsAnEightBitFileWrittenByImageMagick)
{
    // 8 x 5 pixels in 40 different colours, enough for ImageMagick to write 8 bits per pixel.
    fixtures::ScratchDir dir;
    const int width = 8, height = 5;
    // Colours are returned in top-down order, so pixel (x, y) is at y * width + x.
    std::vector<COLORREF> colours = WriteColourfulPpm(dir / "source.ppm", width, height);
    ASSERT_TRUE(ConvertWithImageMagick(dir / "source.ppm", dir / "Outside.bmp"))
        << "ImageMagick's convert is needed (scripts/install-deps.sh installs it)";

    tDib image;
    DiagCapture diag;
    ASSERT_TRUE(image.Load((dir / "Outside.bmp").c_str()));
    EXPECT_TRUE(diag.Events().empty());
    EXPECT_EQ(image.GetWidth(), width);
    EXPECT_EQ(image.GetHeight(), height);
    EXPECT_EQ(image.GetHeader()->bmiHeader.biBitCount, 8);
    EXPECT_EQ(image.GetHeader()->bmiHeader.biCompression, BI_RGB);
    // Forty distinct pixels need at least 40 table entries.
    EXPECT_GE(image.GetColorCount(), 40);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(image.GetPixelColor(x, y), colours[static_cast<size_t>(y * width + x)]) << x << "," << y;
}

TEST(DibReader, RefusesAnRleFileWrittenByImageMagick)
{
    fixtures::ScratchDir dir;
    WriteColourfulPpm(dir / "source.ppm", 8, 5);
    ASSERT_TRUE(ConvertWithImageMagick(dir / "source.ppm", dir / "Packed.bmp", true));
    tDib image;
    const std::vector<BYTE> before = BlockOf(image);
    DiagCapture diag;
    EXPECT_FALSE(image.Load((dir / "Packed.bmp").c_str()));
    // Small pictures pack into more bytes than their rows hold, so all data reads and the
    // compression check speaks.
    EXPECT_EQ(diag.Events(), (std::vector{BoxText("Compressed (RLE) DIBs are not supported"),
                                          BoxText("Failed to open file " + (dir / "Packed.bmp") + "\n")}));
    // The refused RLE file must leave the default picture's block untouched.
    EXPECT_EQ(BlockOf(image), before);
}

} // namespace
