// tNameList: selection, the glide towards it, keys and clicks.
#include "namelist/tNameList.h"

#include <algorithm>

#include "toolkit/base/ascii_case.h"
#include "toolkit/window/messages.h"
#include "toolkit/window/window_api.h"

void tNameList::Select(int index)
{
    // An empty list keeps selection 0.
    index = std::min(index, GetCount() - 1);
    index = std::max(index, 0);
    m_Selected = index;
    m_SelectTime = GetTickCount();
    m_EverSelected = true;
    m_FollowPending = true;
    m_RestToTell = true;
    if (m_pSelectionListener)
        m_pSelectionListener->SelectionMoved(m_Selected);
}

void tNameList::ScrollStep(CDC* dc)
{
    if (!m_Active)
        return;
    const int current = m_ScrollOffset;
    const int target = m_Selected * m_RowHeight;
    if (current == target) {
        // A short glide (one row up takes 11 ticks) ends before the selection has rested long
        // enough; the pane and the button then follow at the first tick after the rest, just as
        // they would have at a step of a longer glide.
        if (FollowIsDue())
            Paint(dc, -1);
        return;
    }
    if (!m_Glide) {
        Paint(dc, target);
        return;
    }
    // A quarter of the remaining distance, at least one pixel.
    double step = (current < target ? target - current : current - target) / 4.0;
    if (static_cast<int>(step) == 0)
        step = 1.0;
    const int next = current < target ? static_cast<int>(current + step) : static_cast<int>(current - step);
    Paint(dc, next);
}

void tNameList::OnTimer(CDC* dc) { ScrollStep(dc); }

bool tNameList::TickHasWork() { return IsGliding() || FollowIsDue(); }

bool tNameList::FollowIsDue() { return m_Active && m_FollowPending && TimeSinceSelect() > kSettleMilliseconds; }

void tNameList::OnKeyDown(UINT key)
{
    // Codes of 128 and above are negative here and match nothing.
    const auto code = static_cast<signed char>(key & 0xFF);
    switch (code) {
    case VK_PRIOR: MovePageUp(); return;
    case VK_NEXT: MovePageDown(); return;
    case VK_END: MoveLast(); return;
    case VK_HOME: MoveFirst(); return;
    case VK_UP: MovePrevious(); return;
    case VK_DOWN: MoveNext(); return;
    default: break;
    }
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        SearchLetter(static_cast<char>(code));
}

void tNameList::OnLButtonDown(CPoint* point)
{
    if (!point || !m_Rect.PtInRect(*point))
        return;
    // Rows map through the selection (the list at rest), even during a glide.
    const int row = (point->y - m_Rect.top) / m_RowHeight;
    const int index = m_Selected - VisibleRows() / 2 + row;
    if (IsSelectable(index))
        Select(index);
}

void tNameList::OnLButtonUp(CPoint*) {}

bool tNameList::IsSelectable(int index) const
{
    const Entry* entry = EntryAt(index);
    return entry && !entry->caption;
}

int tNameList::FindSelectableDown(int from) const
{
    for (int i = std::min(from, static_cast<int>(m_Entries.size()) - 1); i >= 0; --i)
        if (IsSelectable(i))
            return i;
    return -1;
}

int tNameList::FindSelectableUp(int from) const
{
    for (int i = std::max(from, 0); i < static_cast<int>(m_Entries.size()); ++i)
        if (IsSelectable(i))
            return i;
    return -1;
}

void tNameList::MovePrevious()
{
    if (m_Selected - 1 < 0)
        return;
    const int found = FindSelectableDown(m_Selected - 1);
    if (found >= 0)
        Select(found);
}

void tNameList::MoveNext()
{
    const int found = FindSelectableUp(m_Selected + 1);
    if (found >= 0)
        Select(found);
}

void tNameList::MoveFirst()
{
    const int found = FindSelectableUp(0);
    if (found >= 0)
        Select(found);
}

void tNameList::MoveLast()
{
    const int found = FindSelectableDown(GetCount() - 1);
    if (found >= 0)
        Select(found);
}

void tNameList::MovePageUp()
{
    const int from = m_Selected - PageRows();
    const int found = from >= 0 ? FindSelectableDown(from) : -1;
    if (found >= 0)
        Select(found);
    else
        MoveFirst();
}

void tNameList::MovePageDown()
{
    const int from = m_Selected + PageRows();
    const int found = from < GetCount() ? FindSelectableUp(from) : -1;
    if (found >= 0)
        Select(found);
    else
        MoveLast();
}

void tNameList::SearchLetter(char c)
{
    const char wanted = toolkit::UpperAscii(c);
    const int count = GetCount();
    auto matches = [&](int i) { return toolkit::UpperAscii(m_Entries[static_cast<std::size_t>(i)].initial) == wanted; };
    for (int i = std::max(m_Selected + 1, 0); i < count; ++i)
        if (matches(i)) {
            Select(i);
            return;
        }
    for (int i = 0; i < std::min(m_Selected, count); ++i)
        if (matches(i)) {
            Select(i);
            return;
        }
}
