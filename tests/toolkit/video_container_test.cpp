// The intro video is read as an AVI file only: a playlist or a concat script saved under the video's
// name, which would make FFmpeg open further files of its choosing, is refused like any other file
// that is not a video, while the real AVI it points to plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/list_writer.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/video_writer.h"
#include "toolkit/media/video_file.h"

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
    ASSERT_NE(toolkit::media::VideoFile::Open(real, error), nullptr) << error;

    fixtures::ScratchDir dir;
    struct Case { const char* what; std::string text; };
    const std::vector<Case> cases = {
        {"an HLS playlist", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + real + "\n#EXT-X-ENDLIST\n"},
        {"a concat script", "ffconcat version 1.0\nfile '" + real + "'\n"},
        {"a plain playlist", real + "\n"},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "anim.avi";
        ASSERT_TRUE(fixtures::WriteTextFile(path, c.text));
        error.clear();
        EXPECT_EQ(toolkit::media::VideoFile::Open(path, error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

} // namespace
