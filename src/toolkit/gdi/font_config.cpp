// Which fontconfig configuration the font engine uses (see font_config.h).
#include "toolkit/gdi/font_config.h"

#include <filesystem>

#include <fontconfig/fontconfig.h>

#include "toolkit/base/executable_folder.h"

namespace toolkit::gdi {

std::string OwnFontConfiguration()
{
    const std::filesystem::path folder = toolkit::base::ExecutableFolder();
    if (folder.empty())
        return {};
    const std::filesystem::path file = folder / "fonts" / "fonts.conf";
    std::error_code error;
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
