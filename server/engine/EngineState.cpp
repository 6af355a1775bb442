/*
 * Holds the engine's single state object and binds the older global names to its members, so a
 * change through either is seen by both.
 */
#include "server/engine/EngineState.h"

#include "platform/state/ProgramState.h"

namespace {

// Constant-initialised, so that the references below are bound before any code runs.
constinit EngineState gState{};

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("server/engine", ResetEngineState);

}  // namespace

EngineState& CurrentEngineState() { return gState; }

// Only the calls part goes back; assigning in place keeps the references below valid.
void ResetEngineState() { gState.calls = EngineCallState{}; }

EngineState& gEngineState = gState;
EngineCallState& gEngineCalls = gState.calls;
int16_t& EngineBusyCount = gState.calls.EngineBusyCount;
int16_t& EngineLastError = gState.calls.EngineLastError;
int16_t& gLastEngineProcessNumber = gState.calls.lastEngineProcessNumber;
EngineProcess*& gLastEngineProcess = gState.calls.lastEngineProcess;
