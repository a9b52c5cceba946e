// The BMP reader: tDib::Load (open, ReadBmp, messages) on a file of the fuzzer's bytes. A picture that
// loads must be whole: every pixel of its block is read, and copying it copies the whole block.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "image/tDib.h"

namespace {
fuzzing::InputFile* g_Input = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::QuietDiagnostics();
    g_Input = new fuzzing::InputFile("picture.bmp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tDib dib;
    if (!dib.Load(g_Input->Write(data, size).c_str()))
        return 0;
    // Touch every pixel through the image's own coordinates, and the colour table.
    unsigned sum = 0;
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
            sum += dib.GetPixelIndex(x, y);
    for (int i = 0; i < dib.GetColorCount() && i < tDib::kColorSlots; ++i)
        sum += dib.GetColorTable()[i].rgbRed;
    tDib copy(dib);
    if (copy.GetImageSize() != dib.GetImageSize())
        __builtin_trap();
    // A second load into a loaded picture replaces it (or keeps it) without leaking.
    copy.Load(g_Input->Path().c_str());
    return static_cast<int>(sum & 0);
}
