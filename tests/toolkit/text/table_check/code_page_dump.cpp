// Prints what the decoder makes of every one-byte and two-byte input of a code page, one line each:
// the bytes in hex, then the code points in hex or "-" where the decoder reports a problem. The
// table check compares these lines with Python's codecs.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/text/code_page.h"
#include "toolkit/text/utf8.h"

namespace {

void Print(unsigned page, const std::string& bytes)
{
    toolkit::text::DecodeProblems problems;
    const std::string text = toolkit::text::Decode(page, bytes, &problems);
    for (const char c : bytes)
        std::printf("%02X", static_cast<unsigned char>(c));
    if (problems.Any()) {
        std::printf(" -\n");
        return;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c = 0;
        toolkit::text::ReadUtf8(text, at, c);
        std::printf(" %X", static_cast<unsigned>(c));
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const unsigned page = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    for (int b = 0x80; b < 0x100; ++b)
        Print(page, std::string(1, static_cast<char>(b)));
    if (toolkit::text::IsDoubleByteCodePage(page)) {
        for (int lead = 0x80; lead < 0x100; ++lead) {
            for (int trail = 0x40; trail < 0x100; ++trail)
                Print(page, std::string{static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    return 0;
}
