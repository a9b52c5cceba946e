// The ALSA library is looked up at run time (dlopen) rather than linked: SDL itself loads it only
// when it probes its ALSA driver, so a machine without it must still run the program, and the build
// needs no ALSA headers. The library stays loaded, so SDL's own dlopen later finds the same copy
// with this handler set.
#include "toolkit/platform/alsa_quiet.h"

#include <dlfcn.h>

#include <mutex>

namespace toolkit::platform {

namespace {

// ALSA's snd_lib_error_handler_t: file, line, function, error code, then a printf format.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void QuietAlsaErrors()
{
    static std::once_flag once;
    std::call_once(once, [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa)
            return; // no ALSA: nothing will print its messages either
        auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set)
            set(DropAlsaError);
        // Never closed: unloading would drop the handler before SDL loads the library again.
    });
}

} // namespace toolkit::platform
