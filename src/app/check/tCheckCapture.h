// While the content checker runs a reader of the menu: the message boxes the reader gives are caught
// for the report instead of being shown, its trace lines are dropped, and standard error stays quiet
// (the readers' libraries may write there too), so that the report is all the user sees.
#pragma once

#include <string>
#include <vector>

// What a reader reported: its message boxes, in order.
struct tCaught {
    std::vector<std::string> boxes;
};

// One at a time: the checker holds one for the whole check.
class tCheckCapture {
public:
    tCheckCapture();
    ~tCheckCapture();
    tCheckCapture(const tCheckCapture&) = delete;
    tCheckCapture& operator=(const tCheckCapture&) = delete;

    // What was reported since the last Take (or since the capture began).
    tCaught Take();

private:
    tCaught m_Caught;
    int m_SavedStderr = -1;
};
