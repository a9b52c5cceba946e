// AfxMessageBox without the window system's box (no display, a checking tool): the text goes to
// stderr with one line break, and the answer is the style's default button, as if Enter was
// pressed; a style the platform does not know shows nothing and answers 0.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/system/diag.h"

namespace {

TEST(MessageBoxFallback, TheTextGoesToStderrAndTheDefaultButtonAnswers)
{
    struct Case {
        const char* text;
        UINT type;
        int answer;
        const char* printed;
    };
    const Case cases[] = {
        {"Failed to open file a.bmp\n", MB_OK, IDOK, "Failed to open file a.bmp\n"},
        {"Only 8 bit DIBs are supported", MB_OK | MB_ICONEXCLAMATION, IDOK, "Only 8 bit DIBs are supported\n"},
        {"Go on?", MB_YESNO, IDYES, "Go on?\n"},
        {"Go on?", MB_YESNO | MB_DEFBUTTON2, IDNO, "Go on?\n"},
        {"Retry?", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE, "Retry?\n"},
        {"Beyond the set", MB_OKCANCEL | MB_DEFBUTTON3, IDOK, "Beyond the set\n"},
        {"Unknown", 0x0000000E, 0, ""},
    };
    toolkit::diag::SetMessageBoxPresenter(nullptr);
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const int answer = AfxMessageBox(c.text, c.type);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed) << c.text;
        EXPECT_EQ(answer, c.answer) << c.text;
    }
}

int g_Asked = 0;
int NobodyToSee(const char*, const char*, UINT)
{
    ++g_Asked;
    return 0;
}
int AnswersNo(const char*, const char*, UINT) { return IDNO; }

TEST(MessageBoxFallback, ThePresenterAnswersAndStderrTakesWhatItCouldNotShow)
{
    toolkit::diag::SetMessageBoxPresenter(&AnswersNo);
    testing::internal::CaptureStderr();
    EXPECT_EQ(AfxMessageBox("Go on?", MB_YESNO), IDNO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    toolkit::diag::SetMessageBoxPresenter(&NobodyToSee);
    testing::internal::CaptureStderr();
    EXPECT_EQ(AfxMessageBox("Go on?", MB_YESNO), IDYES);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Go on?\n");
    EXPECT_EQ(g_Asked, 1);
    toolkit::diag::SetMessageBoxPresenter(nullptr);
}

} // namespace
