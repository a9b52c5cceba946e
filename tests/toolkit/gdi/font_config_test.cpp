// The font configuration a portable folder carries: faces found in the folder beside its
// fonts.conf, the folder's faces ahead of the machine's and the machine's still there for the rest,
// and a configuration that cannot be read leaving fontconfig's current one in place.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <fontconfig/fontconfig.h>

#include "tests/fixtures/scratch_dir.h"
#include "toolkit/gdi/font_config.h"
#include "toolkit/gdi/font_engine.h"

namespace {

const std::filesystem::path kMachineFaces = "/usr/share/fonts/truetype/liberation2";

// The file the font engine opens for `face` (each test asks for a face no other test asks for:
// the engine keeps what it resolved once).
std::string FileFor(const char* face, int weight = FW_NORMAL)
{
    LOGFONT lf{};
    lf.lfHeight = -16;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    const auto instance = toolkit::gdi::FindFontInstance(lf);
    return instance ? instance->FilePath() : std::string();
}

void CopyFace(const char* name, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(kMachineFaces / name, folder / name);
}

void WriteText(const std::string& file, const std::string& text) { std::ofstream(file) << text; }

// Each test may make another configuration current; the machine's comes back afterwards, for the
// tests that run after it in the same process.
class FontConfiguration : public testing::Test {
protected:
    void SetUp() override
    {
        FcInit();
        m_Machine = FcConfigReference(nullptr);
    }
    void TearDown() override
    {
        FcConfigSetCurrent(m_Machine);
        FcConfigDestroy(m_Machine);
    }

private:
    FcConfig* m_Machine = nullptr;
};

} // namespace

TEST_F(FontConfiguration, FacesBesideTheConfigurationAreFoundThroughARelativeFolder)
{
    fixtures::ScratchDir folder;
    CopyFace("LiberationSans-Regular.ttf", folder / "faces");
    CopyFace("LiberationSans-Bold.ttf", folder / "faces");
    // Nothing of the machine's: the face can only come from the folder.
    // Faces relative to the configuration; the cache in the scratch folder, named in full (fontconfig
    // takes no relative prefix for a cache folder and would write it into the current directory).
    WriteText(folder / "fonts.conf", R"(<?xml version="1.0"?>
<fontconfig>
  <dir prefix="relative">faces</dir>
  <cachedir>)" + folder / "cache" +
                                         R"(</cachedir>
  <alias binding="same"><family>Vestibule Folder Face</family><prefer><family>Liberation Sans</family></prefer></alias>
</fontconfig>
)");
    ASSERT_TRUE(toolkit::gdi::UseFontConfiguration(folder / "fonts.conf"));
    EXPECT_EQ(FileFor("Vestibule Folder Face"), folder / "faces/LiberationSans-Regular.ttf");
    EXPECT_EQ(FileFor("Vestibule Folder Face", FW_BOLD), folder / "faces/LiberationSans-Bold.ttf");
}

TEST_F(FontConfiguration, ThePortableFoldersConfigurationPutsItsFacesFirstAndKeepsTheMachines)
{
    fixtures::ScratchDir folder;
    CopyFace("LiberationSans-Regular.ttf", folder / "fonts");
    std::filesystem::copy_file(VESTIBULE_SOURCE_DIR "/scripts/bundle/fonts.conf", folder / "fonts/fonts.conf");
    ASSERT_TRUE(toolkit::gdi::UseFontConfiguration(folder / "fonts/fonts.conf"));
    // The machine has the same face: the folder's copy is the one drawn.
    EXPECT_EQ(FileFor("Helvetica"), folder / "fonts/LiberationSans-Regular.ttf");
    // A face the folder does not carry comes from the machine's fonts.
    const std::string serif = FileFor("Liberation Serif");
    EXPECT_EQ(serif.rfind(folder.Path(), 0), std::string::npos) << serif;
    EXPECT_NE(serif.find("LiberationSerif-Regular"), std::string::npos) << serif;
}

TEST_F(FontConfiguration, AConfigurationThatCannotBeReadLeavesTheCurrentOne)
{
    fixtures::ScratchDir folder;
    WriteText(folder / "broken.conf", "<fontconfig><dir>unclosed</fontconfig");
    FcConfig* const before = FcConfigGetCurrent();
    for (const std::string& file : {folder / "broken.conf", folder / "missing.conf"}) {
        EXPECT_FALSE(toolkit::gdi::UseFontConfiguration(file)) << file;
        EXPECT_EQ(FcConfigGetCurrent(), before) << file;
    }
}
