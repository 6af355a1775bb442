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
void InstallSearchRequestHandlers();
void InstallSetRequestHandlers();
void InstallTransactionRequestHandlers();
void InstallSemaphoreRequestHandlers();
void InstallProcedureRequestHandlers();
void InstallRegistrationRequestHandlers();
void InstallArrayRequestHandlers();
void InstallTableRequestHandlers();
void InstallResourceRequestHandlers();
void InstallPluginRequestHandlers();
void InstallLockRequestHandlers();
void InstallRelatedSelectionRequestHandlers();
void InstallDataFileStateRequestHandlers();
void InstallListRowRequestHandlers();
void InstallSubrecordRequestHandlers();
void InstallSetListRequestHandlers();
void InstallProcessStateRequestHandlers();
void InstallIndexRequestHandlers();
void InstallServerFileRequestHandlers();
void InstallJournalRequestHandlers();
void InstallDatabaseParameterRequestHandlers();
void InstallCompiledStateRequestHandlers();

// The checks every handler makes: a table of the structure, and the engine's pending error
// cleared before it works.
bool IsServedTable(int16_t table);
void BeginEngineWork();

class RequestData;
// A table read first (16-bit) or after the other fields, checked: a short request, a table outside
// the structure or one the user may not reach is answered here and gives false; otherwise the
// engine's work begins.
bool TakeServedTable(RequestData& in, int16_t* table);
bool CheckServedTable(const RequestData& in, int16_t table);
// Whether the process's session user may change the structure (design access).
bool SessionMayChangeStructure();
// A name of a set or named selection: 81 bytes, length-prefixed, at most 80 characters; false (the
// request answered) when it is short or longer.
bool TakeSelectionName(RequestData& in, unsigned char name[81]);
