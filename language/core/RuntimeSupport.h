// RuntimeSupport: small routines the interpreter and its neighbours share: disposing a method's
// code and a chain of form-object records, file names given a new extension, the writability test
// of a file, the preferences resource file, the flush of the program's resource files, and the
// scroll of a rectangle with the look's colours.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Disposes the |count| line handles and the array, clears both and keeps the memory error; the
// debugger first forgets the breakpoints of the code. Without an array only the count is cleared.
void DisposeHandleArray(TbHandle* array, int16_t* count);
