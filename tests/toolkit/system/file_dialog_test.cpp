// CFileDialog: zenity when it is on $PATH (here a stand-in script that records its arguments and
// answers like zenity), cancelled without it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/toolkit/system/system_test_support.h"
#include "toolkit/system/diag.h"
#include "toolkit/system/file_dialog.h"

namespace {

// Pipe-separated pairs of a display name and a semicolon list of patterns, ended by an empty pair;
// each pattern comes out as a glob with a bracket pair per letter.
constexpr const char* kPictureFilter = "Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||";

// A "zenity" that writes each argument on a line of args.txt, prints `answer` and exits with `status`.
void WriteZenity(const fixtures::ScratchDir& dir, const std::string& answer, int status)
{
    // The script writes all its arguments to args.txt, prints answer only when it is not empty,
    // and exits with status; chmod makes it executable so the PATH lookup finds it.
    const std::string path = dir / "zenity";
    std::ofstream script(path);
    script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir / "args.txt") << "'\n";
    if (!answer.empty())
        script << "printf '%s\\n' '" << answer << "'\n";
    script << "exit " << status << "\n";
    script.close();
    chmod(path.c_str(), 0755);
}

TEST(CFileDialog, FilterBecomesZenityFiltersThatIgnoreCase)
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kPictureFilter, nullptr);
    const std::vector<std::string> expected{
        "--file-selection",
        "--title=Open",
        "--file-filter=Image files (*.DIB, *.BMP) | *.[dD][iI][bB] *.[bB][mM][pP]",
        "--file-filter=All files (*.*) | *",
    };
    // The arguments can be checked without running anything; the last test compares them with what
    // the script received.
    EXPECT_EQ(dialog.ZenityArguments(), expected);
}

TEST(CFileDialog, WithoutZenityEndsAsCancelled)
{
    fixtures::ScratchDir empty;
    fixtures::ScopedEnv path("PATH", empty.Path());
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kPictureFilter, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.GetPathName().IsEmpty());
}

TEST(CFileDialog, ReturnsTheFileZenityChose)
{
    fixtures::ScratchDir dir;
    const std::string chosen = dir / "Chosen Picture.bmp";
    // The answer must name an existing file, since the dialog asks for OFN_FILEMUSTEXIST; the last
    // test shows that a missing file ends as IDCANCEL.
    std::ofstream(chosen) << "x";
    WriteZenity(dir, chosen, 0);
    fixtures::ScopedEnv path("PATH", dir.Path());
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kPictureFilter, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.GetPathName()), chosen);
    EXPECT_EQ(std::string(dialog.GetFileName()), "Chosen Picture.bmp");
    // The extension comes back without its dot.
    EXPECT_EQ(std::string(dialog.GetFileExt()), "bmp");
    EXPECT_EQ(system_test::ReadLines(dir / "args.txt"), dialog.ZenityArguments());
}

TEST(CFileDialog, CancelOrAMissingFileEndsAsCancelled)
{
    fixtures::ScratchDir dir;
    fixtures::ScopedEnv path("PATH", dir.Path());
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kPictureFilter, nullptr);

    // The same dialog is reused, with the script rewritten before each DoModal; a nonzero exit
    // status counts as cancel.
    WriteZenity(dir, "", 1); // the user pressed Cancel
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    WriteZenity(dir, dir / "gone.bmp", 0);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // After the answer naming a missing file, the path stays empty, so the refused choice is not
    // kept.
    EXPECT_TRUE(dialog.GetPathName().IsEmpty());
}

} // namespace
