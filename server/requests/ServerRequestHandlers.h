// ServerRequestHandlers: the handlers of the request codes the server serves, set in the
// dispatcher's table at start-up. Each reads its fields bounded by the request's length, checks the
// table and the user's rights itself (whatever the client checked) and answers through ServerReply.
#pragma once

#include <cstdint>

void InstallServerRequestHandlers();

// Each group's handlers (RecordRequests, SelectionRequests, SessionRequests).
void InstallRecordRequestHandlers();
void InstallSelectionRequestHandlers();
void InstallSessionRequestHandlers();

// The checks every handler makes: a table of the structure, and the engine's pending error
// cleared before it works.
bool IsServedTable(int16_t table);
void BeginEngineWork();
