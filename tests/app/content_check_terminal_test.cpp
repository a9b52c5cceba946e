// The text report goes to a terminal: the control characters that list.txt's text and file names may
// hold (an escape sequence that retitles the terminal or clears it) are shown escaped as \xNN, line
// ends of the report's own kept; the JSON report keeps the text as it is, escaped by JSON's rules.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/content_check_support.h"
#include "tests/fixtures/list_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

TEST(ContentCheckTerminal, ControlCharactersInTheTextReportAreEscaped)
{
    fixtures::ScratchDir dir;
    ASSERT_TRUE(checks::WriteGoodFolder(dir.Path()));
    fixtures::ListFile list;
    list.title = "Title\x1b[2J";
    list.records = {fixtures::ListRecord{"Bad\x1b]0;pwned\x07", "WH_Data\\bin", "ev\x1bil.sh\x7f", "N", "R", "", ""},
                    fixtures::ListRecord{"Back\tspace\b", "WH_Data\\bin", "alpha.sh", "N", "R", "", ""}};
    ASSERT_TRUE(fixtures::WriteListFile(fixtures::ContentFilePath(dir.Path(), "list.txt"), list));
    const checks::Checked checked = checks::CheckIn(dir.Path());
    for (const char c : checked.text) {
        const auto byte = static_cast<unsigned char>(c);
        ASSERT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7f))
            << "a raw control character " << static_cast<int>(byte) << " in\n"
            << checked.text;
    }
    for (const char* shown : {"Title\\x1b[2J", "Bad\\x1b]0;pwned\\x07", "ev\\x1bil.sh\\x7f", "Back\\x09space\\x08"})
        EXPECT_NE(checked.text.find(shown), std::string::npos) << "'" << shown << "' is not in\n" << checked.text;
    // JSON escapes them by its own rules.
    EXPECT_NE(checked.json.find("Bad\\u001b]0;pwned\\u0007"), std::string::npos) << checked.json;
}

} // namespace
