/*
 * Turns ListRecord and ListFile values into list.txt text and writes it to disk. Text wraps the
 * seven fields in angle brackets in a fixed order. Build writes the [Wrenhollow] section with only
 * the keys that are set and a blank line after it, then one line per record, ending every line
 * with lineEnd. WriteListFile is Build followed by WriteTextFile.
 */
#include "tests/support/list_writer.h"

#include <fstream>

namespace fixtures {

// Fields are not escaped: Caption("Programs") gives "<Programs><><><N><I><><>", and a field
// holding '>' goes out unchanged.
std::string ListRecord::Text() const
{
    std::string text;
    for (const std::string* field : {&name, &folder, &program, &startMode, &button, &spare, &info})
        text += "<" + *field + ">";
    return text;
}

ListRecord Entry(const std::string& name, const std::string& info, const std::string& button,
                 const std::string& startMode)
{
    // Entry("Alpha") gives "<Alpha><Programs\Alpha><Alpha.exe><N><R><><>".
    return ListRecord{name, "Programs\\" + name, name + ".exe", startMode, button, "", info};
}

ListRecord Caption(const std::string& name) { return ListRecord{name, "", "", "N", "I", "", ""}; }

std::string ListFile::Build() const
{
    std::string text;
    if (titleSection) {
        text += "[Wrenhollow]" + lineEnd;
        auto key = [&](const char* name, const std::optional<std::string>& value) {
            if (value)
                text += std::string(name) + "=" + *value + lineEnd;
        };
        key("Title", title);
        key("TitleFontSize", titleFontSize);
        key("TitleColorR", titleColorR);
        key("TitleColorG", titleColorG);
        key("TitleColorB", titleColorB);
        text += lineEnd;
    }
    for (const ListRecord& record : records)
        text += record.Text() + lineEnd;
    return text;
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    // Binary mode writes lineEnd byte for byte, and trunc replaces any earlier content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // The stream state after the write, so a failed open or write returns false.
    return static_cast<bool>(out);
}

bool WriteListFile(const std::string& path, const ListFile& file) { return WriteTextFile(path, file.Build()); }

} // namespace fixtures
