// The content checker on long lists, where the report must not grow with the list in memory: the
// findings about single records listed up to kListedRecordFindings and counted past it, in both
// report forms and in their totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/content_check_support.h"
#include "tests/fixtures/list_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

bool WriteRecords(const std::string& root, const std::vector<fixtures::ListRecord>& records)
{
    fixtures::ListFile list;
    list.title = "Check";
    list.records = records;
    return fixtures::WriteListFile(fixtures::ContentFilePath(root, "list.txt"), list);
}

struct FindingsCase {
    const char* name;
    int records;
    bool emptyNames;  // each record without a Name (one finding each); else with two letters in
                      // StartMode and in Button (two findings each)
    int findings;     // all of them, listed or not
    const char* more; // the note past the listed ones; null: none
};

class LongListFindings : public ::testing::TestWithParam<FindingsCase> {};

TEST_P(LongListFindings, TheFirstAreListedAndTheRestCountedInTheTotals)
{
    const FindingsCase& c = GetParam();
    fixtures::ScratchDir dir;
    ASSERT_TRUE(checks::WriteGoodFolder(dir.Path()));
    std::vector<fixtures::ListRecord> records = {checks::Starts("Alpha", "alpha.sh")};
    for (int i = 0; i < c.records; ++i)
        records.push_back(c.emptyNames ? checks::Starts("", "alpha.sh")
                                       : checks::Starts("A" + std::to_string(i), "alpha.sh", "CN", "RI"));
    ASSERT_TRUE(WriteRecords(dir.Path(), records));
    const checks::Checked checked = checks::CheckIn(dir.Path());
    ASSERT_EQ(checked.status, 0) << checked.text.substr(0, 4000);

    const std::string list = checks::Block(checked.text, "WH_Data\\list.txt");
    const int listed = std::min(c.findings, kListedRecordFindings);
    EXPECT_EQ(Occurrences(list, "  WARNING: record "), listed);
    if (c.more) {
        EXPECT_NE(checked.text.find(std::string("  note: ") + c.more + " about later records, of the kinds above, " +
                                    (c.findings - kListedRecordFindings == 1 ? "is" : "are") +
                                    " not listed: only the first 1000 findings about single records are\n"
                                    "    They count in the report's totals all the same.\n"),
                  std::string::npos)
            << list.substr(list.size() - 600);
    } else {
        EXPECT_EQ(list.find("more warning"), std::string::npos);
    }
    const std::string total = std::to_string(c.findings) + (c.findings == 1 ? " warning" : " warnings");
    EXPECT_NE(checked.text.find("\n0 errors, " + total + ": the menu would run without an error.\n"),
              std::string::npos);
    EXPECT_NE(checked.json.find("\"errors\": 0,\n  \"warnings\": " + std::to_string(c.findings) + "\n}\n"),
              std::string::npos);
    // The JSON lists the same findings: each listed one and the note.
    EXPECT_EQ(Occurrences(checked.json, "\"problem\": \"record "), listed);
    EXPECT_EQ(Occurrences(checked.json, "about later records, of the kinds above, "), c.more ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongListFindings,
                         ::testing::Values(FindingsCase{"all listed", kListedRecordFindings, true,
                                                        kListedRecordFindings, nullptr},
                                           FindingsCase{"one more", kListedRecordFindings + 1, true,
                                                        kListedRecordFindings + 1, "1 more warning"},
                                           FindingsCase{"two per record", 700, false, 1400, "400 more warnings"}),
                         [](const ::testing::TestParamInfo<FindingsCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 ch = ch == ' ' ? '_' : ch;
                             return name;
                         });

} // namespace
