// Finds and loads the video module with dlopen when a video is about to play, and unloads it when
// the last video control using it has gone, which gives FFmpeg's memory back.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "toolkit/base/executable_folder.h"
#include "toolkit/media/video_module.h"
#include "toolkit/system/diag.h"
#include "toolkit/system/program_name.h"

// The install prefix's library folder; the program's modules are in a folder named after it there.
#ifndef TOOLKIT_MODULE_LIBRARY_DIR
#define TOOLKIT_MODULE_LIBRARY_DIR "/usr/local/lib"
#endif

namespace toolkit::media {

namespace {

constexpr const char* kModuleFile = "video.so";

struct Loader {
    std::mutex mutex;
    std::vector<std::string> searchPath; // empty: the usual one
    std::weak_ptr<const VideoModule> loaded;
};

Loader& TheLoader()
{
    static auto* loader = new Loader;
    return *loader;
}

// Opens one file and checks its entry; null with the reason added to `error`.
std::shared_ptr<const VideoModule> LoadFrom(const std::string& file, std::string& error)
{
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = why ? why : file + ": cannot be loaded";
        return nullptr;
    }
    const auto entry = reinterpret_cast<VideoModuleEntry>(::dlsym(handle, kVideoModuleEntry));
    const VideoModule* module = entry ? entry() : nullptr;
    if (!module || module->version != kVideoModuleVersion || !module->open || !module->probe ||
        !module->useDebugOutput || !module->stills) {
        error = file + ": not a video module of this program's version";
        ::dlclose(handle);
        return nullptr;
    }
    module->useDebugOutput(&::OutputDebugString);
    return std::shared_ptr<const VideoModule>(module, [handle](const VideoModule*) { ::dlclose(handle); });
}

} // namespace

std::vector<std::string> VideoModuleSearchPath()
{
    {
        Loader& loader = TheLoader();
        std::lock_guard lock(loader.mutex);
        if (!loader.searchPath.empty())
            return loader.searchPath;
    }
    std::vector<std::string> files;
    const std::string inLib = "/lib/" + toolkit::system::ProgramName() + "/" + kModuleFile;
    const std::string exe = toolkit::base::ExecutableFolder().string();
    if (!exe.empty()) {
        files.push_back(exe + inLib);
        files.push_back(std::filesystem::path(exe).parent_path().string() + inLib);
    }
    files.push_back(std::string(TOOLKIT_MODULE_LIBRARY_DIR) + inLib.substr(4));
    return files;
}

std::shared_ptr<const VideoModule> AcquireVideoModule(std::string& error)
{
    Loader& loader = TheLoader();
    {
        std::lock_guard lock(loader.mutex);
        if (auto module = loader.loaded.lock())
            return module;
    }
    const std::vector<std::string> files = VideoModuleSearchPath();
    std::string firstError;
    for (const std::string& file : files) {
        std::error_code ignored;
        if (!std::filesystem::exists(file, ignored))
            continue;
        std::string why;
        if (auto module = LoadFrom(file, why)) {
            std::lock_guard lock(loader.mutex);
            loader.loaded = module;
            return module;
        }
        if (firstError.empty())
            firstError = why;
    }
    error = !firstError.empty() ? "the video module could not be loaded: " + firstError
                                : "the video module was not found (" + std::string(kModuleFile) + " in lib/" +
                                      toolkit::system::ProgramName() + ")";
    return nullptr;
}

void SetVideoModuleSearchPath(std::vector<std::string> files)
{
    Loader& loader = TheLoader();
    std::lock_guard lock(loader.mutex);
    loader.searchPath = std::move(files);
}

} // namespace toolkit::media
