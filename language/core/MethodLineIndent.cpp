#include "language/core/MethodLineIndent.h"

#include "language/core/MethodCode.h"
#include "language/core/MethodRunner.h"
#include "language/core/TokenReader.h"

namespace {

// What a line's first token does to the level in force after it, and to its own.
struct LineRole {
  int16_t effect;
  int16_t offset;
};

LineRole RoleOf(uint8_t kind) {
  switch (kind) {
    case kTokenWhile: case kTokenIf: case kTokenFor: case kTokenRepeat: return {1, 0};
    case kTokenEndWhile: case kTokenEndIf: case kTokenEndFor: case kTokenUntil: return {-1, -1};
    case kTokenElse: case kTokenCaseBranch: return {0, -1};
    case kTokenCaseOf: return {2, 0};
    case kTokenEndCase: return {-2, -2};
    default: return {0, 0};
  }
}

// Only the line's first token is looked at, in place: nothing is copied or allocated.
LineRole RoleOfLine(TbHandle lines, int16_t line) {
  TbHandle code = CodeLineAt(lines, line);
  if (!code) return RoleOf(kTokenEndOfLine);
  const uint8_t* token = nullptr;
  int16_t position = 0;
  ReadNextTokenInPlace(code, &token, &position);
  return RoleOf(token[0]);
}

}  // namespace

int16_t GetMethodLineIndent(TbHandle lines, int16_t lineNumber, int16_t* runningLevel, bool restart) {
  int16_t level = 0, first = 1;
  if (runningLevel && !restart) {
    level = *runningLevel;
    first = lineNumber;
  }
  for (int16_t k = first; k < lineNumber; ++k) level = int16_t(level + RoleOfLine(lines, k).effect);
  const LineRole role = RoleOfLine(lines, lineNumber);
  if (runningLevel) *runningLevel = int16_t(level + role.effect);
  const int16_t own = int16_t(level + role.offset);
  return own < 0 ? int16_t(0) : own;
}
