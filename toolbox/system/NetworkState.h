// NetworkState: what the client connection's network components leave for the scheduler to read:
// the activity table they raise (cleared and read by the housekeeping), the depth of component
// calls (read by the patched event calls), the option word handed to their idle work, the number of
// open connections, the hook that replaces the web-connection work, and how long the request in
// flight has waited for its reply. The connection writes it.
#pragma once

#include <cstdint>

constexpr int kNetworkActivitySlots = 60;
extern uint32_t (&NetworkActivityTable)[kNetworkActivitySlots];  // by tick modulo 60
extern int16_t& NetworkCallDepth;
extern int32_t& NetworkOptionWord;
extern int32_t& NetworkOpenConnections;
using NetworkHookProc = void (*)();
extern NetworkHookProc& NetworkHook;  // replaces the web-connection work when installed
void NoteNetworkActivity();  // counts one unit in the slot of the current tick

extern int32_t& gRequestElapsedTicks;  // kept by the request sender
