// LanguageSemaphores: the language's set and clear of a named semaphore. A name that begins with
// "$" belongs to this program's own list; any other name, on a client, to the server's, reached by
// requests 14 (set) and 15 (clear). On the server every name is in its own list.
#pragma once

#include <cstdint>

// True when another process holds the semaphore (the caller did not get it, after waiting up to
// waitTicks); false when the caller holds it now or held it already.
bool TestAndSetSemaphore(const unsigned char* name, int32_t waitTicks);
// Releases the semaphore when the calling process holds it.
void ClearSemaphore(const unsigned char* name);
