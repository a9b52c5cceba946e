// The content checker's reports: the JSON writer's escaping and layout, the report of a broken folder
// holding the same facts in JSON as in the text, in the keys scripts read, and both forms' order:
// each entry handed out as it is checked, list.txt's counts and the totals after the entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/check/tJsonWriter.h"
#include "tests/app/content_check_support.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/wav_writer.h"

namespace {

struct QuoteCase {
    std::string in;
    std::string out;
};

class JsonQuote : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(JsonQuote, EscapesWhatJsonNeedsAndKeepsTheRest) { EXPECT_EQ(tJsonWriter::Quote(GetParam().in), GetParam().out); }

// Quote is called on its own, without a writer, so each case checks the escaping alone against the
// exact literal, surrounding quotes included.
INSTANTIATE_TEST_SUITE_P(Strings, JsonQuote,
                         ::testing::Values(QuoteCase{"plain", "\"plain\""}, QuoteCase{"say \"hi\"", R"("say \"hi\"")"},
                                           QuoteCase{"WH_Data\\anim.bmp", R"("WH_Data\\anim.bmp")"},
                                           QuoteCase{"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
                                           QuoteCase{std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
                                           QuoteCase{std::string("nul\0x", 5), R"("nul\u0000x")"},
                                           QuoteCase{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x99",
                                                     "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x99\""},
                                           QuoteCase{"latin1 \xe9!", R"("latin1 \ufffd!")"},     // a lone Latin-1 byte
                                           QuoteCase{"cut \xc3", R"("cut \ufffd")"},             // a sequence cut short
                                           QuoteCase{"long \xc0\xaf", R"("long \ufffd\ufffd")"}, // an overlong slash
                                           QuoteCase{"half \xed\xa0\x80",
                                                     R"("half \ufffd\ufffd\ufffd")"})); // a surrogate

TEST(JsonWriter, NestsObjectsAndArraysWithCommasAndIndentation)
{
    tJsonWriter json;
    // Member is Key followed by a value. Every call returns the writer, so calls chain, and a
    // comma follows each value except the last in its container.
    json.BeginObject().Member("name", "x").Member("count", 3).Member("ratio", 0.5).Member("ok", true);
    json.Key("none").Null();
    // A filled container opens its own line and indents two more spaces per level; an empty object
    // or array prints as {} or [] on one line.
    json.Key("list")
        .BeginArray()
        .Number(1LL)
        .String("two")
        .BeginObject()
        .EndObject()
        .BeginArray()
        .EndArray()
        .EndArray();
    // NaN has no JSON form, so Number writes null for it.
    json.Key("nan").Number(0.0 / 0.0);
    json.EndObject();
    EXPECT_EQ(json.Text(), "{\n"
                           "  \"name\": \"x\",\n"
                           "  \"count\": 3,\n"
                           "  \"ratio\": 0.5,\n"
                           "  \"ok\": true,\n"
                           "  \"none\": null,\n"
                           "  \"list\": [\n"
                           "    1,\n"
                           "    \"two\",\n"
                           "    {},\n"
                           "    []\n"
                           "  ],\n"
                           "  \"nan\": null\n"
                           "}\n");
}

TEST(ContentCheckJson, ABrokenFolderGivesTheSameFactsAsTheText)
{
    fixtures::ScratchDir dir;
    // Two faults go into the good folder, a 24-bit menu picture and a music file of float samples,
    // to make the two errors and status 1 expected below.
    ASSERT_TRUE(checks::WriteGoodFolder(dir.Path()));
    ASSERT_TRUE(fixtures::DamageContentFile(dir.Path(), "main_01.bmp", fixtures::Damage::Depth24));
    fixtures::WavFormat floats;
    // In the WAV format, tag 3 is IEEE float; the report gives both the name and the raw tag.
    floats.formatTag = 3;
    floats.bitsPerSample = 32;
    ASSERT_TRUE(
        fixtures::WriteFile(dir / "WH_Data/music.wav", fixtures::PcmWav(floats, fixtures::CountingSamples16(100))));
    const checks::Checked checked = checks::CheckIn(dir.Path());
    ASSERT_EQ(checked.status, 1) << checked.text;
    const std::string& json = checked.json;
    // Each piece is matched with its indentation, which pins its depth: six spaces for a file's
    // own fields, ten for a finding inside one.
    for (const std::string& text : {
             // The folder is given by its canonical path, passed through the same Quote, so any
             // character in the scratch path matches as the writer escaped it.
             std::string("\"folder\": ") + tJsonWriter::Quote(std::filesystem::canonical(dir.Path()).string()),
             std::string("\"status\": 1,\n  \"errors\": 2,\n  \"warnings\": 0\n}\n"),
             std::string("\"name\": \"WH_Data\\\\main_01.bmp\",\n"),
             std::string("\"found\": true,\n      \"path\": \"WH_Data/main_01.bmp\",\n      \"caseDiffers\": false,\n"
                         "      \"read\": false,"),
             std::string("\"bitsPerPixel\": 24,"),
             std::string("\"severity\": \"error\",\n          \"problem\": \"a 24-bit picture;"),
             std::string("\"menu\": \"the menu shows the message box 'Only 8 bit DIBs are supported', then 'Failed to "
                         "open file WH_Data\\\\main_01.bmp' and keeps the intro picture"),
             std::string("\"format\": \"IEEE float\",\n        \"formatTag\": 3,"),
             std::string("\"record\": 3,\n      \"name\": \"Beta\",\n      \"caption\": false,\n      \"startMode\": "
                         "\"after close\",\n      \"button\": \"Install\",\n      \"commandLine\": "
                         "\"WH_Data\\\\bin\\\\beta.sh x y\","),
             std::string(
                 "\"kind\": \"script\",\n        \"arguments\": [\n          \"x\",\n          \"y\"\n        ]"),
         })
        EXPECT_NE(json.find(text), std::string::npos) << "'" << text << "' is not in\n" << json;
    // One value: the text ends with the object's closing brace.
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
}

// Where each of `parts` stands in `text`, in order; npos for one missing or out of order.
std::vector<std::size_t> InOrder(const std::string& text, const std::vector<std::string>& parts)
{
    // Each search starts where the previous part ended, so a part that appears only before an
    // earlier one counts as missing. The loop stops at the first miss, leaving the result shorter
    // than parts.
    std::vector<std::size_t> at;
    std::size_t from = 0;
    for (const std::string& part : parts) {
        const std::size_t found = text.find(part, from);
        at.push_back(found);
        if (found == std::string::npos)
            break;
        from = found + part.size();
    }
    return at;
}

struct OrderCase {
    bool json;
    std::vector<std::string> parts;   // in the order the report gives them
    std::vector<std::string> entries; // how each entry is named in the report
    std::string last;                 // how the report ends
};

class ContentCheckOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ContentCheckOrder, EntriesAsCheckedThenTheListsCountsAndTheTotalsLast)
{
    const OrderCase& c = GetParam();
    fixtures::ScratchDir dir;
    ASSERT_TRUE(checks::WriteGoodFolder(dir.Path()));
    // The checker examines the current directory, as CheckIn also arranges, so the run moves into
    // the scratch folder for the test's span.
    fixtures::CurrentDirectory cwd(dir.Path());
    std::vector<std::string> pieces;
    // This form hands the report out piece by piece through the callback. Keeping the pieces
    // separate preserves the boundaries the per-entry check below needs.
    const int status = RunContentCheck(c.json, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
    EXPECT_EQ(status, 0);
    std::string text;
    for (const std::string& piece : pieces)
        text += piece;
    // At most one npos is present, the first miss, so the loop reports exactly the first part that
    // is missing or out of order.
    const std::vector<std::size_t> at = InOrder(text, c.parts);
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_NE(at[i], std::string::npos) << "'" << c.parts[i] << "' is missing or out of order in\n" << text;
    // Each entry goes out in a piece of its own, as soon as it is checked.
    for (const std::string& entry : c.entries) {
        // The first piece naming this entry must name no other entry, which shows that entries are
        // not gathered into a shared piece.
        const auto piece = std::find_if(pieces.begin(), pieces.end(),
                                        [&entry](const std::string& p) { return p.find(entry) != std::string::npos; });
        ASSERT_NE(piece, pieces.end()) << entry;
        for (const std::string& other : c.entries) {
            if (other != entry) {
                EXPECT_EQ(piece->find(other), std::string::npos) << *piece;
            }
        }
    }
    // Checked first because, if text were shorter, the substr position would wrap past the end and
    // throw.
    ASSERT_GE(text.size(), c.last.size());
    EXPECT_EQ(text.substr(text.size() - c.last.size()), c.last);
}

// In the text form, list.txt's paragraph comes after the entries; in JSON, "files" follows
// "entries" and holds list.txt's record counts. Both forms end with the totals.
INSTANTIATE_TEST_SUITE_P(
    Forms, ContentCheckOrder,
    ::testing::Values(
        OrderCase{false,
                  {"Content check of ", "WH_Data\\anim.bmp  (", "WH_Data\\music.wav  (", "Title  (list.txt",
                   "Entries  (list.txt)\n", "  1. Programs", "  2. Alpha", "  3. Beta", "WH_Data\\list.txt  (",
                   "found, read: 3 records, 3 entries, 1 caption, read in code page "},
                  {"1. Programs", "2. Alpha", "3. Beta"},
                  "\n\n0 errors, 0 warnings: the menu would run without an error.\n"},
        OrderCase{true,
                  {"\"folder\": ", "\"title\": {", "\"entries\": [", "\"name\": \"Programs\"", "\"name\": \"Alpha\"",
                   "\"name\": \"Beta\"", "\"files\": [", "\"name\": \"WH_Data\\\\anim.bmp\"",
                   "\"name\": \"WH_Data\\\\list.txt\"", "\"records\": 3,", "\"skippedRecords\": []"},
                  {"\"name\": \"Programs\"", "\"name\": \"Alpha\"", "\"name\": \"Beta\""},
                  "  \"status\": 0,\n  \"errors\": 0,\n  \"warnings\": 0\n}\n"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.json ? "Json" : "Text"; });

} // namespace
