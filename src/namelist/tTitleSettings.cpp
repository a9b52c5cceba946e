// The title settings of list.txt, as the main menu shows them.
#include "namelist/tTitleSettings.h"

#include <cstdlib>
#include <vector>

#include "toolkit/system/path.h"
#include "toolkit/system/profile.h"

tTitleSettings ReadTitleSettings()
{
    // The current directory at whatever length it has (Linux paths are not bounded by 260).
    std::vector<char> directory(GetCurrentDirectory(0, nullptr) + 1, '\0');
    GetCurrentDirectory(static_cast<DWORD>(directory.size()), directory.data());
    CString file = directory.data();
    if (file.IsEmpty() || file[file.GetLength() - 1] != '\\')
        file += "\\";
    file += "WH_Data\\list.txt";

    tTitleSettings settings;
    char value[tTitleSettings::kValueSize];
    GetPrivateProfileString(kTitleSection, "Title", "Moonweir", value, sizeof value, file);
    settings.title = value;
    GetPrivateProfileString(kTitleSection, "TitleFontSize", "24", value, sizeof value, file);
    settings.fontSize = static_cast<int>(std::atol(value));
    GetPrivateProfileString(kTitleSection, "TitleColorR", "0", value, sizeof value, file);
    settings.red = std::atol(value);
    GetPrivateProfileString(kTitleSection, "TitleColorG", "0", value, sizeof value, file);
    settings.green = std::atol(value);
    GetPrivateProfileString(kTitleSection, "TitleColorB", "255", value, sizeof value, file);
    settings.blue = std::atol(value);
    settings.color = static_cast<COLORREF>((settings.red & 0xFF) | (settings.green & 0xFF) << 8 |
                                           (settings.blue & 0xFF) << 16);
    return settings;
}
