// The video module is loaded only when a video control opens a file, from the first file of the
// search path that is a loadable module of this program, and unloaded when the last control using it
// has gone. Without a loadable module a video is simply unplayable: one report, one stop notice.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "tests/fixtures/diag_capture.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/text_file.h"
#include "tests/toolkit/video/video_test_support.h"
#include "toolkit/media/video_module.h"
#include "toolkit/system/diag.h"

namespace {

using namespace video_test;

const std::string kBuiltModule = VESTIBULE_BUILT_VIDEO_MODULE;

// Whether the built module is in this process now (RTLD_NOLOAD loads nothing).
bool ModuleIsLoaded()
{
    void* handle = ::dlopen(kBuiltModule.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle);
    return true;
}

// Searches only the given files while it lives.
class SearchPath {
public:
    explicit SearchPath(std::vector<std::string> files) { toolkit::media::SetVideoModuleSearchPath(std::move(files)); }
    ~SearchPath() { toolkit::media::SetVideoModuleSearchPath({}); }
    SearchPath(const SearchPath&) = delete;
    SearchPath& operator=(const SearchPath&) = delete;
};

// A shared library of this process that is no video module: the C library's file.
std::string SomeOtherLibrary()
{
    Dl_info info{};
    return ::dladdr(reinterpret_cast<void*>(&::abort), &info) && info.dli_fname ? info.dli_fname : "";
}

std::string SmallVideo()
{
    fixtures::VideoSpec spec;
    spec.codec = "msvideo1";
    spec.frames = fixtures::CyclingFrames(4);
    return fixtures::CachedVideo(spec);
}

TEST(VideoModule, TheUsualSearchPathStartsBesideTheExecutable)
{
    const std::vector<std::string> files = toolkit::media::VideoModuleSearchPath();
    ASSERT_GE(files.size(), 3u);
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(files[0], exe + "/lib/vestibule/video.so");
    EXPECT_EQ(files[1], std::filesystem::path(exe).parent_path().string() + "/lib/vestibule/video.so");
    EXPECT_TRUE(files.back().ends_with("/lib/vestibule/video.so")) << files.back();
}

TEST(VideoModule, FoundThroughThePathAndUnloadedWhenTheLastHolderLetsGo)
{
    fixtures::ScratchDir dir;
    const std::string notAModule = dir / "video.so";
    ASSERT_TRUE(fixtures::WriteTextFile(notAModule, "not a shared object"));
    // A missing file and a damaged one are passed over for the real module behind them.
    SearchPath path({dir / "missing/video.so", notAModule, kBuiltModule});
    ASSERT_FALSE(ModuleIsLoaded()) << "nothing loads the module before a video is opened";
    std::string error;
    auto first = toolkit::media::AcquireVideoModule(error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_TRUE(ModuleIsLoaded());
    auto second = toolkit::media::AcquireVideoModule(error);
    EXPECT_EQ(first.get(), second.get()) << "one module, shared";

    auto video = first->open(SmallVideo(), error);
    ASSERT_NE(video, nullptr) << error;
    EXPECT_EQ(video->Width(), fixtures::VideoSpec{}.width);
    EXPECT_EQ(video->Height(), fixtures::VideoSpec{}.height);
    EXPECT_EQ(first->open(dir / "none.avi", error), nullptr);
    EXPECT_FALSE(error.empty());

    video.reset();
    first.reset();
    EXPECT_TRUE(ModuleIsLoaded()) << "still held";
    second.reset();
    EXPECT_FALSE(ModuleIsLoaded()) << "the last holder let go: the module is unloaded";
}

TEST(VideoModule, NoLoadableModuleIsTold)
{
    fixtures::ScratchDir dir;
    const std::string notAModule = dir / "video.so";
    ASSERT_TRUE(fixtures::WriteTextFile(notAModule, "not a shared object"));
    struct Case {
        const char* what;
        std::vector<std::string> files;
        const char* says;
    };
    const Case cases[] = {
        {"no file", {dir / "a/video.so", dir / "b/video.so"}, "not found"},
        {"not a shared object", {notAModule}, "could not be loaded"},
        {"a library without the entry", {SomeOtherLibrary()}, "not a video module"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchPath path(c.files);
        std::string error;
        EXPECT_EQ(toolkit::media::AcquireVideoModule(error), nullptr);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(VideoModule, WithoutTheModuleAVideoIsUnplayableWithOneReportAndOneStop)
{
    fixtures::ScratchDir dir;
    SearchPath path({dir / "video.so"});
    fixtures::DiagCapture diag;
    auto* frame = new fixtures::NoticeFrame;
    fixtures::TestWindow window(800, 600, frame);
    HWND control = CreateControl(window, SmallVideo());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(SendMessage(control, MCIWNDM_GETDEVICEID), 0);
    EXPECT_EQ(static_cast<MCIERROR>(SendMessage(control, MCI_PLAY)), MCIERR_DEVICE_NOT_READY);
    char text[256] = {};
    SendMessage(control, MCIWNDM_GETERROR, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_NE(std::string(text).find("video module"), std::string::npos) << text;
    toolkit::window::PumpPendingMessages(); // the stop is posted: nothing plays
    EXPECT_EQ(frame->Count(MCI_MODE_STOP), 1);
    ASSERT_EQ(diag.Events().size(), 1u);
    EXPECT_NE(diag.Events()[0].text.find("Video error"), std::string::npos) << diag.Events()[0].text;
    EXPECT_FALSE(ModuleIsLoaded());
    DestroyWindow(control);
}

TEST(VideoModule, AControlHoldsTheModuleUntilItsWindowHasGone)
{
    SearchPath path({kBuiltModule});
    auto* frame = new fixtures::NoticeFrame;
    fixtures::TestWindow window(800, 600, frame);
    HWND control = CreateControl(window, SmallVideo());
    ASSERT_NE(control, nullptr);
    ASSERT_NE(SendMessage(control, MCIWNDM_GETDEVICEID), 0);
    EXPECT_TRUE(ModuleIsLoaded());
    EXPECT_EQ(SendMessage(control, MCI_PLAY), 0);
    WatchUntilStopped(window, *frame, {}, std::chrono::milliseconds(8000));
    EXPECT_EQ(frame->Count(MCI_MODE_STOP), 1);
    EXPECT_TRUE(ModuleIsLoaded()) << "the stopped control keeps its file open";
    EXPECT_TRUE(DestroyWindow(control));
    EXPECT_FALSE(ModuleIsLoaded()) << "the window has gone, and the module with it";
}

} // namespace

namespace {

// The probe opens a file as `open` does and decodes all of it: what the content checker reports.
TEST(VideoModule, AProbeTellsWhatTheFileIsWithoutPlayingIt)
{
    SearchPath path({kBuiltModule});
    std::string error;
    auto module = toolkit::media::AcquireVideoModule(error);
    ASSERT_NE(module, nullptr) << error;

    fixtures::VideoSpec spec;
    spec.codec = "cinepak";
    spec.width = 96;
    spec.height = 64;
    spec.fps = 8;
    spec.frames = fixtures::CyclingFrames(6);
    spec.soundRate = 11025;
    spec.soundChannels = 1;
    const std::string file = fixtures::CachedVideo(spec);
    ASSERT_FALSE(file.empty());
    toolkit::media::VideoFacts facts;
    ASSERT_TRUE(module->probe(file, facts, error)) << error;
    EXPECT_EQ(facts.codec, "cinepak");
    EXPECT_EQ(facts.width, 96);
    EXPECT_EQ(facts.height, 64);
    EXPECT_DOUBLE_EQ(facts.frameRate, 8.0);
    EXPECT_NEAR(facts.duration, 0.75, 0.13);
    EXPECT_TRUE(facts.pictureDecoded);
    EXPECT_EQ(facts.pictures, 6);
    EXPECT_EQ(facts.announcedPictures, 6);
    EXPECT_EQ(facts.damagedPackets, 0);
    EXPECT_TRUE(facts.readError.empty()) << facts.readError;
    EXPECT_EQ(facts.soundCodec, "pcm_s16le");
    EXPECT_TRUE(facts.soundPlays);
    EXPECT_EQ(facts.soundRate, 11025);
    EXPECT_EQ(facts.soundChannels, 1);

    // Not a video: false, with the reason.
    fixtures::ScratchDir dir;
    ASSERT_TRUE(fixtures::WriteTextFile(dir / "text.avi", "RIFF but not really"));
    toolkit::media::VideoFacts none;
    EXPECT_FALSE(module->probe(dir / "text.avi", none, error));
    EXPECT_NE(error.find("text.avi"), std::string::npos) << error;
    EXPECT_FALSE(none.pictureDecoded);
}

// The module holds a copy of the toolkit's code of its own; its trace lines still go through the
// program's debug output, where whatever watches the program's (the content checker, a test) sees
// them, instead of going straight to stderr.
TEST(VideoModule, TheModulesTraceLinesGoThroughTheProgramsDebugOutput)
{
    const fixtures::ScopedEnv noSound("SDL_AUDIODRIVER", "no-such-driver");
    SearchPath path({kBuiltModule});
    std::mutex mutex;
    std::vector<std::string> lines;
    toolkit::diag::SetDebugOutputSink([&](const std::string& text) {
        std::lock_guard lock(mutex);
        lines.push_back(text);
    });
    std::string error;
    auto module = toolkit::media::AcquireVideoModule(error);
    ASSERT_NE(module, nullptr) << error;
    fixtures::VideoSpec spec;
    spec.codec = "msvideo1";
    spec.frames = fixtures::CyclingFrames(4);
    spec.soundRate = 11025;
    spec.soundChannels = 1;
    auto opened = module->open(fixtures::CachedVideo(spec), error);
    ASSERT_NE(opened, nullptr) << error;
    std::atomic<bool> ended{false};
    auto playing = opened->Play([] {}, [&] { ended = true; });
    ASSERT_TRUE(playing->Start());
    const auto traced = [&] {
        std::lock_guard lock(mutex);
        for (const std::string& line : lines)
            if (line.rfind("Video: no sound", 0) == 0)
                return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!traced() && !ended && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    playing->Stop();
    toolkit::diag::SetDebugOutputSink(nullptr);
    EXPECT_TRUE(traced()) << "the module's 'no sound' line did not reach the program's debug output";
}

} // namespace
