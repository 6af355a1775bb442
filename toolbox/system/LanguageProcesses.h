// LanguageProcesses: the creation of a language process, the only way processes are made: a
// record in the taskuser list (the first slot whose record ended and is not busy, else one slot
// more), then the process's fiber. The process binds its record when it starts, before its start
// routine runs, and ends it when the routine returns. A slot runs free (ended, not busy) ->
// filling (ended, busy) -> live (busy) -> ending (ended, busy) -> free.
#pragma once

#include <cstdint>

using LanguageProcessStart = void (*)();

constexpr int32_t kMaxProcessNameLength = 30;
constexpr int32_t kCreationMemoryProbe = 100000;  // bytes that must be free before a process is made

// The creation of a process, answering its slot, 0 when the record or the process cannot be made.
// A null start makes a record without a fiber, bound to the running process. The time slice's
// absolute value is the process's slice in ticks; a positive one has the creator wait until the
// new process has told that it started (LanguageProcessStarted) or has ended. A negative stack size
// counts as its absolute value and leaves the record's stack flag clear. The fiber option 0 has
// the new process start in the program's default resource file, 1 in the creator's current one.
// The creation mode is the record's first process type.
int16_t NewLanguageProcess(LanguageProcessStart start, int32_t timeSlice, int32_t stackSize,
                           const unsigned char* name, uint8_t fiberOption, int32_t creationMode);

// The short form most of the system uses: no wait, kind 0; answers the process number, 0 on failure.
int16_t NewLanguageProcess(LanguageProcessStart start, uint32_t timeSlice, uint32_t stackSize,
                           const unsigned char* name);

// Called by a new process's start routine: its creator may go on; or it could not start, and its
// creator's call answers 0.
void LanguageProcessStarted();
void LanguageProcessStartFailed();

// The stack size of a kind of process: the first 32-bit word of the 'QSTK' resource of that number,
// 524,288 bytes when the structure has none.
uint32_t GetProcessStackSize(int16_t number);
