// LowMemoryHandler: what the porting layer calls when a request cannot be met. It frees what the
// program can do without, cache by cache, and as a last resort spends the emergency reserve and
// tells the user, but only for requests that are not quiet.
#pragma once

#include <cstdint>

int32_t LowMemoryHandler(int32_t bytesWanted);
void InstallLowMemoryHandler();

// Alert 900, shown when the reserve has been spent. Until the dialogs can show it, the message
// goes to the standard error.
void ShowOutOfMemoryAlert();
