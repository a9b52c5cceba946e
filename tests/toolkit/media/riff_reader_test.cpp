// The multimedia-file layer: finding, entering and leaving chunks of RIFF files written by the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/wav_writer.h"
#include "toolkit/media/riff.h"

namespace {

using fixtures::Bytes;
using fixtures::WavBuilder;

// Fixture that writes each test's bytes into a scratch directory and keeps the handle opened by
// Open in m_File, so every test reads through the one handle that TearDown closes.
class RiffReader : public ::testing::Test {
protected:
    // Only the handle held in m_File at the end is closed here; a test that opens more than once
    // closes the earlier handle itself.
    void TearDown() override
    {
        if (m_File != nullptr) {
            mmioClose(m_File, 0);
        }
    }
    // Writes the bytes under name in the scratch directory and opens them buffered; a failed write
    // is reported but the open is still tried, and the new handle replaces m_File without closing
    // the old one.
    HMMIO Open(const Bytes& bytes, const std::string& name = "test.wav")
    {
        const std::string path = m_Dir / name;
        EXPECT_TRUE(fixtures::WriteFile(path, bytes));
        m_File = mmioOpen(path.c_str(), nullptr, MMIO_ALLOCBUF);
        return m_File;
    }
    // Reads up to count bytes at the current position; the string is cut to what mmioRead
    // returned, and a negative result gives an empty string.
    std::string Read(LONG count)
    {
        std::string text(static_cast<std::size_t>(count), '\0');
        const LONG got = mmioRead(m_File, text.data(), count);
        text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return text;
    }

    fixtures::ScratchDir m_Dir;
    HMMIO m_File = nullptr;
};

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(RiffFourCC, PacksTheFirstCharacterInTheLowestByte)
{
    // 'R' is 0x52 and lands in the lowest byte of 0x46464952, so in memory on a little-endian
    // machine the code reads as the characters in file order.
    EXPECT_EQ(mmioFOURCC('R', 'I', 'F', 'F'), 0x46464952u);
    EXPECT_EQ(mmioFOURCC('f', 'm', 't', ' '), 0x20746D66u);
    EXPECT_EQ(FOURCC_LIST, mmioFOURCC('L', 'I', 'S', 'T'));
}

TEST_F(RiffReader, FindsTheRiffFormAndReportsWhereItsContentBegins)
{
    const Bytes bytes = WavBuilder().Chunk("abcd", Text("xyz")).Build();
    ASSERT_NE(Open(bytes), nullptr);
    MMCKINFO riff;
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(m_File, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    EXPECT_EQ(riff.ckid, FOURCC_RIFF);
    // cksize leaves out only the RIFF id and size, 8 bytes, so it counts the form type and every
    // chunk after it.
    EXPECT_EQ(riff.cksize, bytes.size() - 8);
    EXPECT_EQ(riff.dwDataOffset, 8u);             // the form type is part of the content
    EXPECT_EQ(mmioSeek(m_File, 0, SEEK_CUR), 12); // entered past the form type
}

TEST_F(RiffReader, AnotherFormTypeIsNotFound)
{
    ASSERT_NE(Open(WavBuilder().FormType("AVI ").Chunk("abcd", Text("xy")).Build()), nullptr);
    MMCKINFO riff;
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    // The RIFF header is present but its form type is "AVI ", so a search for WAVE fails instead
    // of descending.
    EXPECT_EQ(mmioDescend(m_File, &riff, nullptr, MMIO_FINDRIFF), MMIOERR_CHUNKNOTFOUND);
}

TEST_F(RiffReader, SkipsOtherChunksAndTheirPadBytes)
{
    // "odd1" has 3 bytes and a pad byte; the search must step over both.
    const Bytes bytes =
        WavBuilder().Chunk("odd1", Text("abc")).Chunk("LIST", Text("INFOjunk")).Chunk("want", Text("found!")).Build();
    ASSERT_NE(Open(bytes), nullptr);
    MMCKINFO riff;
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(m_File, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    MMCKINFO chunk;
    chunk.ckid = mmioFOURCC('w', 'a', 'n', 't');
    ASSERT_EQ(mmioDescend(m_File, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(chunk.cksize, 6u);
    // 12 for the RIFF header and form type, 12 for "odd1" (8-byte header, 3 bytes, 1 pad), 16 for
    // the LIST chunk (8-byte header, 8 bytes), and 8 for the header of "want".
    EXPECT_EQ(chunk.dwDataOffset, 12u + 12u + 16u + 8u);
    EXPECT_EQ(Read(static_cast<LONG>(chunk.cksize)), "found!");
}

TEST_F(RiffReader, AscendMovesPastContentAndPadSoTheNextSearchContinuesAfterIt)
{
    const Bytes bytes =
        WavBuilder().Chunk("one ", Text("12345")).Chunk("two ", Text("x")).Chunk("one ", Text("second")).Build();
    ASSERT_NE(Open(bytes), nullptr);
    MMCKINFO riff;
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(m_File, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    MMCKINFO chunk;
    chunk.ckid = mmioFOURCC('o', 'n', 'e', ' ');
    ASSERT_EQ(mmioDescend(m_File, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(Read(2), "12"); // read part of it only
    ASSERT_EQ(mmioAscend(m_File, &chunk, 0), MMSYSERR_NOERROR);
    // 12 for the RIFF header, then 8 for the first chunk's header and 6 for its 5 bytes plus a pad
    // byte: ascending skips the 3 bytes left unread and the pad.
    EXPECT_EQ(mmioSeek(m_File, 0, SEEK_CUR), 12 + 8 + 6);
    // The same MMCKINFO, its ckid still "one ", now finds the second chunk of that id, since the
    // search starts from the current position.
    ASSERT_EQ(mmioDescend(m_File, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(Read(static_cast<LONG>(chunk.cksize)), "second");
}

TEST_F(RiffReader, SearchStaysInsideTheParent)
{
    // The RIFF chunk declares only its first chunk; "late" lies after its end.
    Bytes bytes = WavBuilder().Chunk("ab  ", Text("12")).RiffSize(4 + 8 + 2).Build();
    // The tail is a whole RIFF file; dropping its first 12 bytes keeps only the "late" chunk,
    // appended past the 4 + 8 + 2 bytes the shortened RIFF size covers.
    const Bytes tail = WavBuilder().Chunk("late", Text("zz")).Build();
    bytes.insert(bytes.end(), tail.begin() + 12, tail.end());
    ASSERT_NE(Open(bytes), nullptr);
    MMCKINFO riff;
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(m_File, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    MMCKINFO chunk;
    chunk.ckid = mmioFOURCC('l', 'a', 't', 'e');
    EXPECT_EQ(mmioDescend(m_File, &chunk, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
}

TEST_F(RiffReader, FindsAListByItsFormType)
{
    const Bytes bytes = WavBuilder().Chunk("LIST", Text("adtlx")).Chunk("LIST", Text("INFOabcd")).Build();
    ASSERT_NE(Open(bytes), nullptr);
    MMCKINFO riff;
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(m_File, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    MMCKINFO list;
    list.fccType = mmioFOURCC('I', 'N', 'F', 'O');
    // MMIO_FINDLIST matches LIST chunks by fccType, so the first list, of type "adtl", is passed
    // over.
    ASSERT_EQ(mmioDescend(m_File, &list, &riff, MMIO_FINDLIST), MMSYSERR_NOERROR);
    // The size counts the list type with its content, "INFO" plus "abcd"; descending leaves the
    // position past the type, so the next read yields "abcd".
    EXPECT_EQ(list.cksize, 8u);
    EXPECT_EQ(Read(4), "abcd");
}

TEST_F(RiffReader, TruncatedOrEmptyFilesEndTheSearchCleanly)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Bytes whole = WavBuilder().Chunk("abcd", Text("xyz")).Build();
    // The cut copies end inside the RIFF header, and the last case has a full header whose id is
    // not RIFF; each must end with not-found rather than a read past the end.
    const Case cases[] = {
        {"empty file", {}},
        {"half a chunk header", Bytes(whole.begin(), whole.begin() + 6)},
        {"no form type", Bytes(whole.begin(), whole.begin() + 8)},
        {"not RIFF", Bytes{'J', 'U', 'N', 'K', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Open replaces m_File, so the previous case's handle is closed first; TearDown then
        // closes the last one.
        if (m_File != nullptr) {
            mmioClose(m_File, 0);
        }
        ASSERT_NE(Open(c.bytes), nullptr);
        MMCKINFO riff;
        riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
        EXPECT_EQ(mmioDescend(m_File, &riff, nullptr, MMIO_FINDRIFF), MMIOERR_CHUNKNOTFOUND);
    }
}

TEST_F(RiffReader, ReadReportsTheCountActuallyRead)
{
    const Bytes bytes = WavBuilder().Chunk("data", Text("abcdef")).Build();
    ASSERT_NE(Open(bytes, "short.wav"), nullptr);
    // Seek to the last 4 bytes, so a 16-byte read can get only those 4; the next read at end of
    // file returns 0, and a negative count returns -1.
    ASSERT_EQ(mmioSeek(m_File, static_cast<LONG>(bytes.size()) - 4, SEEK_SET), static_cast<LONG>(bytes.size()) - 4);
    char buffer[16];
    EXPECT_EQ(mmioRead(m_File, buffer, 16), 4);
    EXPECT_EQ(mmioRead(m_File, buffer, 16), 0);
    EXPECT_EQ(mmioRead(m_File, buffer, -1), -1);
}

TEST_F(RiffReader, OpenFailsForMissingFilesAndInfoBlocks)
{
    // A missing file, a null name, and closing a null handle each fail without producing a handle.
    EXPECT_EQ(mmioOpen((m_Dir / "missing.wav").c_str(), nullptr, MMIO_ALLOCBUF), nullptr);
    EXPECT_EQ(mmioOpen(nullptr, nullptr, MMIO_ALLOCBUF), nullptr);
    EXPECT_EQ(mmioClose(nullptr, 0), MMSYSERR_INVALHANDLE);
}

TEST_F(RiffReader, OpensBackslashPathsWithoutRegardToCase)
{
    std::filesystem::create_directories(m_Dir / "WH_Data");
    ASSERT_TRUE(fixtures::WriteFile(m_Dir / "WH_Data/Intro.WAV", WavBuilder().Build()));
    // The file was written as WH_Data/Intro.WAV; the name opened uses backslashes and lower case,
    // so the open succeeds only if mmioOpen maps the separators and matches names without regard
    // to case.
    const std::string name = m_Dir.Path() + "\\wh_data\\intro.wav";
    m_File = mmioOpen(name.c_str(), nullptr, MMIO_ALLOCBUF);
    ASSERT_NE(m_File, nullptr);
    MMCKINFO riff;
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    EXPECT_EQ(mmioDescend(m_File, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
}

} // namespace
