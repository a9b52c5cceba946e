// The menu's moments for `--check --pictures`: the main window made on a display of its own that
// nobody sees (the toolkit's off-screen display, enlarged as the real screen would be), with a clock that
// passes at once and no sound, taken through what the user sees (the intro picture, the menu as it
// first appears, each entry selected in turn, each button's three frames) and the message boxes it
// would show, each handed on as the pixels the screen would show.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/check/tCheckReport.h"

struct tMenuMoment {
    std::string name;    // a short name, unique: the picture's file name without ".png"
    std::string caption; // what it shows, in the author's terms
    std::string file;    // the content file it concerns most ("WH_Data\intro.bmp"); empty: none
    int entry = -1;      // the list's entry selected (an index of the report's entries); -1: none
    int width = 0;       // the picture's size in screen pixels (the area times the factor)
    int height = 0;
    std::vector<int> boxes; // the message boxes (indexes of tMenuMoments::boxes) shown before it
};

struct tMenuMoments {
    std::vector<tMenuMoment> moments;
    std::vector<std::string> boxes;       // the message boxes' texts, in the order the menu shows them
    std::vector<std::string> boxPictures; // the name of each box's picture
    int entriesShown = 0;                 // entries pictured selected
    int entriesLeftOut = 0;               // entries the user can select that were not pictured (the limit)
    std::string problem;                  // why the menu could not be drawn; empty when it was
};

// Called with each moment and its pixels (0x00RRGGBB, rows of width); false stops the run.
using tMomentSink = std::function<bool(const tMenuMoment& moment, const std::uint32_t* pixels)>;

// Runs the menu in the current directory (the folder that holds WH_Data) at `factor`, picturing at
// most `entryLimit` selected entries. Writes nothing outside a scratch folder of its own (the
// registry, the error log), which it removes. Once per process: the window system keeps the
// display it was given.
tMenuMoments DrawMenuMoments(const tCheckReport& report, int factor, int entryLimit, const tMomentSink& sink);
