// tDib::Load: by a platform path, a missing file, and the open dialog for an empty name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "image/tDib.h"
#include "tests/fixtures/current_directory.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/image/image_test_util.h"

using fixtures::BoxText;
using fixtures::DiagCapture;
using image_test::BlockOf;
using image_test::CoordinatePicture;

namespace {

TEST(DibLoad, FindsAContentPathWithBackslashesAndAnotherCase)
{
    fixtures::ScratchDir dir;
    std::filesystem::create_directory(dir / "WH_Data");
    ASSERT_TRUE(fixtures::WriteBmpFile(dir / "WH_Data/Main_01.BMP", CoordinatePicture(6, 3).Build()));
    fixtures::CurrentDirectory cwd(dir.Path());
    tDib image;
    DiagCapture diag;
    // The name has backslashes and a different case from the file written as Main_01.BMP, and it
    // is relative, so it must resolve inside the scratch directory made current above.
    ASSERT_TRUE(image.Load("WH_Data\\main_01.bmp"));
    EXPECT_EQ(image.GetLastLoad().step, tDibLoadStep::Loaded);
    // A successful load reports neither a trace nor a message box.
    EXPECT_TRUE(diag.Events().empty());
    EXPECT_EQ(image.GetWidth(), 6);
    EXPECT_EQ(image.GetPixelColor(5, 2), image_test::CoordinateColour(5, 2));
}

TEST(DibLoad, AMissingFileShowsTheOpenMessageWithItsName)
{
    fixtures::ScratchDir dir;
    fixtures::CurrentDirectory cwd(dir.Path());
    tDib image;
    // A byte copy of the whole block; a failed load must leave it identical and keep the default
    // 16 x 16 source rectangle.
    const std::vector<BYTE> before = BlockOf(image);
    DiagCapture diag;
    EXPECT_FALSE(image.Load("WH_Data\\intro.bmp"));
    EXPECT_EQ(diag.Events(), std::vector{BoxText("Failed to open file WH_Data\\intro.bmp\n")});
    EXPECT_EQ(image.GetLastLoad().step, tDibLoadStep::CannotOpen);
    EXPECT_EQ(BlockOf(image), before);
    EXPECT_EQ(image.GetSrcRect(), CRect(0, 0, 16, 16));
}

TEST(DibLoad, ANameWithPercentSignsIsShownAsItIs)
{
    tDib image;
    DiagCapture diag;
    // The percent signs must appear verbatim in the box, so the name must never be treated as a
    // format string.
    EXPECT_FALSE(image.Load("/nonexistent/%s%n%d.bmp"));
    EXPECT_EQ(diag.Events(), std::vector{BoxText("Failed to open file /nonexistent/%s%n%d.bmp\n")});
}

TEST(DibLoad, AnEmptyNameAsksTheDialogAndCancelShowsNothing)
{
    fixtures::ScratchDir noZenity;
    // PATH names an empty directory, so no dialog program can be found; both a null and an empty
    // name must then return FALSE with no message, as on a cancel.
    fixtures::ScopedEnv path("PATH", noZenity.Path());
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        tDib image;
        const std::vector<BYTE> before = BlockOf(image);
        DiagCapture diag;
        EXPECT_FALSE(image.Load(name));
        EXPECT_TRUE(diag.Events().empty());
        EXPECT_EQ(BlockOf(image), before);
    }
}

TEST(DibLoad, AnEmptyNameLoadsTheFileTheDialogChose)
{
    fixtures::ScratchDir dir;
    const std::string chosen = dir / "chosen.dib";
    ASSERT_TRUE(fixtures::WriteBmpFile(chosen, CoordinatePicture(4, 4).Build()));
    // A stand-in for zenity that answers with the file, as zenity prints the chosen path.
    {
        std::ofstream script(dir / "zenity");
        script << "#!/bin/sh\nprintf '%s\\n' '" << chosen << "'\n";
    }
    // The script must be executable for the PATH search to run it.
    chmod((dir / "zenity").c_str(), 0755);
    fixtures::ScopedEnv path("PATH", dir.Path());
    tDib image;
    ASSERT_TRUE(image.Load(""));
    EXPECT_EQ(image.GetWidth(), 4);
    // Pixel (3, 1) of the coordinate picture has index 10 * 3 + 1 = 31.
    EXPECT_EQ(image.GetPixelIndex(3, 1), 31);
}

} // namespace
