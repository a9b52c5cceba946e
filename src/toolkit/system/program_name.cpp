// The program's own name, kept for the whole process.
#include "toolkit/system/program_name.h"

#include <errno.h>

#include <mutex>

namespace toolkit::system {

namespace {

struct Name {
    std::mutex mutex;
    std::string text;
};

// Made on first use: the application object gives the name while static objects are made.
Name& TheName()
{
    static Name name;
    return name;
}

} // namespace

void SetProgramName(const char* name)
{
    Name& n = TheName();
    std::lock_guard lock(n.mutex);
    n.text = name != nullptr ? name : "";
}

std::string ProgramName()
{
    Name& n = TheName();
    std::lock_guard lock(n.mutex);
    return n.text.empty() ? std::string(program_invocation_short_name) : n.text;
}

std::string ProgramVariable(const char* what)
{
    std::string variable = ProgramName();
    for (char& c : variable) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            c = '_';
    }
    return variable + "_" + what;
}

} // namespace toolkit::system
