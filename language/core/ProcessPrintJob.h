// ProcessPrintJob: the print job of a process that is ending. The printer is shared between the
// processes through the engine's holder; a process that still holds it gives it back.
#pragma once

#include <cstdint>

// The running process's number when it held the printer (and now no longer does), else 0.
int16_t EndProcessPrintJob();
