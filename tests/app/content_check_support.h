// For the content checker's tests: a complete content folder whose every entry starts a real
// script (so the checker passes it), and the block of the text report about one file.
#pragma once

#include <sys/stat.h>

#include <string>

#include "app/check/tContentCheck.h"
#include "tests/fixtures/content_folder.h"
#include "tests/fixtures/current_directory.h"
#include "tests/fixtures/text_file.h"

namespace checks {

// The scripts the good folder's entries start: "WH_Data\bin\<name>".
inline bool WriteScript(const std::string& root, const std::string& name,
                        const std::string& text = "#!/bin/sh\nexit 0\n", mode_t mode = 0755)
{
    const std::string path = root + "/WH_Data/bin/" + name;
    ::mkdir((root + "/WH_Data/bin").c_str(), 0755);
    return fixtures::WriteTextFile(path, text) && ::chmod(path.c_str(), mode) == 0;
}

inline fixtures::ListRecord Starts(const std::string& name, const std::string& program,
                                   const std::string& startMode = "N", const std::string& button = "R")
{
    return fixtures::ListRecord{name, "WH_Data\\bin", program, startMode, button, "", "Starts " + program};
}

// Every file the menu opens, in the form its reader takes, and a list of a caption and entries
// that start scripts which exist.
inline bool WriteGoodFolder(const std::string& root)
{
    fixtures::ContentOptions options;
    options.records = {fixtures::Caption("Programs"), Starts("Alpha", "alpha.sh"),
                       Starts("Beta", "beta.sh x y", "C", "I")};
    return fixtures::WriteContentFolder(root, options) && WriteScript(root, "alpha.sh") && WriteScript(root, "beta.sh");
}

// The checker's result in a folder: the exit status and the text report.
struct Checked {
    int status = -1;
    std::string text;
    std::string json;
};

inline Checked CheckIn(const std::string& root)
{
    fixtures::CurrentDirectory cwd(root);
    Checked checked;
    checked.status = RunContentCheck(false, checked.text);
    const int jsonStatus = RunContentCheck(true, checked.json);
    if (jsonStatus != checked.status)
        checked.status = -2; // the two reports must agree
    return checked;
}

// The paragraph of the text report that begins with `heading` (a file's name, "Title", "Entries").
inline std::string Block(const std::string& report, const std::string& heading)
{
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find("\n\n", start);
        if (end == std::string::npos)
            end = report.size();
        const std::string block = report.substr(start, end - start);
        if (block.compare(0, heading.size(), heading) == 0 &&
            (block.size() == heading.size() || block[heading.size()] == ' ' || block[heading.size()] == '\n'))
            return block;
        start = end + 2;
    }
    return "";
}

} // namespace checks
