// tNameList: set-up, loading the entries and the getters.
#include "namelist/tNameList.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "namelist/tListRecords.h"
#include "support/tErrorLog.h"
#include "toolkit/base/ascii_case.h"
#include "toolkit/window/window_api.h"

namespace {

// strncpy into a buffer of `size` bytes, but always ending in a zero byte: at most size - 1 bytes of
// whole UTF-8 characters, the rest of the buffer zero.
void CopyText(char* buffer, int size, const char* text, std::size_t length)
{
    if (!buffer || size <= 0)
        return;
    const std::size_t n = toolkit::text::WholeCharacterPrefix(
        toolkit::text::kUtf8CodePage, std::string_view(text, length), static_cast<std::size_t>(size - 1));
    if (n)
        std::memcpy(buffer, text, n);
    std::memset(buffer + n, 0, static_cast<std::size_t>(size) - n);
}

void CopyText(char* buffer, int size, std::string_view text) { CopyText(buffer, size, text.data(), text.size()); }

// A field's text up to its first NUL byte, appended to `texts`; where it ends there.
std::uint16_t AppendUpToNul(std::string& texts, const std::string& field)
{
    texts.append(field.c_str());
    return static_cast<std::uint16_t>(texts.size());
}

} // namespace

tNameList::tNameList() = default;

tNameList::~tNameList() = default;

void tNameList::Setup(CDC* dc, CRect* rect, tDib* background, tDibPal* palette, int rowHeight)
{
    // A second set-up starts from a fresh surface and font.
    m_OffscreenDC.DeleteDC();
    m_OffscreenBitmap.DeleteObject();
    m_Font.DeleteObject();

    if (rect)
        m_Rect = *rect;
    m_OffscreenDC.CreateCompatibleDC(dc);
    m_OffscreenBitmap.CreateCompatibleBitmap(dc, m_Rect.Width(), m_Rect.Height());
    m_OffscreenDC.SelectObject(&m_OffscreenBitmap);

    m_pBackground = background;
    m_pPalette = palette;
    // Every row computation divides by the row height.
    m_RowHeight = std::max(rowHeight, 1);

    m_Font.CreateFont(m_RowHeight - 2, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                      CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    m_OffscreenDC.SelectObject(&m_Font);
}

BOOL tNameList::Load(const char* fileName)
{
    m_Entries.clear();
    m_RestToTell = true;
    // Each record becomes an entry as soon as it is read (its texts in one block): a list of many
    // records is never held twice.
    bool cutShort = false;
    const bool read = ReadListRecords(
        fileName,
        [this](tListRecord& record) {
            // Each field is text up to its first NUL byte, as the entry's fixed buffers held it: a Name
            // that starts with NUL is empty, and so is a Program (which makes a caption, so "Folder\"
            // alone is never started).
            if (record.Name.c_str()[0] == '\0')
                return; // no entry, and no field of it is used
            Entry entry;
            entry.name = CString(record.Name.c_str());
            entry.texts.reserve(record.Folder.size() + record.Program.size() + record.Spare.size() +
                                record.Info.size());
            entry.folderEnd = AppendUpToNul(entry.texts, record.Folder);
            entry.programEnd = AppendUpToNul(entry.texts, record.Program);
            entry.spareEnd = AppendUpToNul(entry.texts, record.Spare);
            AppendUpToNul(entry.texts, record.Info);
            entry.startMode = record.StartMode.empty() ? '\0' : record.StartMode[0];
            entry.button = record.Button.empty() ? '\0' : record.Button[0];
            entry.caption = entry.Program().empty();
            entry.initial = entry.caption ? '\0' : record.Name[0];
            m_Entries.push_back(std::move(entry));
        },
        nullptr, &cutShort);
    if (read && cutShort)
        tErrorLog::LogPrintf("The list file %s holds more than %lu records or %lu bytes: the rest is skipped\n",
                             fileName ? fileName : "", static_cast<unsigned long>(kListRecordLimit),
                             static_cast<unsigned long>(kListFileLimit));
    if (!read) {
        m_Entries.clear();
        tErrorLog::LogPrintf("Failed to read the list file %s: the list stays empty\n", fileName ? fileName : "");
    }
    return read ? TRUE : FALSE;
}

void tNameList::SetActive(BOOL active) { m_Active = active != FALSE; }

const tNameList::Entry* tNameList::EntryAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_Entries.size()))
        return nullptr;
    return &m_Entries[static_cast<std::size_t>(index)];
}

BOOL tNameList::IsCaption(int index) const
{
    const Entry* entry = EntryAt(index);
    return entry && entry->caption ? TRUE : FALSE;
}

void tNameList::GetFolder(char* buffer, int size)
{
    const Entry* entry = EntryAt(m_Selected);
    CopyText(buffer, size, entry ? entry->Folder() : std::string_view());
}

void tNameList::GetProgram(char* buffer, int size, int index)
{
    if (index < 0 || index >= GetCount())
        index = m_Selected;
    const Entry* entry = EntryAt(index);
    CopyText(buffer, size, entry ? entry->Program() : std::string_view());
}

BOOL tNameList::IsStartAfterClose(int index)
{
    if (index >= GetCount())
        index = GetCount() - 1;
    if (index < 0)
        index = m_Selected;
    const Entry* entry = EntryAt(index);
    return entry && toolkit::UpperAscii(entry->startMode) == 'C' ? TRUE : FALSE;
}

void tNameList::GetInfo(char* buffer, int size, int index)
{
    if (index < 0)
        index = m_Selected;
    const Entry* entry = EntryAt(index);
    CopyText(buffer, size, entry ? entry->Info() : std::string_view());
}

void tNameList::GetButton(char* buffer, int index)
{
    if (!buffer)
        return;
    const Entry* entry = EntryAt(index);
    buffer[0] = entry ? entry->button : '\0';
    buffer[1] = '\0';
}

void tNameList::GetInitial(char* buffer, int index)
{
    if (!buffer)
        return;
    const Entry* entry = EntryAt(index);
    buffer[0] = entry ? entry->initial : '\0';
    buffer[1] = '\0';
}

CString* tNameList::GetEntry(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_Entries[static_cast<std::size_t>(index)].name;
}

int tNameList::GetCount() { return static_cast<int>(m_Entries.size()); }

int tNameList::GetSelected() { return m_Selected; }

int tNameList::TimeSinceSelect()
{
    if (!m_EverSelected)
        return INT_MAX;
    return static_cast<int>(GetTickCount() - m_SelectTime);
}
