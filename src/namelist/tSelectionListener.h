// What the name list tells whoever follows its selection (the main window, which has it read
// aloud): each move of the selection, and each time a selection has rested and the pane and the
// button have followed it.
#pragma once

class tSelectionListener {
public:
    virtual ~tSelectionListener() = default;
    // The selection is now `index` (moved by a key, a click or a swipe).
    virtual void SelectionMoved(int index) = 0;
    // The selection `index` has rested: the pane shows its Info and the button its kind.
    virtual void SelectionRested(int index) = 0;
};
