// tNameList: the scrolling list of entries on the main menu. Three rows of names in a fixed
// rectangle of the menu picture; the selection rests in the red middle band, its neighbours in blue
// above and below, each name with a white shadow. Every paint is composed off screen and copied in
// one block. The list owns the info pane and feeds it the selected entry's Info once the selection
// has rested more than 250 ms. It has no window: the main window calls it for paint, timer ticks,
// keys and mouse buttons.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/text/code_page.h"
#include "namelist/tActionButtonHost.h"
#include "namelist/tInfoPane.h"
#include "namelist/tSelectionListener.h"
#include "toolkit/base/base.h"
#include "toolkit/gdi/cdc.h"
#include "toolkit/gdi/font.h"

class tDib;
class tDibPal;
struct tListRecord;

class tNameList {
public:
    // Text buffer sizes of the fields (the text and its zero byte): the file's 249, 259 and 1559
    // bytes, decoded into UTF-8, take at most three times as many.
    static constexpr int kNameSize = 249 * static_cast<int>(toolkit::text::kMaxUtf8PerByte) + 1;
    static constexpr int kPathSize = 259 * static_cast<int>(toolkit::text::kMaxUtf8PerByte) + 1;
    static constexpr int kInfoSize = 1559 * static_cast<int>(toolkit::text::kMaxUtf8PerByte) + 1;
    // A selection must rest longer than this before the pane and the button follow it.
    static constexpr int kSettleMilliseconds = 250;

    tNameList();
    virtual ~tNameList();
    tNameList(const tNameList&) = delete;
    tNameList& operator=(const tNameList&) = delete;

    tInfoPane m_InfoPane;

    // Creates the off-screen surface (as large as rect) and the row font; stores the rest.
    void Setup(CDC* dc, CRect* rect, tDib* background, tDibPal* palette, int rowHeight);
    // Reads the entries of a list file. A missing or unreadable file gives an empty list (and a
    // line in the error log); FALSE then.
    BOOL Load(const char* fileName);
    void SetActive(BOOL active);
    // The window that shows the selected entry's button (the main window); none: no button follows.
    void SetButtonHost(tActionButtonHost* host) { m_pButtonHost = host; }
    // Who hears of moves and rests of the selection; none: nobody.
    void SetSelectionListener(tSelectionListener* listener) { m_pSelectionListener = listener; }
    // With the glide off the list goes to its selection at once: the next paint and the next tick
    // show it settled. The rest before the pane and the button follow stays as it is.
    void SetGlide(bool glide) { m_Glide = glide; }
    // Draws the list at `offset` (-1: at the current scroll offset) into dc, whose origin is the
    // menu frame's corner; then lets the pane and the action button follow a settled selection.
    void Paint(CDC* dc, int offset);

    // Getters. Each copy (UTF-8) is cut to at most size - 1 bytes of whole characters and
    // zero-filled to size bytes.
    // The selected entry's Folder.
    void GetFolder(char* buffer, int size);
    // An entry's Program; -1 (any negative) or an index at or beyond the count: the selected entry.
    void GetProgram(char* buffer, int size, int index);
    // Whether the entry starts its program after the menu has closed (StartMode "C" or "c").
    // Negative: the selected entry; at or beyond the count: the last entry.
    BOOL IsStartAfterClose(int index);
    // An entry's Info; -1 (any negative): the selected entry; beyond the count: empty.
    void GetInfo(char* buffer, int size, int index);
    // The two bytes of an entry's Button / initial (the character and a zero byte); two zero bytes
    // for an index without entry.
    void GetButton(char* buffer, int index);
    void GetInitial(char* buffer, int index);
    // The entry's name, or null for an index without entry.
    CString* GetEntry(int index);
    int GetCount();
    int GetSelected();

    // Navigation and the glide.
    void Select(int index);
    // Milliseconds since the last Select, as a signed 32-bit difference of tick counts; a list never
    // selected answers as if the selection had settled long ago.
    int TimeSinceSelect();
    void ScrollStep(CDC* dc);
    void OnTimer(CDC* dc);
    // The key's low byte counts, as a signed character.
    void OnKeyDown(UINT key);
    void OnLButtonDown(CPoint* point);
    void OnLButtonUp(CPoint* point);

    int GetScrollOffset() const { return m_ScrollOffset; }
    // True while the list glides towards its selection.
    bool IsGliding() const { return m_Active && m_ScrollOffset != m_Selected * m_RowHeight; }
    // True when a timer tick has something to draw: the list glides, or it came to rest before its
    // selection had rested long enough for the pane and the button, which are still to follow it.
    bool TickHasWork();
    BOOL IsCaption(int index) const;

private:
    // One entry, kept small: a list may hold a hundred thousand of them.
    struct Entry {
        CString name;
        // Folder, Program, Spare and Info one after another (one block instead of four); together
        // at most 3 x (3 x 259 + 1559) bytes of UTF-8, so their ends fit in 16 bits.
        std::string texts;
        std::uint16_t folderEnd = 0;
        std::uint16_t programEnd = 0;
        std::uint16_t spareEnd = 0;
        char startMode = 0;
        char button = 0;
        char initial = 0;
        bool caption = false;

        std::string_view Folder() const { return std::string_view(texts).substr(0, folderEnd); }
        std::string_view Program() const { return std::string_view(texts).substr(folderEnd, programEnd - folderEnd); }
        std::string_view Info() const { return std::string_view(texts).substr(spareEnd); }
    };

    int VisibleRows() const;
    int PageRows() const;
    int BandTop() const;
    const Entry* EntryAt(int index) const;
    void DrawEntries(int offset);
    void DrawRow(const CString& name, int y);
    void FollowSettledSelection(CDC* dc);
    bool FollowIsDue();

    // Moves; each selects the index it finds, or does nothing.
    bool IsSelectable(int index) const;
    int FindSelectableDown(int from) const; // from, from - 1, ... 0
    int FindSelectableUp(int from) const;   // from, from + 1, ... count - 1
    void MovePrevious();
    void MoveNext();
    void MoveFirst();
    void MoveLast();
    void MovePageUp();
    void MovePageDown();
    void SearchLetter(char c);

    CDC m_OffscreenDC;
    CBitmap m_OffscreenBitmap;
    tActionButtonHost* m_pButtonHost = nullptr;
    tSelectionListener* m_pSelectionListener = nullptr;
    bool m_Glide = true;
    // The selection's rest has not been told to the listener yet (a new list's first one included).
    bool m_RestToTell = true;
    tDib* m_pBackground = nullptr;
    tDibPal* m_pPalette = nullptr;
    CFont m_Font;
    bool m_Active = false;
    int m_RowHeight = 45;
    int m_Selected = 0;
    int m_ScrollOffset = 0;
    CRect m_Rect;
    std::deque<Entry> m_Entries; // grows without moving what it holds
    DWORD m_SelectTime = 0;
    bool m_EverSelected = false;
    // A selection the pane and the button have not been given yet.
    bool m_FollowPending = false;
};
