// Scaling of decoded pictures to 0x00RRGGBB pixels with libswscale.
#include "toolkit/video/video_file.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace toolkit::video {

PictureScaler::~PictureScaler() { sws_freeContext(m_Context); }

bool PictureScaler::Scale(const AVFrame& frame, int width, int height, std::uint32_t* pixels, int stride)
{
    if (width <= 0 || height <= 0 || frame.width <= 0 || frame.height <= 0)
        return false;
    // Native-endian 0x00RRGGBB words are B, G, R, X bytes in memory on this machine.
    m_Context = sws_getCachedContext(m_Context, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                     width, height, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_Context)
        return false;
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels), nullptr, nullptr, nullptr};
    const int strides[4] = {stride * 4, 0, 0, 0};
    if (sws_scale(m_Context, frame.data, frame.linesize, 0, frame.height, planes, strides) <= 0)
        return false;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < width; ++x)
            row[x] &= 0x00FFFFFFu;
    }
    return true;
}

} // namespace toolkit::video
