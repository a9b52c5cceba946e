// What the name list asks of the main window: show the button that belongs to the selected entry.
// The main window implements it and hands itself to the list (tNameList::SetButtonHost), so this
// folder does not depend on the application's.
#pragma once

class tActionButtonHost {
public:
    virtual ~tActionButtonHost() = default;
    // "R" shows the Run button, any other character the Install button.
    virtual void ShowActionButton(char kind) = 0;
};
