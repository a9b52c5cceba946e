// The program's name, given by the application object: the registry's variable and folder follow
// it, so a program of the toolkit keeps its own files under its own name.
#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/scoped_env.h"
#include "toolkit/system/program_name.h"
#include "toolkit/system/registry.h"

namespace {

// Gives the program another name for one test, then its own again.
class NamedProgram {
public:
    explicit NamedProgram(const char* name)
        : m_Old(toolkit::system::ProgramName())
    {
        toolkit::system::SetProgramName(name);
    }
    ~NamedProgram() { toolkit::system::SetProgramName(m_Old.c_str()); }

private:
    std::string m_Old;
};

struct NameCase {
    const char* name;
    const char* variable; // ProgramVariable("REGISTRY")
};

class ProgramName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProgramName, NamesTheRegistrysVariableAndFolder)
{
    const NameCase& c = GetParam();
    const NamedProgram named(c.name);
    EXPECT_EQ(toolkit::system::ProgramName(), c.name);
    EXPECT_EQ(toolkit::system::ProgramVariable("REGISTRY"), c.variable);

    fixtures::ScopedEnv state("XDG_STATE_HOME", "/state");
    {
        const fixtures::ScopedEnv explicitPath(c.variable, "/elsewhere/r.sqlite");
        EXPECT_EQ(toolkit::registry::DatabasePath(), "/elsewhere/r.sqlite");
    }
    const fixtures::ScopedEnv none(c.variable, nullptr);
    EXPECT_EQ(toolkit::registry::DatabasePath(), std::string("/state/") + c.name + "/registry.sqlite");
}

INSTANTIATE_TEST_SUITE_P(Names, ProgramName,
                         ::testing::Values(NameCase{"vestibule", "VESTIBULE_REGISTRY"},
                                           NameCase{"Other", "OTHER_REGISTRY"},
                                           NameCase{"my-menu.2", "MY_MENU_2_REGISTRY"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             std::string name = info.param.variable;
                             return name;
                         });

TEST(ProgramNameUnset, IsTheExecutablesName)
{
    const NamedProgram none("");
    EXPECT_EQ(toolkit::system::ProgramName(), "test_toolkit_system");
}

} // namespace
