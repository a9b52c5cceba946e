// The entry of the shared video module (lib/vestibule/video.so): the one symbol it exports.
#include "toolkit/video/ffmpeg_video_module.h"

extern "C" __attribute__((visibility("default"))) const toolkit::media::VideoModule* VestibuleVideoModule()
{
    return toolkit::video::FfmpegVideoModule();
}
