// The intro video is read as an AVI file only: a playlist or a concat script saved under the video's
// name, which a general-purpose media reader would follow to further files, is refused like any other
// file that is not a video, while the real AVI it points to plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/list_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/video_writer.h"
#include "tests/fixtures/wav_writer.h"
#include "toolkit/video/video_file.h"

namespace {

TEST(VideoContainer, OnlyAviFilesAreOpenedNeverPlaylistsOrScripts)
{
    fixtures::VideoSpec spec;
    spec.codec = "rawdib";
    spec.width = 32;
    spec.height = 24;
    spec.frames = fixtures::CyclingFrames(2);
    const std::string real = fixtures::CachedVideo(spec);
    ASSERT_FALSE(real.empty());
    std::string error;
    ASSERT_NE(toolkit::video::VideoFile::Open(real, error), nullptr) << error;

    fixtures::ScratchDir dir;
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"an HLS playlist", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + real + "\n#EXT-X-ENDLIST\n"},
        {"a concat script", "ffconcat version 1.0\nfile '" + real + "'\n"},
        {"a plain playlist", real + "\n"},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "anim.avi";
        ASSERT_TRUE(fixtures::WriteTextFile(path, c.text));
        error.clear();
        EXPECT_EQ(toolkit::video::VideoFile::Open(path, error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

} // namespace

namespace {

// A sound track whose header claims a rate of half a gigahertz (as the fuzzer made one): the video
// opens without sound and its pictures decode at once, instead of the resampler spending seconds and
// gigabytes on filters for that rate.
TEST(VideoContainer, AnImplausibleSoundRateGivesAVideoWithoutSound)
{
    fixtures::VideoSpec spec;
    spec.codec = "msvideo1";
    spec.width = 32;
    spec.height = 24;
    spec.frames = fixtures::CyclingFrames(3);
    spec.soundRate = 8000;
    spec.soundChannels = 1;
    const std::string source = fixtures::CachedVideo(spec);
    ASSERT_FALSE(source.empty());
    fixtures::Bytes bytes = fixtures::ReadFile(source);

    // The sound stream's format block: the "strf" chunk after the "auds" stream header; its rate
    // field follows the format tag and channel count.
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t auds = text.find("auds");
    ASSERT_NE(auds, std::string::npos);
    const std::size_t strf = text.find("strf", auds);
    ASSERT_NE(strf, std::string::npos);
    const std::size_t rate = strf + 8 + 4;
    const std::uint32_t huge = 524288001u;
    for (int i = 0; i < 4; ++i)
        bytes[rate + i] = static_cast<std::uint8_t>(huge >> (8 * i));
    fixtures::ScratchDir dir;
    const std::string path = dir / "anim.avi";
    ASSERT_TRUE(fixtures::WriteFile(path, bytes));

    std::string error;
    auto file = toolkit::video::VideoFile::Open(path, error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_FALSE(file->HasSound());
    int pictures = 0;
    while (file->Read())
        while (!file->Pictures().empty()) {
            file->Pictures().pop_front();
            ++pictures;
        }
    EXPECT_EQ(pictures, 3);

    // The same video with its real rate keeps its sound.
    auto intact = toolkit::video::VideoFile::Open(source, error);
    ASSERT_NE(intact, nullptr) << error;
    EXPECT_TRUE(intact->HasSound());
    EXPECT_EQ(intact->SoundRate(), 8000);
}

} // namespace
