// The video module's implementation on FFmpeg: the table the module's entry hands to the program,
// also linked directly into tests and tools that play videos in-process.
#pragma once

#include "toolkit/media/video_module.h"

namespace toolkit::video {

const toolkit::media::VideoModule* FfmpegVideoModule();

} // namespace toolkit::video
