// A name list with the menu's geometry, loaded from a list.txt written for the case.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "namelist/tNameList.h"
#include "tests/fixtures/list_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace namelisttest {

using Names = std::vector<std::string>;

// The geometry the main window gives the list.
inline CRect ListRect() { return CRect(54, 125, 589, 259); }
constexpr int kRowHeight = 45;

// Entries by name; a name starting with "#" becomes a caption (without the "#").
inline std::vector<fixtures::ListRecord> Records(const std::vector<std::string>& names)
{
    std::vector<fixtures::ListRecord> records;
    for (const std::string& n : names)
        records.push_back(n.rfind('#', 0) == 0 ? fixtures::Caption(n.substr(1)) : fixtures::Entry(n, "Info of " + n));
    return records;
}

class LoadedList {
public:
    explicit LoadedList(const std::vector<fixtures::ListRecord>& records, CDC* setupDC = nullptr,
                        tDib* background = nullptr, tDibPal* palette = nullptr)
    {
        fixtures::ListFile file;
        file.records = records;
        fixtures::WriteListFile(m_Dir / "list.txt", file);
        CRect rect = ListRect();
        list.Setup(setupDC, &rect, background, palette, kRowHeight);
        list.Load((m_Dir / "list.txt").c_str());
        list.SetActive(TRUE);
    }
    explicit LoadedList(const std::vector<std::string>& names)
        : LoadedList(Records(names))
    {}

    // Runs glide steps until the list rests; the offsets it passed, the start included.
    std::vector<int> GlideOffsets(CDC* dc = nullptr)
    {
        std::vector<int> offsets{list.GetScrollOffset()};
        for (int guard = 0; guard < 200 && list.GetScrollOffset() != list.GetSelected() * kRowHeight; ++guard) {
            list.OnTimer(dc);
            offsets.push_back(list.GetScrollOffset());
        }
        return offsets;
    }
    // Selects and glides to rest.
    void SelectAndRest(int index)
    {
        list.Select(index);
        GlideOffsets();
    }

    tNameList list;

private:
    fixtures::ScratchDir m_Dir;
};

} // namespace namelisttest
