// The program's own name, given by the application object (CWinApp's m_pszAppName): the toolkit
// names the program's files and folders after it (the registry's folder and variable, the lock of a
// running copy, the folder its modules are loaded from). Until one is given, the executable's name.
#pragma once

#include <string>

namespace toolkit::system {

void SetProgramName(const char* name);
std::string ProgramName();
// One of the program's environment variables: the name in capitals ('_' for what is neither a
// letter nor a digit), '_' and `what`: "REGISTRY" gives "NAME_REGISTRY".
std::string ProgramVariable(const char* what);

} // namespace toolkit::system
