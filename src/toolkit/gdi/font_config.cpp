// Which fontconfig configuration the font engine uses (see font_config.h).
#include "toolkit/gdi/font_config.h"

#include <filesystem>

#include <fontconfig/fontconfig.h>

namespace toolkit::gdi {

std::string OwnFontConfiguration()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path file = exe.parent_path() / "fonts" / "fonts.conf";
    return std::filesystem::is_regular_file(file, error) ? file.string() : std::string();
}

bool UseFontConfiguration(const std::string& file)
{
    FcConfig* config = FcConfigCreate();
    if (!config)
        return false;
    const auto* name = reinterpret_cast<const FcChar8*>(file.c_str());
    if (!FcConfigParseAndLoad(config, name, FcTrue) || !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
        FcConfigDestroy(config);
        return false;
    }
    // The current configuration keeps its own reference from here on.
    FcConfigDestroy(config);
    return true;
}

} // namespace toolkit::gdi
