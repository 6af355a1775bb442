// EvalCursor: the state of one line being evaluated, shared by the evaluator, the statements, the
// command parameter parse and the method calls: the position of the next token, how the last
// expression ended, where the last token started (runtime errors point there), a work token, and
// the copies of the running call's context.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"
#include "language/core/MethodCode.h"
#include "language/core/TokenReader.h"

struct EvalCursor {
  int16_t position = 0;
  uint8_t endedBySeparator = 0;
  uint8_t endedByClose = 0;
  // Set by a command's parse before a value that is a variable alone: a text the variable holds
  // is lent (lentText set) instead of copied.
  uint8_t lendText = 0;
  uint8_t lentText = 0;
  int16_t tokenStart = 0;
  uint8_t workToken[kTokenCopySize];
  void* recordContext = nullptr;
  void* formData = nullptr;
  TbHandle line = nullptr;
  const uint8_t* tokens = nullptr;  // the line's token data, while the line is locked
  int16_t end = 0;                  // the token bytes the line holds
  int16_t defaultTable = 0;
  uint8_t formEvent = 0;
  void* entryContext = nullptr;
  int16_t paramCount = -1;
  TbHandle params = nullptr;
  MethodCall* call = nullptr;
};

inline bool IsControlKeyword(uint8_t kind) { return (kind >= 14 && kind <= 21) || (kind >= 29 && kind <= 32); }
// Reads the next token (a leading control keyword is passed over) and advances; sets tokenStart.
inline const uint8_t* NextToken(EvalCursor& cursor) {
  const uint8_t* t;
  do {
    cursor.tokenStart = cursor.position;
    t = ReadTokenFast(cursor.tokens, cursor.end, &cursor.position);
  } while (IsControlKeyword(t[0]));
  return t;
}
// The same without advancing.
inline const uint8_t* PeekToken(EvalCursor& cursor) {
  int16_t position = cursor.position;
  const uint8_t* t;
  do {
    t = ReadTokenFast(cursor.tokens, cursor.end, &position);
  } while (IsControlKeyword(t[0]));
  return t;
}
// Raises runtime error code at the cursor's line and token; nothing without a cursor.
void RaiseEvalError(EvalCursor* cursor, int16_t code);
// Where an error is reported when no cursor stands for the line: the line and the token's position.
struct ErrorSite {
  TbHandle line;
  int16_t position;
};
// Raises runtime error code at the site; nothing without a site.
void RaiseErrorAt(const ErrorSite* site, int16_t code);

// The length-prefixed name of a name token (kinds 9, 11, 22, 26, 35, 36), cut to 31 characters.
void TokenName(const uint8_t* token, unsigned char* name);
inline int16_t TokenWord(const uint8_t* token, int32_t offset) {
  return int16_t(uint16_t(token[offset]) | uint16_t(token[offset + 1]) << 8);
}
bool IsVariableToken(uint8_t kind);  // process, local or interprocess variable
uint8_t ScopeOfVariableToken(uint8_t kind);
