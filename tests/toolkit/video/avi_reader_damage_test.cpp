// Damaged and unusual AVI files given to the reader: a cut header, sizes past the end of the file,
// no streams and absurd counts fail cleanly or play what the file holds; 'rec ' lists and OpenDML
// 'AVIX' continuations play in file order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/video_writer.h"
#include "tests/fixtures/wav_writer.h"
#include "toolkit/video/video_file.h"

namespace {

// The number of pictures in the intact fixture; the expected outcomes are counted against it.
constexpr int kPictures = 5;

// Builds a 16 × 8 rawdib file of kPictures pictures through the fixture cache and returns its
// bytes. The test asserts they are not empty.
fixtures::Bytes Fixture()
{
    fixtures::VideoSpec spec;
    spec.codec = "rawdib";
    spec.width = 16;
    spec.height = 8;
    spec.frames = fixtures::CyclingFrames(kPictures);
    return fixtures::ReadFile(fixtures::CachedVideo(spec));
}

std::uint32_t Le32(const fixtures::Bytes& b, std::size_t at)
{
    // The top byte is widened to 32 bits before its shift by 24. Promoted to int, a byte of 0x80
    // or more shifted that far would overflow.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
void SetLe32(fixtures::Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::size_t Find(const fixtures::Bytes& b, const char* text, std::size_t from = 0)
{
    // Returns the first match at or after from, or npos. The damage lambdas use the result
    // unchecked, so each marker must be present.
    return std::string(b.begin(), b.end()).find(text, from);
}
void PutFourCC(fixtures::Bytes& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(id[i]));
}
void Append(fixtures::Bytes& out, const char* id, std::uint32_t size)
{
    // A chunk header: the four-character id, then the 32-bit little-endian size.
    PutFourCC(out, id);
    fixtures::PutLE32(out, size);
}

// The fixture's parts: its 'hdrl' list chunk whole, and the content of its 'movi' list.
struct Parts {
    fixtures::Bytes hdrl;
    fixtures::Bytes movi;
};
Parts Split(const fixtures::Bytes& file)
{
    // "hdrl" is the list's type; the chunk starts 8 bytes earlier at "LIST". The size at hdrl + 4
    // counts from the type onward, so the whole chunk spans 8 plus that size.
    const std::size_t hdrl = Find(file, "hdrl") - 8;
    const std::size_t movi = Find(file, "movi");
    Parts parts;
    parts.hdrl.assign(file.begin() + static_cast<std::ptrdiff_t>(hdrl),
                      file.begin() + static_cast<std::ptrdiff_t>(hdrl + 8 + Le32(file, hdrl + 4)));
    // The content starts after the 4-byte "movi" type. The list size at movi − 4 includes that
    // type, so the content ends at movi plus that size.
    parts.movi.assign(file.begin() + static_cast<std::ptrdiff_t>(movi + 4),
                      file.begin() + static_cast<std::ptrdiff_t>(movi + Le32(file, movi - 4)));
    return parts;
}
fixtures::Bytes Riff(const char* form, const fixtures::Bytes& content)
{
    fixtures::Bytes out;
    // The size covers the form type as well as the content, hence the extra 4.
    Append(out, "RIFF", static_cast<std::uint32_t>(content.size() + 4));
    PutFourCC(out, form);
    out.insert(out.end(), content.begin(), content.end());
    return out;
}
fixtures::Bytes List(const char* type, const fixtures::Bytes& content)
{
    fixtures::Bytes out = Riff(type, content);
    // A LIST chunk has the RIFF layout, so Riff's output is reused with its first four bytes
    // overwritten.
    std::copy_n("LIST", 4, out.begin());
    return out;
}

struct Outcome {
    bool opens;
    int pictures; // -1: some, fewer than all
};

struct DamageCase {
    const char* name;
    // Receives a copy of the intact file and returns the bytes to write in its place.
    std::function<fixtures::Bytes(fixtures::Bytes)> damage;
    Outcome outcome;
};

const DamageCase kDamageCases[] = {
    {"Intact", [](fixtures::Bytes b) { return b; }, {true, kPictures}},
    {"CutInsideTheHeader",
     [](fixtures::Bytes b) {
         // The file ends 12 bytes into the first format block, inside the header list, so opening
         // fails.
         b.resize(Find(b, "strf") + 20);
         return b;
     },
     {false, 0}},
    {"CutBeforeThePictures",
     [](fixtures::Bytes b) {
         // The file ends just before the "LIST" that holds "movi", leaving headers with no
         // pictures.
         b.resize(Find(b, "movi") - 8);
         return b;
     },
     {false, 0}},
    {"CutInsideThePictures",
     [](fixtures::Bytes b) {
         // With chunks of 8 header bytes and 128 data bytes, as this sum assumes, the cut leaves
         // three whole picture chunks and only the header of a fourth.
         b.resize(Find(b, "00db") + 8 + 3 * (8 + 128));
         return b;
     },
     {true, -1}},
    {"RiffAndMoviSizesPastTheEnd",
     [](fixtures::Bytes b) {
         // The RIFF size at offset 4 and the movi list size both claim far more than the file
         // holds. Reading must stay within the file and still play every picture.
         SetLe32(b, 4, 0xFFFFFFF0u);
         SetLe32(b, Find(b, "movi") - 4, 0xFFFFFFF0u);
         return b;
     },
     {true, kPictures}},
    {"UnfinishedSizesOfZero",
     [](fixtures::Bytes b) {
         // Sizes of zero in both places still let every picture play.
         SetLe32(b, 4, 0);
         SetLe32(b, Find(b, "movi") - 4, 0);
         return b;
     },
     {true, kPictures}},
    // The header list then swallows the pictures: nothing is left to play.
    {"AHeaderListPastTheEnd",
     [](fixtures::Bytes b) {
         SetLe32(b, Find(b, "hdrl") - 4, 0x7FFFFFF0u);
         return b;
     },
     {false, 0}},
    // A size past its list's end is cut to the list.
    {"AFormatBlockPastTheEnd",
     [](fixtures::Bytes b) {
         SetLe32(b, Find(b, "strf") + 4, 0xFFFFFFF0u);
         return b;
     },
     {true, kPictures}},
    // Damaged data in place of a chunk header: reading goes on at the next chunk.
    {"AGarbledChunkHeader",
     [](fixtures::Bytes b) {
         // Finds the third "00db", each search starting 4 bytes past the previous match, then
         // overwrites its id and size with 0xEE. Only that picture is lost.
         const std::size_t third = Find(b, "00db", Find(b, "00db", Find(b, "00db") + 4) + 4);
         for (std::size_t i = 0; i < 8; ++i)
             b[third + i] = 0xEE;
         return b;
     },
     {true, kPictures - 1}},
    // A chunk that claims more than the file holds is damaged data too (here nothing follows it).
    {"ALastPictureLongerThanTheFile",
     [](fixtures::Bytes b) {
         std::size_t last = 0;
         const std::size_t index = Find(b, "idx1");
         // Only matches before "idx1" count, since the index repeats the chunk ids. The last
         // picture chunk's size is then set to 1 MiB.
         for (std::size_t at = Find(b, "00db"); at < index; at = Find(b, "00db", at + 4))
             last = at;
         SetLe32(b, last + 4, 1u << 20);
         return b;
     },
     {true, kPictures - 1}},
    {"NoStreams",
     [](fixtures::Bytes b) {
         const Parts parts = Split(b);
         // hdrl + 12 skips "LIST", its size and "hdrl". The next 8 + 56 bytes are the "avih"
         // chunk's header and body, and they become the only content of the new header list. No
         // stream list is left, and the index is dropped too.
         fixtures::Bytes avih(parts.hdrl.begin() + 12, parts.hdrl.begin() + 12 + 8 + 56);
         fixtures::Bytes content = List("hdrl", avih);
         const fixtures::Bytes movi = List("movi", parts.movi);
         content.insert(content.end(), movi.begin(), movi.end());
         return Riff("AVI ", content);
     },
     {false, 0}},
    {"HugeCounts",
     [](fixtures::Bytes b) {
         // avih + 8 is the start of the main header's data. Every count set below is at its
         // maximum, yet the file must still open and play all pictures.
         const std::size_t avih = Find(b, "avih") + 8;
         SetLe32(b, avih + 16, 0xFFFFFFFFu); // total frames
         SetLe32(b, avih + 24, 0xFFFFFFFFu); // streams
         SetLe32(b, avih + 28, 0xFFFFFFFFu); // suggested buffer size
         const std::size_t strh = Find(b, "strh") + 8;
         SetLe32(b, strh + 32, 0xFFFFFFFFu);                // length
         SetLe32(b, strh + 36, 0xFFFFFFFFu);                // suggested buffer size
         SetLe32(b, Find(b, "strf") + 8 + 32, 0xFFFFFFFFu); // colours used
         return b;
     },
     {true, kPictures}},
    {"ADamagedFrameRateFallsBackToTheMainHeader",
     [](fixtures::Bytes b) {
         const std::size_t strh = Find(b, "strh") + 8;
         // These two fields are the stream's scale and rate, whose quotient gives the picture
         // length; the test still expects the 0.1 s length of the other cases.
         SetLe32(b, strh + 20, 0xFFFFFFFFu); // scale
         SetLe32(b, strh + 24, 1);           // rate: one picture in 136 years
         return b;
     },
     {true, kPictures}},
    {"PicturesInRecLists",
     [](fixtures::Bytes b) {
         const Parts parts = Split(b);
         // All picture chunks go into one "rec " list inside a rebuilt "movi". "idx1" is not
         // copied, so reading can follow only the order of the lists.
         fixtures::Bytes movi = List("rec ", parts.movi);
         fixtures::Bytes content = parts.hdrl;
         const fixtures::Bytes list = List("movi", movi);
         content.insert(content.end(), list.begin(), list.end());
         return Riff("AVI ", content);
     },
     {true, kPictures}},
    {"AnOpenDmlContinuation",
     [](fixtures::Bytes b) {
         const Parts parts = Split(b);
         // A second RIFF of form "AVIX" with a copy of the same pictures follows the file, so
         // twice as many must play.
         const fixtures::Bytes more = Riff("AVIX", List("movi", parts.movi));
         b.insert(b.end(), more.begin(), more.end());
         return b;
     },
     {true, 2 * kPictures}},
};

class AviReaderDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(AviReaderDamage, FailsCleanlyOrPlaysWhatTheFileHolds)
{
    const DamageCase& c = GetParam();
    const fixtures::Bytes good = Fixture();
    ASSERT_FALSE(good.empty());
    fixtures::ScratchDir dir;
    const std::string path = dir / "anim.avi";
    // Every case writes its damaged bytes to a fresh scratch folder under one name, which the
    // failure message below must contain.
    ASSERT_TRUE(fixtures::WriteFile(path, c.damage(good)));

    std::string error;
    auto file = toolkit::video::VideoFile::Open(path, error);
    // Whether Open succeeds must match the case. When it fails, the error must name the file.
    ASSERT_EQ(file != nullptr, c.outcome.opens) << error;
    if (!file) {
        EXPECT_NE(error.find("anim.avi"), std::string::npos) << error;
        return;
    }
    // Every file that opens, the damaged frame rate included, keeps the fixture's 0.1 s picture
    // length.
    EXPECT_DOUBLE_EQ(file->FrameDuration(), 0.1);
    int pictures = 0;
    // Reads are capped at 1000, so a reader that never returns false cannot hang the test.
    for (int reads = 0; file->Read() && reads < 1000; ++reads) {
        pictures += static_cast<int>(file->Pictures().size());
        file->Pictures().clear();
    }
    // Once the end is reached, Read stays false. Damage must end reading quietly, without a read
    // error.
    EXPECT_FALSE(file->Read());
    EXPECT_TRUE(file->ReadError().empty()) << file->ReadError();
    // A count of −1 asks only for some pictures, fewer than all, rather than an exact number.
    if (c.outcome.pictures >= 0) {
        EXPECT_EQ(pictures, c.outcome.pictures);
    } else {
        EXPECT_GT(pictures, 0);
        EXPECT_LT(pictures, kPictures);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, AviReaderDamage, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

} // namespace
