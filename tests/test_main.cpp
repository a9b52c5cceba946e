// The entry of every in-process test program: real windows on SDL's offscreen video driver and real
// audio on its dummy driver, whatever the developer's session has. Tests that need another audio
// driver (disk, to capture what is played) set it themselves before audio starts.
// Each test process works in a folder of its own, whichever folder it is started from, and removes
// it at its end: its current directory (where an Errors.log goes without TMP), TMP, TEMP and TMPDIR
// (scratch folders, the error log), XDG_CACHE_HOME (fontconfig's cache) and XDG_RUNTIME_DIR (the
// lock that marks a running copy: test processes running side by side must not see each other's
// windows as running copies) all lie inside it, so no test leaves anything in the tree. The error
// log's place is composed before main runs, so the program starts itself again in that folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "toolkit/system/program_name.h"

namespace {

constexpr const char* kFolderVariable = "VESTIBULE_TEST_FOLDER";
constexpr const char* kOwnerVariable = "VESTIBULE_TEST_FOLDER_OWNER"; // the process that removes it

// Makes `root/name` and points `variables` at it.
void OwnFolder(const std::filesystem::path& root, const char* name, std::initializer_list<const char*> variables)
{
    const std::filesystem::path folder = root / name;
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
    for (const char* variable : variables)
        setenv(variable, folder.c_str(), 1);
}

// Makes the folder, points the environment into it and starts the program again there; returns only
// when that cannot be done (the tests then run where they are).
void StartInOwnFolder(char** argv)
{
    std::string root = (std::filesystem::temp_directory_path() / "vestibule-test-XXXXXX").string();
    if (mkdtemp(root.data()) == nullptr)
        return;
    OwnFolder(root, "tmp", {"TMP", "TEMP", "TMPDIR"});
    OwnFolder(root, "cache", {"XDG_CACHE_HOME"});
    OwnFolder(root, "runtime", {"XDG_RUNTIME_DIR"});
    setenv(kFolderVariable, root.c_str(), 1);
    setenv(kOwnerVariable, std::to_string(getpid()).c_str(), 1); // exec keeps the process id
    if (chdir(root.c_str()) == 0)
        execv("/proc/self/exe", argv);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

} // namespace

int main(int argc, char** argv)
{
    // The program's name, as the menu's application object gives it: the registry's variable and
    // folder, the lock of a running copy and the video module's folder are the menu's own.
    toolkit::system::SetProgramName("vestibule");
    if (std::getenv(kFolderVariable) == nullptr)
        StartInOwnFolder(argv);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    unsetenv("DISPLAY");

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Only the process that made the folder removes it (not a death test's child, for one).
    const char* folder = std::getenv(kFolderVariable);
    const char* owner = std::getenv(kOwnerVariable);
    if (folder && owner && std::to_string(getpid()) == owner) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return result;
}
