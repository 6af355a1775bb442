#include "toolbox/system/ProgramKind.h"

namespace {
bool gServer = false;
}

bool ProgramIsServer() { return gServer; }

void SetProgramIsServer(bool server) { gServer = server; }
