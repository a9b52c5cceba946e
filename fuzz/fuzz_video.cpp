// The video control's file opening and the decoding of the first pictures: VideoFile::Open on a file
// of the fuzzer's bytes (named like the intro video), then packets read and decoded until a few
// pictures have come, each scaled to a small window size as the control does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "fuzz/fuzz_input.h"
#include "toolkit/video/video_file.h"

namespace {
fuzzing::InputFile* g_Input = nullptr;

constexpr int kPackets = 48;
constexpr int kPictures = 4;
constexpr int kWidth = 40;
constexpr int kHeight = 30;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    av_log_set_level(AV_LOG_QUIET);
    fuzzing::QuietDiagnostics();
    g_Input = new fuzzing::InputFile("anim.avi");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    auto file = toolkit::video::VideoFile::Open(g_Input->Write(data, size), error);
    if (!file)
        return 0;
    file->SetSoundOutput(22050, 2);
    toolkit::video::PictureScaler scaler;
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    int pictures = 0;
    for (int packet = 0; packet < kPackets && pictures < kPictures && file->Read(); ++packet) {
        while (!file->Pictures().empty()) {
            const toolkit::video::TimedPicture picture = std::move(file->Pictures().front());
            file->Pictures().pop_front();
            scaler.Scale(*picture.frame, kWidth, kHeight, pixels.data(), kWidth);
            ++pictures;
        }
        file->Sound().clear();
    }
    return 0;
}
