// `vestibule --check --pictures OUT`: the menu's moments as PNG files in OUT and OUT/index.html, a
// page that shows each picture beside the report's findings about what it shows.
#pragma once

#include <string>

#include "app/check/tCheckReport.h"
#include "app/check/tMenuMoments.h"

// Draws the moments of the menu in the current directory and writes them with the page into
// `folder` (which exists). False, with the reason in `problem`, when something could not be drawn
// or written.
bool WriteCheckPictures(const tCheckReport& report, const std::string& folder, int factor, int entryLimit,
                        std::string& problem);

// The page for the moments drawn (their pictures named <name>.png beside it).
std::string CheckPage(const tCheckReport& report, const tMenuMoments& moments, int factor);
