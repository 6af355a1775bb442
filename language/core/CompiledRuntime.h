// CompiledRuntime: the runtime of compiled code. The table of numbered services that native code
// calls back through (the routines of the runtime table and the services this platform's native
// code adds after them), and the gate through which a method call of the program enters a compiled
// method: its call record made as an interpreted call's, its parameter block fitted to what the
// method declares, its environment set, and the method abandoned when a service stops it.
#pragma once

#include <cstdint>

#include "platform/host/CompilerLibraryInterface.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

struct MethodCall;

// The services by slot (kRtServiceSlots of them); a slot this platform does not serve holds the
// routine that does nothing.
void* const* CompiledServiceTable();

// Runs the project method compiled when it has native code: true when it ran (its result in slot 0
// of params), false when it is to run interpreted. caller: the call whose record context, form,
// form data, event and table the method inherits, null for none.
bool RunCompiledMethodIfAny(MethodCall* caller, int16_t methodNumber, int16_t paramCount, TbHandle params);

// Routines of the runtime table that carry the language's own rules (tested on their own).
int32_t RtCompareReals(double a, double b, double epsilon);
int32_t RtCompareRealsReversed(double a, double b, double epsilon);
int32_t RtDivide(int32_t divisor, int32_t dividend);
int32_t RtModulo(int32_t divisor, int32_t dividend);
void RtRealOperation(int32_t operation, const double* left, const double* right, double* result);
void RtConvertNumber(int32_t code, const void* source, void* result);
void RtConcatTexts(const LangValue* right, const LangValue* left, LangValue* result);
double RoundReal(double x);
constexpr int32_t kMostTextLength = 32767;
