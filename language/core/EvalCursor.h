// EvalCursor: the state of one line being evaluated, shared by the evaluator, the statements, the
// command parameter parse and the method calls: the position of the next token, how the last
// expression ended, where the last token started (runtime errors point there), a work token, and
// the copies of the running call's context.
#pragma once

#include <cstdint>

#include "language/core/LangValue.h"
#include "language/core/MethodCode.h"
#include "language/core/TokenReader.h"

struct EvalCursor {
  int16_t position = 0;
  uint8_t endedBySeparator = 0;
  uint8_t endedByClose = 0;
  int16_t tokenStart = 0;
  uint8_t workToken[kTokenCopySize] = {0};
  void* recordContext = nullptr;
  void* formData = nullptr;
  TbHandle line = nullptr;
  int16_t defaultTable = 0;
  uint8_t formEvent = 0;
  void* entryContext = nullptr;
  int16_t paramCount = -1;
  TbHandle params = nullptr;
  MethodCall* call = nullptr;
};

// Reads the next token (a leading control keyword is passed over) and advances; sets tokenStart.
const uint8_t* NextToken(EvalCursor& cursor);
// The same without advancing.
const uint8_t* PeekToken(EvalCursor& cursor);
// Raises runtime error code at the cursor's line and token; nothing without a cursor.
void RaiseEvalError(EvalCursor* cursor, int16_t code);

// The length-prefixed name of a name token (kinds 9, 11, 22, 26, 35, 36), cut to 31 characters.
void TokenName(const uint8_t* token, unsigned char* name);
inline int16_t TokenWord(const uint8_t* token, int32_t offset) {
  return int16_t(uint16_t(token[offset]) | uint16_t(token[offset + 1]) << 8);
}
bool IsVariableToken(uint8_t kind);  // process, local or interprocess variable
uint8_t ScopeOfVariableToken(uint8_t kind);
