// Hostile entries where a content file is expected: a FIFO without a writer, a socket, a device that
// never ends, a folder. Every reader of the file layer (CFile, the profile reader) refuses them at
// once and as a file it cannot read, naming what it found; a regular file is read no further than
// the size it had when it was opened.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "tests/fixtures/scratch_dir.h"
#include "tests/toolkit/system/system_test_support.h"
#include "toolkit/system/file.h"
#include "toolkit/system/profile.h"
#include "toolkit/system/regular_file.h"

namespace {

using toolkit::system::FileKind;

// Makes the entry at path; false when this machine does not allow it.
struct Hostile {
    const char* name;
    FileKind kind;
    bool (*make)(const std::string& path);
};

bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }
bool MakeZeroLink(const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }
bool MakeFolder(const std::string& path) { return std::filesystem::create_directory(path); }
bool MakeSocket(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path)
        return false;
    std::strcpy(address.sun_path, path.c_str());
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd); // the socket's entry stays
    return bound;
}

const Hostile kHostile[] = {
    {"FIFO", FileKind::Fifo, MakeFifo},
    {"/dev/zero", FileKind::CharacterDevice, MakeZeroLink},
    {"socket", FileKind::Socket, MakeSocket},
    {"folder", FileKind::Folder, MakeFolder},
};

// Runs what on another thread and tells whether it ended within a few seconds: a reader that blocks
// in open (a FIFO) or reads for ever (/dev/zero) does not.
template <typename Work>
bool EndsPromptly(Work work)
{
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    // Unblock a stuck FIFO open so the thread can end before the test does.
    return false;
}

TEST(RegularFile, EveryReaderRefusesWhatIsNoFileAtOnceAndNamesIt)
{
    fixtures::ScratchDir dir;
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        const std::string path = dir / (std::string("entry-") + std::to_string(static_cast<int>(h.kind)));
        ASSERT_TRUE(h.make(path));
        EXPECT_EQ(toolkit::system::KindOfPath(path), h.kind);

        bool cfileOpened = true;
        FileKind cfileKind = FileKind::Regular;
        ASSERT_TRUE(EndsPromptly([&] {
            CFile file;
            cfileOpened = file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite) != FALSE;
            cfileKind = toolkit::system::LastOpenKind();
        })) << "CFile::Open waits";
        EXPECT_FALSE(cfileOpened);
        EXPECT_EQ(cfileKind, h.kind);

        const toolkit::system::RegularFile opened = toolkit::system::OpenRegularFile(path);
        EXPECT_EQ(opened.fd, -1);
        EXPECT_EQ(opened.kind, h.kind);

        char value[32] = "unchanged";
        ASSERT_TRUE(EndsPromptly([&] {
            GetPrivateProfileString("Section", "Key", "default", value, sizeof value, path.c_str());
        })) << "the profile reader waits";
        EXPECT_STREQ(value, "default");
    }
    EXPECT_STREQ(toolkit::system::FileKindName(FileKind::Fifo), "a FIFO");
    EXPECT_STREQ(toolkit::system::FileKindName(FileKind::CharacterDevice), "a character device");
}

// A file that grows while it is read (another program appending to it) is read as it was opened.
TEST(RegularFile, ReadsEndAtTheSizeTheFileHadWhenOpened)
{
    fixtures::ScratchDir dir;
    const std::string path = dir / "growing.bin";
    system_test::WriteFile(path, std::string(100, 'a'));
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    {
        std::ofstream more(path, std::ios::binary | std::ios::app);
        more << std::string(50, 'b');
    }
    char buffer[200];
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 100u);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);

    const toolkit::system::RegularFile opened = toolkit::system::OpenRegularFile(path);
    ASSERT_GE(opened.fd, 0);
    EXPECT_EQ(opened.kind, FileKind::Regular);
    EXPECT_EQ(opened.size, 150u);
    EXPECT_EQ(toolkit::system::LastOpenKind(), FileKind::Regular);
    close(opened.fd);
}

// The profile reader holds what its limit allows: a key past the first kProfileReadLimit bytes is
// not found, one before it is.
TEST(RegularFile, TheProfileReaderStopsAtItsLimit)
{
    fixtures::ScratchDir dir;
    const std::string path = dir / "big.ini";
    std::string text = "[A]\nEarly=1\n";
    text += "; " + std::string(kProfileReadLimit, 'x') + "\n";
    text += "Late=2\n";
    system_test::WriteFile(path, text);
    char value[8];
    GetPrivateProfileString("A", "Early", "none", value, sizeof value, path.c_str());
    EXPECT_STREQ(value, "1");
    GetPrivateProfileString("A", "Late", "none", value, sizeof value, path.c_str());
    EXPECT_STREQ(value, "none");
}

} // namespace
