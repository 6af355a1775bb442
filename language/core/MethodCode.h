// MethodCode: the tokenised form of a method that the interpreter, the debugger, the editors and
// every command taking code share. A method is an array of line handles; a line is a 16-byte head
// (its breakpoint marker or its next line, the byte count of its tokens, the next line when a
// condition is true, its kind) and tokens of even size whose first byte is their kind. The code
// resource 'CCQ9' holds an 8-byte head, a signed line count (negative: the structured form, whose
// control statements the runner matches; positive: the linked form, whose lines name their
// successors) and the lines, each after its 16-bit length. MethodCall: one running call of a method.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct NumberParameters;

constexpr TbTypeCode kMethodCodeType = TbFourCC("CCQ9");

enum : uint8_t {
  kTokenOperator = 0,
  kTokenCommand = 1,
  kTokenConstant = 2,
  kTokenField = 3,
  kTokenOpen = 4,
  kTokenClose = 5,
  kTokenSeparator = 6,
  kTokenAssign = 7,
  kTokenEndOfLine = 8,
  kTokenProcessVariable = 9,
  kTokenInvalid = 10,
  kTokenMethod = 11,
  kTokenComputedName = 12,
  kTokenParameter = 13,
  kTokenWhile = 14,
  kTokenEndWhile = 15,
  kTokenIf = 16,
  kTokenElse = 17,
  kTokenEndIf = 18,
  kTokenCaseOf = 19,
  kTokenCaseBranch = 20,
  kTokenEndCase = 21,
  kTokenPluginRoutine = 22,
  kTokenComment = 23,
  kTokenOpenIndex = 24,
  kTokenCloseIndex = 25,
  kTokenLocalVariable = 26,
  kTokenUntokenised = 27,
  kTokenArrow = 28,
  kTokenFor = 29,
  kTokenEndFor = 30,
  kTokenRepeat = 31,
  kTokenUntil = 32,
  kTokenOpenChar = 33,
  kTokenCloseChar = 34,
  kTokenInterprocessVariable = 35,
  kTokenNamedConstant = 36,
};

// The value types of constants and their payload.
enum : uint8_t {
  kConstantString = 0,
  kConstantReal = 1,  // a 10-byte big-endian extended real in the code; a double once read
  kConstantDate = 4,
  kConstantLong = 9,
  kConstantTime = 11,
  kConstantLong8 = 25,
};

#pragma pack(push, 2)
struct CodeLineHeader {
  int16_t markerOrNext;  // structured form: breakpoint marker; linked form: next line
  int16_t tokenBytes;    // -1 marks a compiled line
  int16_t trueNext;      // linked form: the next line when a condition line is true
  uint8_t kind;          // linked form: 1 a condition line
  uint8_t reserved[9];
};
#pragma pack(pop)
static_assert(sizeof(CodeLineHeader) == 16);

constexpr int32_t kCodeLineHeaderSize = 16;
constexpr int16_t kCompiledLineMark = -1;
constexpr uint8_t kConditionLine = 1;
constexpr int32_t kMethodCodeHeadSize = 8;
constexpr int32_t kMethodCodeCountOffset = 8;
constexpr int32_t kMethodCodeLinesOffset = 10;

class MethodLines;

struct MethodCall {
  void* recordContext = nullptr;  // where field references resolve; inherited by called methods
  int16_t defaultTable = 0;
  void* formContext = nullptr;
  void* formData = nullptr;
  void* entryContext = nullptr;
  uint8_t formEvent = 0;
  uint8_t frameKind = 0;  // 5, 6, 7 and 23: the method of a form or of a printed form
  int16_t paramCount = -1;  // -1: no parameter block
  TbHandle params = nullptr;  // 260-byte LangValue slots: 0 the result, then the parameters
  TbHandle currentLine = nullptr;
  // For the debugger and the error messages: the method and the line being run.
  int16_t methodNumber = 0;
  int16_t lineNumber = 0;
  // The line the runner has locked for the evaluator, with its token data: the evaluator takes
  // them instead of locking and measuring the line again.
  TbHandle preparedLine = nullptr;
  const uint8_t* preparedTokens = nullptr;
  int16_t preparedEnd = 0;
  // The slots the parameter block holds, measured at the first read of a slot (-1 until then): the
  // block stays as it was made for the whole call.
  int32_t paramSlots = -1;
  // A call of numbers read by compiled lines runs without a block (params null) until a line needs
  // one: its parameters and $0 are here meanwhile (see CallParameterBlock).
  NumberParameters* numbers = nullptr;
  // The runner's table of the lines the call walks (the debugger edits a line in it); null for a
  // call run whole by compiled code.
  MethodLines* lines = nullptr;
};
// A call record made field by field as the initialisers above make it, for the calls' hot paths:
// the compiler clears a record made by its initialisers with a string instruction whose start-up
// costs more than the rest of a short call. The size check catches a field added without its line.
class FreshMethodCall {
 public:
  FreshMethodCall() {
    call.recordContext = nullptr;
    call.defaultTable = 0;
    call.formContext = nullptr;
    call.formData = nullptr;
    call.entryContext = nullptr;
    call.formEvent = 0;
    call.frameKind = 0;
    call.paramCount = -1;
    call.params = nullptr;
    call.currentLine = nullptr;
    call.methodNumber = 0;
    call.lineNumber = 0;
    call.preparedLine = nullptr;
    call.preparedTokens = nullptr;
    call.preparedEnd = 0;
    call.paramSlots = -1;
    call.numbers = nullptr;
    call.lines = nullptr;
  }
  MethodCall& Call() { return call; }

 private:
  union {
    MethodCall call;
  };
};
static_assert(sizeof(MethodCall) == 112, "a field of MethodCall added: set it in FreshMethodCall too");

// The head of a line, bounded: a line too short to hold one reads as an empty line.
CodeLineHeader LineHeader(TbHandle line);
// The number of token bytes the line really holds (its count cut to the handle).
int16_t LineTokenBytes(TbHandle line);
// A line of a method's code (1-based), null outside.
TbHandle CodeLineAt(TbHandle code, int16_t line);
