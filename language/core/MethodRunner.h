// MethodRunner: one call of a method (project, form or object method, database method or trigger)
// over its tokenised lines. The call gets a MethodCall and a fresh table of locals; the runner
// yields at the start of every line, handles the control statements itself (If, Else, Case of and
// its branches, While, Repeat, For and their ends) and hands every other line to the evaluator. A
// pending runtime error stops the call after the line, unless an error method is armed: it runs,
// reads the code in ERROR, and the call goes on with its next line.
#pragma once

#include <cstdint>

#include "language/core/MethodCode.h"

class MethodLines;
struct LentCode;

constexpr int32_t kMethodStackNeed = 32000;
constexpr int32_t kProjectMethodStackNeed = 12000;
constexpr int32_t kErrorMethodStackReserve = 4000;
constexpr double kForTolerance = 0.000001;

// lent: the lines of the code as the method code cache lent them, when the caller holds them (null
// for code of the call's own); with them, params is a block NewParameterBlock made for paramCount
// values, so its slots are known without measuring it.
void RunMethodCode(TbHandle code, int16_t lineCount, void* recordContext, void* formData, int16_t defaultTable,
                   uint8_t formEvent, void* callerContext, int16_t paramCount, TbHandle params, int16_t methodNumber,
                   MethodLines* lent = nullptr);
void RunMethodInContext(int16_t defaultTable, void* formContext, int16_t methodNumber, TbHandle code,
                        int16_t lineCount, void* recordContext, void* formData, uint8_t formEvent,
                        int16_t paramCount, TbHandle params, MethodLines* lent = nullptr);
// lent: the lines of the code as the method code cache lent them, when the caller holds them.
// RunMethodCode for code the method code cache lent, called from a method outside any form (caller
// null: from no method): the callee runs in the caller's record context, form data, table and event,
// with params a block NewParameterBlock made for paramCount values.
void RunLentMethodCode(MethodCall* caller, const LentCode& code, int16_t paramCount, TbHandle params);
// The same with numbers read by compiled lines, the block made only when a line of the callee needs
// it (first, when the callee runs by the general steps; not run when memory is short for it).
// late: the call left the callee's entry in the debugger's chain out (DebuggerMayEnterLate).
struct NumberParameters;
void RunLentMethodCodeOfNumbers(MethodCall* caller, const LentCode& code, NumberParameters& numbers,
                                bool late = false);
void RunObjectMethod(TbHandle code, int16_t lineCount, void* formContext, uint8_t formEvent, int16_t paramCount,
                     TbHandle params, int16_t methodNumber, MethodLines* lent = nullptr);
void RunProjectMethodCode(TbHandle code, int16_t lineCount, int16_t paramCount, TbHandle params,
                          int16_t methodNumber);
// lent: the lines of the code as the method code cache lent them, when the caller holds them; null
// for code of the call's own (its lines are read for this call alone).
void RunMethodLines(MethodCall* call, int16_t methodNumber, TbHandle code, int16_t lineCount,
                    MethodLines* lent = nullptr);
// Loads the project method's code, runs it with the parameters (-1: none) and releases the code;
// the parameters stay the caller's. False when the code could not be loaded.
bool RunProjectMethod(int16_t methodNumber, int16_t paramCount, TbHandle params);
// A block of parameter values (slot 0 and the count after it) disposed with its values.
void DisposeParameterBlock(TbHandle params, int16_t count);
// Runs the project method of that name without parameters (the error method); false when no such
// method exists. started tells whether it ran.
bool RunMethodByName(const unsigned char* name, bool* started);
// After a line: an abort asked by another process becomes -1000; a trace request interrupts for
// the debugger (2001).
void CheckInterrupt(MethodCall* call);
uint8_t FirstTokenKind(TbHandle line);
// Installs the error method (command 155): armed when the name is not empty.
void InstallErrorMethod(const unsigned char* name);
