// ExternalWindowCommand: OPEN EXTERNAL WINDOW, a window showing a plug-in's area, answered by the
// window's id; and the close of such a window by that id for CLOSE PROCESS WINDOW.
#pragma once

#include "language/commands/AreaWindowServices.h"

void RegisterExternalWindowCommand();
AreaWindowServices ExternalAreaWindowServices();
