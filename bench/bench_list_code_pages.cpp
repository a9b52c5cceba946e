// Building the name list from a list.txt of 100,000 records in a single-byte code page (1252, with
// letters beyond ASCII in every name, folder and description) and in a double-byte one (932): the
// CPU of tNameList::Load, decoding included. The 932 list should cost at most twice the 1252 one.
// The same file builds in a tree from before the content had code pages (every list read as 1252
// there, so only the 1252 case runs): copied into that tree's bench/, it measures the older build
// side by side with this one.
#include <benchmark/benchmark.h>

#include <string>

#include "namelist/tNameList.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/text_file.h"
#if __has_include("toolkit/text/ansi_code_page.h")
#include "toolkit/text/ansi_code_page.h"
#define LIST_HAS_CODE_PAGES 1
#endif

namespace {

constexpr int kRecords = 100000;

// One record per line, its texts in the code page's bytes.
std::string ListText(unsigned page)
{
    const std::string word = page == 932 ? "\x95\x5C\x8E\xA6\x83\x5C\x83t\x83g"
                                         : "\xDC"
                                           "ber Spi\xE9le";
    std::string text = "[Wrenhollow]\r\nTitle=" + word + "\r\n";
    for (int i = 0; i < kRecords; ++i)
        text += "<" + word + " " + std::to_string(i) + "><WH_Data\\" + word + "><run.sh " + word + "><N><R><><" + word +
                " " + word + " " + word + " " + std::to_string(i) + ">\r\n";
    return text;
}

void BM_LoadList(benchmark::State& state)
{
    const unsigned page = static_cast<unsigned>(state.range(0));
    fixtures::ScratchDir dir;
    const std::string file = dir / "list.txt";
    fixtures::WriteTextFile(file, ListText(page));
#ifdef LIST_HAS_CODE_PAGES
    const unsigned before = toolkit::text::AnsiCodePage();
    toolkit::text::SetAnsiCodePage(page);
#endif
    for (auto _ : state) {
        tNameList list;
        list.Load(file.c_str());
        benchmark::DoNotOptimize(list.GetCount());
    }
#ifdef LIST_HAS_CODE_PAGES
    toolkit::text::SetAnsiCodePage(before);
#endif
}
#ifdef LIST_HAS_CODE_PAGES
BENCHMARK(BM_LoadList)->Arg(1252)->Arg(932)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
#else
BENCHMARK(BM_LoadList)->Arg(1252)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
#endif

} // namespace
