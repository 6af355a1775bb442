// MethodEditorServices: the displayable text of a method line with a range selected, which the
// method editor above the language core builds for the runtime-error dialog, and the editor opened
// at a method's line. Without the editor a line has no text to show and no method opens at a line.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct MethodLineText {
  TbHandle text = nullptr;  // the caller releases it
  int32_t length = 0;
  int32_t selectionStart = 0;
  int32_t selectionEnd = 0;
};

struct MethodEditorServices {
  // False when the line has no text; position -1 selects the whole line.
  bool (*lineText)(TbHandle line, int16_t position, MethodLineText* out);
  // Opens the method (by its number: a project method, a form's or an object's method, a trigger, a
  // database method) in the method editor at the line (1-based), the message shown beside it; false
  // when no editor can open it.
  bool (*openMethodAtLine)(int16_t methodNumber, int32_t line, const unsigned char* message, bool warning);
  // Whether a method editor of this client shows the project method.
  bool (*isObjectOpenInEditor)(int16_t methodNumber);
};
template <>
const MethodEditorServices ServiceHook<MethodEditorServices>::kStandard;

// The method opened in the method editor at the line (1-based), whatever kind of code it is: what the
// debugger's and the runtime-error dialog's Edit and the break list's double click open. False when
// the user may not use the design environment, the database runs compiled or no editor can open it.
bool OpenMethodAtLine(int16_t methodNumber, int32_t line, const unsigned char* message = nullptr, bool warning = false);
