// The profile-string reader: GetPrivateProfileString on a file of the fuzzer's bytes, for the title
// keys the main window reads, the key list of a section, and buffer sizes from 0 up. The first input
// byte picks the buffer size, the second the code page the values are decoded from (or the file's
// own: its byte-order mark or CodePage= key); the rest is the file. The values must come out as well-formed UTF-8 within their buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "namelist/tContentCodePage.h"
#include "toolkit/system/profile.h"
#include "toolkit/text/utf8.h"

namespace {
fuzzing::InputFile* g_Input = nullptr;

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Reads into a buffer of exactly `size` bytes (on the heap, so a byte past it is caught) and checks
// the result against the buffer.
void ReadKey(const char* section, const char* key, DWORD size, const char* file)
{
    std::vector<char> buffer(size ? size : 1, 'x');
    const DWORD copied = GetPrivateProfileString(section, key, "Moonweir", size ? buffer.data() : nullptr, size, file);
    if (size == 0)
        return;
    Check(copied < size);
    if (key)
        Check(buffer[copied] == '\0' && toolkit::text::IsValidUtf8(std::string_view(buffer.data(), copied)));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::QuietDiagnostics();
    g_Input = new fuzzing::InputFile("list.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const DWORD bufferSize = data[0];
    const unsigned page = fuzzing::PickCodePage(data[1]);
    const char* file = g_Input->Write(data + 2, size - 2).c_str();
    if (page == 0)
        ChooseContentCodePage(file);
    static const char* const kKeys[] = {"Title", "TitleFontSize", "TitleColorR", "TitleColorG", "TitleColorB"};
    for (const char* key : kKeys) {
        ReadKey("Wrenhollow", key, 250, file);
        ReadKey("Wrenhollow", key, bufferSize, file);
    }
    ReadKey("Wrenhollow", nullptr, bufferSize, file);
    ReadKey("wrenhollow", nullptr, 250, file);
    ReadKey("", "", bufferSize, file);
    ReadKey(nullptr, nullptr, bufferSize, file);
    // The title as the menu reads it: 249 bytes of the file's text at most, decoded.
    std::vector<ProfileValue> values = {{"Title", "Moonweir"}, {"TitleFontSize", "24"}};
    GetPrivateProfileValues("Wrenhollow", values, bufferSize, file);
    for (const ProfileValue& value : values)
        Check(toolkit::text::IsValidUtf8(value.value));
    return 0;
}
