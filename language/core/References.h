// References: the references that commands and assignments take (a variable or one of its
// elements, a field or table, a method parameter), parsed from the tokens and followed through
// pointers, and the pointer values that the arrow builds. The parse leaves its findings in the
// process's reference registers (scope, element, second element, level, field register).
#pragma once

#include <cstdint>
#include <cstring>

#include "language/core/CommandCall.h"
#include "language/core/EvalCursor.h"
#include "language/core/LanguageTask.h"
#include "toolbox/values/LangValue.h"

// The registers as a parse starts: process scope, no element, level 0, no field. The field
// register is copied from a constant: cleared in place, the compiler makes a string store of it,
// which costs more than the rest of a compiled line.
inline constexpr FieldRegister kNoFieldRegister{};
[[gnu::always_inline]] inline void ResetReferenceRegisters(LanguageTask* task) {
  task->refScope = kScopeProcess;
  task->refElement = -1;
  task->refSecondElement = -1;
  task->refLevel = 0;
  std::memcpy(&task->fieldRegister, &kNoFieldRegister, sizeof kNoFieldRegister);
}
// A variable reference: the name (empty when none was found) and the call level of a local reached
// through a pointer; scope and elements in the registers. A field reached through a pointer fills
// the field register and leaves the name empty.
void ParseVariableReference(EvalCursor& cursor, unsigned char* name, int32_t* level);
void ParseFieldReference(EvalCursor& cursor, ValueReference& reference);
void ParseReference(EvalCursor& cursor, ValueReference& reference, int32_t* level);
// The pointer built from the reference after an arrow (which the caller has consumed).
void MakePointer(EvalCursor& cursor, LangValue& pointer);
// Reads the pointer record of a pointer value; false for an empty pointer.
bool ReadPointerRecord(const LangValue& pointer, PointerRecord& record);
// Evaluates the next operand in reference mode: the evaluation stops before an arrow or an
// assignment operator.
void EvaluateInReferenceMode(EvalCursor& cursor, LangValue& value);
