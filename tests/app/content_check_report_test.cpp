// The content checker's JSON: the writer's escaping and layout, and the report of a broken folder
// holding the same facts as the text report, in the keys scripts read.
#include <gtest/gtest.h>

#include <string>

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
    json.BeginObject().Member("name", "x").Member("count", 3).Member("ratio", 0.5).Member("ok", true);
    json.Key("none").Null();
    json.Key("list")
        .BeginArray()
        .Number(1LL)
        .String("two")
        .BeginObject()
        .EndObject()
        .BeginArray()
        .EndArray()
        .EndArray();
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
    ASSERT_TRUE(checks::WriteGoodFolder(dir.Path()));
    ASSERT_TRUE(fixtures::DamageContentFile(dir.Path(), "main_01.bmp", fixtures::Damage::Depth24));
    fixtures::WavFormat floats;
    floats.formatTag = 3;
    floats.bitsPerSample = 32;
    ASSERT_TRUE(
        fixtures::WriteFile(dir / "WH_Data/music.wav", fixtures::PcmWav(floats, fixtures::CountingSamples16(100))));
    const checks::Checked checked = checks::CheckIn(dir.Path());
    ASSERT_EQ(checked.status, 1) << checked.text;
    const std::string& json = checked.json;
    for (const std::string& text : {
             std::string("\"folder\": ") + tJsonWriter::Quote(std::filesystem::canonical(dir.Path()).string()),
             std::string("\"status\": 1,\n  \"errors\": 2,\n  \"warnings\": 0,"),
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

} // namespace
