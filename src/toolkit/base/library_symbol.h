// A function of a library opened at run time (dlopen), found by name: the toolkit opens several
// libraries only when a feature needs them (HarfBuzz, D-Bus, speech-dispatcher, Wayland), so that
// the program starts and runs on machines without them.
#pragma once

#include <dlfcn.h>

namespace toolkit::base {

// Sets `to` to the library's `name` (null when it lacks it); false when it lacks it.
template <typename T>
bool FindSymbol(void* library, const char* name, T& to)
{
    to = reinterpret_cast<T>(dlsym(library, name));
    return to != nullptr;
}

} // namespace toolkit::base
