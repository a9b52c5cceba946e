// The title settings of list.txt, as the main menu shows them.
#include "namelist/tTitleSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "toolkit/system/path.h"
#include "toolkit/system/profile.h"

namespace {

// A number as atol reads it where a long has 32 bits: a value beyond that range gives its limit
// (a 64-bit long would keep "99999999999" and then lose its high bits in an int).
long ReadNumber(const char* text)
{
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<long>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

tTitleSettings ReadTitleSettings()
{
    // The current directory at whatever length it has (Linux paths are not bounded by 260).
    std::vector<char> directory(GetCurrentDirectory(0, nullptr) + 1, '\0');
    GetCurrentDirectory(static_cast<DWORD>(directory.size()), directory.data());
    CString file = directory.data();
    if (file.IsEmpty() || file[file.GetLength() - 1] != '\\')
        file += "\\";
    file += "WH_Data\\list.txt";

    // The five keys in one pass over the file (a list of many records is read once, not five times),
    // each as a buffer of kValueSize bytes holds it.
    std::vector<ProfileValue> values = {{"Title", "Moonweir", {}},
                                        {"TitleFontSize", "24", {}},
                                        {"TitleColorR", "0", {}},
                                        {"TitleColorG", "0", {}},
                                        {"TitleColorB", "255", {}}};
    GetPrivateProfileValues(kTitleSection, values, tTitleSettings::kValueSize, file);
    tTitleSettings settings;
    settings.title = values[0].value.c_str();
    settings.titleProblems = values[0].problems;
    settings.fontSize = static_cast<int>(ReadNumber(values[1].value.c_str()));
    settings.red = ReadNumber(values[2].value.c_str());
    settings.green = ReadNumber(values[3].value.c_str());
    settings.blue = ReadNumber(values[4].value.c_str());
    settings.color =
        static_cast<COLORREF>((settings.red & 0xFF) | (settings.green & 0xFF) << 8 | (settings.blue & 0xFF) << 16);
    return settings;
}
