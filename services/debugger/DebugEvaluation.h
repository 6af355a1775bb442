// DebugEvaluation: what the debugger does with the language's text: a text tokenised into one line,
// a line written back in the language's own layout, and a line evaluated as a value in a stopped
// method's call without disturbing it: the pending error and the current line are put back, and an
// error of the evaluation only makes the answer false.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

struct MethodCall;

// A new tokenised line of the text (Macintosh characters), null when it does not tokenise.
TbHandle TokeniseDebugText(const std::string& text, const MethodCall* frame);
// The line's text in the language's layout; empty for none.
std::string DebugLineText(TbHandle line, int16_t defaultTable);
// Evaluates the line in the call (none: the process's context); false on an error, the value then
// undefined. The caller disposes the value.
bool EvaluateDebugLine(TbHandle line, MethodCall* frame, LangValue& value);
// Whether the line only reads: no assignment, method, plug-in routine or control statement, and no
// command outside those that answer without changing anything. The code view's tips evaluate only these,
// so that resting the mouse on a name never runs code.
bool IsSafeFormula(TbHandle line);
// The value as the watch views show it (at most 255 characters), in the tools' value texts (flags
// of ValueToText); a text between the language's quotes.
std::string DebugValueText(const LangValue& value, uint16_t flags = 0);
// The shown text of a text value between the language's quotes, cut to 255 characters.
std::string QuotedValueText(const std::string& text);
// A text typed over a quoted value: the quotes it kept taken off.
std::string UnquotedValueText(const std::string& text);
// Whether values of the kind are texts, which the watches show quoted.
bool IsTextKind(uint8_t kind);
