// CFile on real files: platform paths, reads that count, seeking, closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/bmp_writer.h"
#include "tests/fixtures/platform_path.h"
#include "tests/fixtures/scratch_dir.h"
#include "toolkit/system/file.h"

namespace {

// Byte k holds k modulo 256, so in the 100-byte test file the value read at any offset equals that
// offset.
fixtures::Bytes Counting(size_t n)
{
    fixtures::Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

// Each test gets a fresh scratch directory holding Pictures/Intro.BMP, named in mixed case and 100
// bytes long.
class CFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(dir / "Pictures");
        ASSERT_TRUE(fixtures::WriteBmpFile(dir / "Pictures/Intro.BMP", Counting(100)));
    }
    fixtures::ScratchDir dir;
};

TEST_F(CFileTest, OpensABackslashPathWithoutRegardToCase)
{
    CFile file;
    // The spelling differs from the disk name in case and uses backslashes, yet Open finds the
    // file, and GetPosixPath gives the name as it is on disk.
    ASSERT_TRUE(file.Open(fixtures::WithBackslashes(dir.Path() + "/PICTURES/intro.bmp").c_str(),
                          CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetLength(), 100u);
    EXPECT_EQ(std::string(file.GetPosixPath()), dir.Path() + "/Pictures/Intro.BMP");
}

TEST_F(CFileTest, ReadReturnsHowManyBytesCameAndSeekMovesFromTheStart)
{
    CFile file;
    ASSERT_TRUE(file.Open((dir / "Pictures/Intro.BMP").c_str(), CFile::modeRead));
    std::uint8_t buffer[64] = {};
    EXPECT_EQ(file.Read(buffer, 14), 14u);
    EXPECT_EQ(buffer[13], 13);
    EXPECT_EQ(file.GetPosition(), 14u);
    EXPECT_EQ(file.Seek(90, CFile::begin), 90);
    // Seeking to 90 of 100 leaves 10 bytes, so a 64-byte request returns 10 with buffer[0] equal
    // to 90.
    EXPECT_EQ(file.Read(buffer, 64), 10u); // the rest of the file only
    EXPECT_EQ(buffer[0], 90);
    EXPECT_EQ(file.Read(buffer, 64), 0u);
    // Relative to the end, 100 - 5 = 95; then 2 more from the current position gives 97.
    EXPECT_EQ(file.Seek(-5, CFile::end), 95);
    EXPECT_EQ(file.Seek(2, CFile::current), 97);
    // Past the end is a valid position with nothing to read; before the start is refused.
    EXPECT_EQ(file.Seek(1000, CFile::begin), 1000);
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(file.Seek(-1, CFile::begin), -1);
    // An origin that is not begin, current or end, 7 here, is refused with -1, as a negative
    // position is.
    EXPECT_EQ(file.Seek(0, 7), -1);
}

TEST_F(CFileTest, RefusesWhatIsNoReadableFile)
{
    CFile file;
    // None of these four opens leaves the object open, so Read and Seek afterwards give 0 and -1.
    EXPECT_FALSE(file.Open((dir / "Pictures/missing.bmp").c_str(), CFile::modeRead));
    EXPECT_FALSE(file.Open((dir / "Pictures").c_str(), CFile::modeRead));
    EXPECT_FALSE(file.Open("", CFile::modeRead));
    EXPECT_FALSE(file.Open(nullptr, CFile::modeRead));
    EXPECT_FALSE(file.IsOpen());
    std::uint8_t buffer[4];
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(file.Seek(0, CFile::begin), -1);
}

TEST_F(CFileTest, OneFileAtATimeAndCloseEndsIt)
{
    CFile file;
    ASSERT_TRUE(file.Open((dir / "Pictures/Intro.BMP").c_str(), CFile::modeRead));
    EXPECT_FALSE(file.Open((dir / "Pictures/Intro.BMP").c_str(), CFile::modeRead));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    std::uint8_t buffer[4];
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_TRUE(file.Open((dir / "Pictures/Intro.BMP").c_str(), CFile::modeRead));
}

TEST_F(CFileTest, CreatesWritesAndReadsBack)
{
    {
        CFile file;
        ASSERT_TRUE(file.Open((dir / "out.bin").c_str(), CFile::modeCreate | CFile::modeWrite));
        EXPECT_EQ(file.Write("moonweir", 8), 8u);
    }
    CFile file;
    ASSERT_TRUE(file.Open((dir / "out.bin").c_str(), CFile::modeRead));
    // Nine zeroed bytes keep the 8 read bytes null-terminated for EXPECT_STREQ.
    char text[9] = {};
    EXPECT_EQ(file.Read(text, 8), 8u);
    EXPECT_STREQ(text, "moonweir");
}

} // namespace
