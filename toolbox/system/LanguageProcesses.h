// LanguageProcesses: the creation of a language process, the only way processes are made: a
// record in the taskuser list (the first one free, or a new entry), then the process's fiber.
// The process binds its record when it starts, before its start routine runs, and ends it when the
// routine returns.
#pragma once

#include <cstdint>

using LanguageProcessStart = void (*)();

// Answers the process number, 0 when the record or the process cannot be made.
int16_t NewLanguageProcess(LanguageProcessStart start, uint32_t timeSlice, uint32_t stackSize,
                           const unsigned char* name);

// The stack size of a kind of process: the first 32-bit word of the 'QSTK' resource of that number,
// 524,288 bytes when the structure has none.
uint32_t ProcessStackSize(int16_t number);
