// WriteReplacedFile: the new content replaces whatever had the name (a link is replaced itself,
// never written through), a failed write leaves the old content, and no temporary file stays.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/fixtures/scratch_dir.h"
#include "toolkit/base/replaced_file.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a name that cannot be opened reads as an empty string.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The writer puts `text` into the file and reports success when fputs does not fail; it never sets
// a reason, so any text in `error` comes from WriteReplacedFile itself.
bool Write(const std::string& path, const std::string& text, std::string& error)
{
    return toolkit::base::WriteReplacedFile(
        path, [&](std::FILE* file, std::string&) { return std::fputs(text.c_str(), file) >= 0; }, error);
}

// The names in the folder, to see that no temporary file stayed.
std::size_t Entries(const std::string& folder)
{
    // Counts every entry, folders included, which is why the folder tests count the folder itself.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(ReplacedFile, WhatHadTheNameIsReplacedNeverWrittenThrough)
{
    fixtures::ScratchDir dir;
    // The links in the cases point at this file; it must still read "precious" after every write,
    // which shows nothing was written through.
    std::ofstream(dir / "precious.txt") << "precious";
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;
    };
    // Each case plants something different at out.txt before the write; the dangling link points
    // at a name that must never come to exist, and the hard link shares precious.txt's content, so
    // writing in place would change precious.txt.
    const Case cases[] = {
        {"nothing", [](const std::string&) {}},
        {"a file", [](const std::string& at) { std::ofstream(at) << "old"; }},
        {"a link to a file", [&](const std::string& at) { fs::create_symlink(dir / "precious.txt", at); }},
        {"a dangling link", [&](const std::string& at) { fs::create_symlink(dir / "made-through-a-link", at); }},
        {"a second name of a file", [&](const std::string& at) { fs::create_hard_link(dir / "precious.txt", at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / "out.txt";
        c.plant(path);
        std::string error;
        EXPECT_TRUE(Write(path, "new", error)) << error;
        // symlink_status does not follow a link, so this fails if out.txt is still a link even
        // when its target holds "new".
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(Read(path), "new");
        EXPECT_EQ(Read(dir / "precious.txt"), "precious");
        EXPECT_FALSE(fs::exists(dir / "made-through-a-link"));
        // precious.txt and out.txt.
        EXPECT_EQ(Entries(dir.Path()), 2u) << "a temporary file stayed";
        // Frees the name for the next case; remove takes away a link itself, not its target.
        fs::remove(path);
    }
}

TEST(ReplacedFile, AFailedWriteLeavesTheOldContentAndNoTemporaryFile)
{
    fixtures::ScratchDir dir;
    const std::string path = dir / "out.txt";
    std::ofstream(path) << "old";
    std::string error;
    EXPECT_FALSE(toolkit::base::WriteReplacedFile(
        path,
        [](std::FILE* file, std::string& why) {
            // Part of the content goes in before the failure, so reading "old" afterwards shows
            // that partial content never reached the name.
            std::fputs("half", file);
            why = "the writer gave up";
            return false;
        },
        error));
    EXPECT_EQ(error, "the writer gave up");
    EXPECT_EQ(Read(path), "old");
    // Only out.txt: the temporary file holding "half" is gone.
    EXPECT_EQ(Entries(dir.Path()), 1u);

    // A folder under the name: the reason, the folder left alone.
    fs::create_directory(dir / "a-folder");
    EXPECT_FALSE(Write(dir / "a-folder", "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir / "a-folder"));
    // A folder that does not exist.
    EXPECT_FALSE(Write(dir / "no-such-folder/out.txt", "x", error));
    // The reason carries the system's text for a missing folder.
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    // out.txt and a-folder; neither failed write left anything.
    EXPECT_EQ(Entries(dir.Path()), 2u);
}

TEST(ReplacedFile, TheNewFileHasTheModeOfAnyNewFile)
{
    fixtures::ScratchDir dir;
    // 027 removes group write and everything for others, so a file created for 0666 comes out
    // 0640.
    const mode_t saved = ::umask(027);
    std::string error;
    const bool written = Write(dir / "out.txt", "x", error);
    ::umask(saved);
    // The assert comes only after the umask is restored, so a failure that returns early does not
    // leave 027 in force for later tests.
    ASSERT_TRUE(written) << error;
    struct stat st = {};
    ASSERT_EQ(::stat((dir / "out.txt").c_str(), &st), 0);
    // 0640 is 0666 less 027; a temporary file created 0600 and renamed into place would show 0600
    // here.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

} // namespace
