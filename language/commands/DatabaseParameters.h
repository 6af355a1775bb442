// DatabaseParameters: the numbered database parameters of both programs, read and set through one
// routine. A parameter is a 32-bit value named by a selector (1 to 34) and, for some, a table. The
// server keeps those stored as settings of the structure (the web settings, the most web
// processes, the largest request, the web logs) and of its own settings file (the time-out); a
// client keeps its own time-out and the clients' web settings and asks the server for every other
// one (request 172: the 12-byte block set flag, 0, table, selector, value; the reply the value).
// Selectors outside 1 to 34, and those whose subsystem is not in the program (the data engine's
// table settings, the scheduler's time-sharing, the web server's running values, the request log,
// the debug log, the component options), set the error flag and answer 0.
#pragma once

#include <cstdint>

// With set clear the parameter's value; with it set the parameter takes the value and the answer is
// the value it had (the new one for the selectors that say so). `error` is set to 1 when the
// parameter cannot be had (on a client also when the server refused or cannot be reached).
int32_t DoDatabaseParameter(int16_t table, int32_t selector, bool set, int32_t value, int16_t* error, bool server);
// The server's own table, which also answers request 172.
int32_t DoServerDatabaseParameter(int16_t table, int32_t selector, bool set, int32_t value, int16_t* error);
