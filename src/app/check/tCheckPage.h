// `vestibule --check --pictures OUT`: the menu's moments as PNG files in OUT and OUT/index.html, a
// page that shows each picture beside the report's findings about what it shows.
#pragma once

#include <string>

#include "app/check/tCheckReport.h"
#include "app/check/tMenuMoments.h"

enum class tPicturesResult {
    Written,     // every picture and the page
    NotAllDrawn, // the menu could not be taken through every moment; what was drawn is written
    NotWritten,  // a picture or the page could not be written: no page is left in the folder
};

// Draws the moments of the menu in the current directory and writes them with the page into
// `folder` (which exists). Anything but Written comes with the reason in `problem`.
tPicturesResult WriteCheckPictures(const tCheckReport& report, const std::string& folder, int factor, int entryLimit,
                                   std::string& problem);

// The page for the moments drawn (their pictures named <name>.png beside it).
std::string CheckPage(const tCheckReport& report, const tMenuMoments& moments, int factor);
