// Writes list.txt files: an optional "Wrenhollow" title section and records of seven "<field>"s,
// or any raw text a case needs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fixtures {

struct ListRecord {
    std::string name;
    std::string folder;
    std::string program;
    std::string startMode;
    std::string button;
    std::string spare;
    std::string info;

    // The record as one line's text: "<name><folder>...<info>" (no line end).
    std::string Text() const;
};

// A selectable entry (a Program given), and a caption (no Program).
ListRecord Entry(const std::string& name, const std::string& info = "", const std::string& button = "R",
                 const std::string& startMode = "N");
ListRecord Caption(const std::string& name);

struct ListFile {
    // Title keys; unset keys are not written.
    bool titleSection = true;
    std::optional<std::string> title;
    std::optional<std::string> titleFontSize;
    std::optional<std::string> titleColorR;
    std::optional<std::string> titleColorG;
    std::optional<std::string> titleColorB;
    std::vector<ListRecord> records;
    std::string lineEnd = "\r\n";

    std::string Build() const;
};

bool WriteTextFile(const std::string& path, const std::string& text);
bool WriteListFile(const std::string& path, const ListFile& file);

} // namespace fixtures
