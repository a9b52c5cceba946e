// Every benchmark program names itself as the menu's application object does, so the registry
// variable ($VESTIBULE_REGISTRY), the folders and the video module's place are the program's own,
// also in a benchmark that draws the menu without an application object.
#include "app/Vestibule.h"
#include "toolkit/system/program_name.h"

namespace {

const bool g_Named = (toolkit::system::SetProgramName(kProgramName), true);

} // namespace
