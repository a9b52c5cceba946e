// The one application object of the program.
#include "app/Vestibule.h"

CVestibuleApp theApp;
