// ClientSemaphores: a client's processes take and clear the semaphores they share with every other
// client on the server, whose serving process holds them (a local name, beginning with "$", stays
// in this program's list). A take waits on the server at most the ticks asked.
#pragma once

#include <cstdint>

// True when taken (or already held by the process); false when another holds it after the wait,
// or when the server could not be asked.
bool ClientTakeSemaphore(const unsigned char* name, uint32_t waitTicks);
void ClientClearSemaphore(const unsigned char* name);
