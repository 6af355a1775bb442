// CommandCaller: the call of a built-in command from a method line. The command's entry in the
// syntax resource 'SYNT' says which parameters it takes; the caller parses them from the tokens
// that follow (evaluating values, taking references, operators and unevaluated code), puts each
// in a parameter block of its own, hands the list to the dispatcher and disposes the blocks after.
#pragma once

#include <cstdint>

#include "language/core/EvalCursor.h"
#include "toolbox/values/LangValue.h"

// The command number is taken from CurrentCommandNumber, which the caller sets.
void CallCommand(LangValue* result, MethodCall* caller, EvalCursor* cursor);

// The values of a command's arguments for a caller that reads them itself (a decoded line): handed
// over one at a time, when the parse asks for the next, so they are evaluated in the order and
// number the parse of the tokens would evaluate them.
struct SyntaxEntryHead;

// What a caller of the same command and argument count learnt of its syntax: its entry, in the
// bytes of the syntax resource it was found in (null until asked), and whether the values go one to
// a node down a chain of value nodes and the list may end after the last.
struct StraightSyntaxNote {
  SyntaxEntryHead* entry = nullptr;
  const char* syntax = nullptr;
  bool straight = false;
};

struct CommandArguments {
  // The next argument's value; lent when it is a variable's text lent to a command that only reads
  // its texts. Sets position to where the argument's terminator starts.
  void (*next)(CommandArguments& arguments, LangValue& value, bool* lent);
  int16_t count = 0;     // the arguments between the parentheses
  int16_t supplied = 0;  // handed over so far
  TbHandle line = nullptr;
  int16_t position = 0;  // where the parse's errors point: the last terminator read
  StraightSyntaxNote* note = nullptr;  // kept by the caller between its calls, when it has one
};
// The command of the number (negated to skip the yield after it) called with the arguments, as
// CallCommand calls it for the same tokens. The parse may stop before the last argument: the
// caller then reads on from the tokens after the last one supplied.
void CallCommandWithArguments(LangValue* result, MethodCall* caller, int16_t command, CommandArguments& arguments);
// The command's syntax takes values alone (no references, operators or code), so that its
// arguments may be read before the call.
bool CommandTakesValuesOnly(int16_t command);
// A value given for a syntax node of the kind: converted as the parse converts it; false when it
// does not fit.
bool FitValueToSyntaxKind(LangValue& value, uint8_t kind);
