// The entry of the shared video module (lib/NAME/video.so): the one symbol it exports.
#include <dlfcn.h>

#include "toolkit/video/ffmpeg_video_module.h"

namespace {

// Libraries that FFmpeg's own dependencies bring in with the module and that cannot be unloaded
// cleanly: their load-time constructors allocate memory they keep for the life of the process,
// reachable only from their own static data. pixman (through cairo, for librsvg) keeps its table of
// drawing implementations, libgomp (through libsoxr) its parsed OMP_* settings. Unloading them with
// the module would lose that memory, and their constructors would allocate it anew at each load: so
// they stay loaded once the module has brought them, as if the program had linked them itself. A
// library this FFmpeg does not use is not loaded (RTLD_NOLOAD) and is left alone.
void KeepLibrariesThatCannotUnload()
{
    for (const char* library : {"libpixman-1.so.0", "libgomp.so.1"})
        ::dlopen(library, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const toolkit::media::VideoModule* ToolkitVideoModule()
{
    // Once per load of the module (its static data starts afresh with each load).
    static const bool kept = (KeepLibrariesThatCannotUnload(), true);
    (void)kept;
    return toolkit::video::FfmpegVideoModule();
}
