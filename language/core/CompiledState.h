// CompiledState: what the client knows of the open database's compiled code, asked of the server
// that holds the structure (whether compiled code is there, whether the database starts compiled),
// the choice made at the opening between compiled and interpreted running, the switch between the
// two that a compile makes possible, and the end of a full compile.
#pragma once

#include <cstdint>

// The compiled state: 0 no compiled code, 1 compiled code alone, 2 compiled and interpreted code,
// 3 no answer (treated as no compiled code).
enum : int32_t {
  kNoCompiledCodeState = 0,
  kCompiledCodeAloneState = 1,
  kCompiledAndInterpretedState = 2,
  kUnknownCompiledState = 3,
};

// The server's answers: the state (3 when no answer comes) and whether the database starts
// compiled (1; 0 without an answer). Without a server the current structure file answers by the
// server's rules.
int32_t QueryCompiledState();
bool HasCompiledCode();
int32_t QueryStartChoice();
// The state of the current structure file by the server's rules.
int32_t CompiledStateOfStructure();

// Whether the database that opened is to run compiled; it also notes whether the user may switch
// between the two ways at the next opening (compiled and interpreted code, compiled at a known time).
bool ShouldRunCompiled();
void ClearPendingSwitch();
bool IsSwitchPending();
// The client's preferred start: 0 follows the server's choice, 2 compiled, any other interpreted.
void SetPreferredStartMode(int32_t mode);

// The end of a full compile: the structure file's changes written and the program's resource files
// flushed; a failure also removes the compiled code. Success makes the switch possible.
void FinishCompile(bool success);
