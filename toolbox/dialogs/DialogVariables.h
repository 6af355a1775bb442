// DialogVariables: the values of a dialog's variables read and written by name, each operation inside the
// dialog's variable scope. A set frees the old value and stores the new one, making a missing variable;
// on an array it changes only the selected element number. A set does not redraw: callers bracket changes
// with RetainDialog and ReleaseDialog. Names are zero-ended (length-prefixed where the type says so).
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/values/LangValue.h"

int32_t GetDialogVariableLong(DialogContext* context, const char* name);
void SetDialogVariableLong(DialogContext* context, const char* name, int32_t value);
double GetDialogVariableReal(DialogContext* context, const char* name);
void SetDialogVariableReal(DialogContext* context, const char* name, double value);
// Texts travel as length-prefixed strings of at most 255 characters.
void GetDialogVariableText(DialogContext* context, const char* name, unsigned char* text);
void SetDialogVariableText(DialogContext* context, const char* name, const unsigned char* text);
void GetDialogVariableText(DialogContext* context, const unsigned char* name, unsigned char* text);
void SetDialogVariableText(DialogContext* context, const unsigned char* name, const unsigned char* text);
// The same as strings; a text set is cut to 255 characters.
void SetDialogVariableString(DialogContext* context, const char* name, const std::string& text);
std::string DialogVariableString(DialogContext* context, const char* name);
// The variable owns the handle from then on.
void SetDialogVariablePicture(DialogContext* context, const char* name, TbHandle picture);
void SetDialogVariableDate(DialogContext* context, const char* name, const LangDatePayload& date);
LangDatePayload GetDialogVariableDate(DialogContext* context, const char* name);
void SetDialogVariableTime(DialogContext* context, const char* name, int32_t seconds);
int32_t GetDialogVariableTime(DialogContext* context, const char* name);
void SetDialogVariableLongText(DialogContext* context, const char* name, TbHandle text);
// A new handle of the characters, null when there are none.
TbHandle GetDialogVariableLongText(DialogContext* context, const char* name);
// A copy of the value record whose handles stay the variable's; a missing variable gives undefined.
bool GetDialogVariableValue(DialogContext* context, const char* name, LangValue* value);
bool GetDialogVariableValueByPascalName(DialogContext* context, const unsigned char* name, LangValue* value);
// The variable owns the value's handles from then on.
bool SetDialogVariableValue(DialogContext* context, const char* name, const LangValue& value, bool clearFirst);
void FlagDialogVariable(DialogContext* context, const char* name);
// The objects bound to the variable shown enabled or disabled at the next show of changes.
void EnableDialogObject(DialogContext* context, const char* name, bool enabled);
void EnableDialogObject(DialogContext* context, const unsigned char* name, bool enabled);
void SetDialogObjectEnterable(DialogContext* context, const unsigned char* name, bool enterable);

// Name conversions of the dialog interface.
void CopyCStringToPascal(const char* from, unsigned char* to);
// Answers the position after the source string.
const unsigned char* CopyPascalToCString(const unsigned char* from, char* to);
bool EqualPascalToCString(const unsigned char* pascal, const char* text);
bool MatchPascalName(const unsigned char* pascal, const char* text);

// Inside a dialog's scope: the variable's value read from, and stored into, the current table.
void ReadScopeVariable(const unsigned char* name, LangValue& value);
void StoreScopeVariable(const unsigned char* name, const LangValue& value);

// Runs the operation inside the dialog's scope with the name made length-prefixed.
template <typename Operation>
void InDialogScope(DialogContext* context, const char* name, Operation operation) {
  unsigned char pascal[256];
  CopyCStringToPascal(name, pascal);
  DialogScopeSave save;
  EnterDialogContext(context, save);
  operation(pascal);
  LeaveDialogContext(context, save);
}
