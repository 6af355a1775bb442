// CommandSupport: the routines every command implementation shares: its runtime errors, the
// readers of its value parameters, the setters of its result, and the read-modify-write of the
// variables and arrays a caller passes by reference (through the process's two scratch values,
// FetchedValue and NewValue, so that a stored value keeps the kind the variable has: a long stays
// a long, a fixed string keeps its capacity). Parameters are numbered from 1. Methods always run
// interpreted here, so the compiled-mode branches of these routines never apply.
#pragma once

#include <cstdint>
#include <vector>

#include "language/core/CommandCall.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

// Year, month, day, hour, minute, second (the day of the week is not used here).
struct DateTimeRec {
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  int16_t hour = 0;
  int16_t minute = 0;
  int16_t second = 0;
  int16_t dayOfWeek = 0;
};

// Runtime errors these routines raise.
enum : int16_t {
  kErrorVariableExpected = 30,
  kErrorCompiledArray = 61,
  kErrorDialogInDrawing = 79,
};
constexpr int16_t kMessageArrayMemory = 62;
constexpr uint8_t kOperatorStar = 3;

// Raises the runtime error at the running call's line (nothing when no call runs); answers the
// pending error.
int16_t RaiseCommandError(int16_t code, CommandCall& call);
bool CheckDialogAllowed(CommandCall& call);
// A sign parameter: tag 0, second byte non-zero, the operator code in the third byte.
bool IsSignParameter(const CommandCall& call, int16_t n);
uint8_t SignOperator(const CommandCall& call, int16_t n);
bool IsStarParameter(const CommandCall& call, int16_t n);
// A reference parameter of kind 3 naming a table (table number not 0).
bool IsTableParameter(const CommandCall& call, int16_t n);

// Value parameters.
void GetParamText(const CommandCall& call, int16_t n, unsigned char* out);
bool GetOptionalParamText(const CommandCall& call, int16_t n, unsigned char* out);
TbHandle GetParamTextHandle(const CommandCall& call, int16_t n);
inline int32_t GetParamLong(const CommandCall& call, int16_t n);
inline bool GetOptionalParamLong(const CommandCall& call, int16_t n, int32_t* out);
void GetParamTime(const CommandCall& call, int16_t n, DateTimeRec* out);
bool GetOptionalParamTime(const CommandCall& call, int16_t n, DateTimeRec* out);
bool GetOptionalParamDate(const CommandCall& call, int16_t n, DateTimeRec* out);
// The value of parameter n, null beyond the count or for a reference.
inline const LangValue* ParamValueAt(const CommandCall& call, int16_t n) {
  if (n < 1 || n > call.paramCount || !call.params[n - 1] || call.params[n - 1][1] != 0) return nullptr;
  return ParamValue(call, int16_t(n - 1));
}
// A value as a long integer: rounded, limited to the long range, 0 for a kind that is no number.
int32_t LongOfOtherParam(const LangValue& v);
// The kinds most long parameters come as are read in place: a long integer, and a real that is a
// whole number in the long range, as the decimal constants of methods are (its own rounding).
inline int32_t LongOfParam(const LangValue& v) {
  if (v.tag == kLangLong || v.tag == kLangTime) return v.longValue;
  if (v.tag == kLangReal && v.real > -2147483649.0 && v.real < 2147483648.0 && double(int32_t(v.real)) == v.real)
    return int32_t(v.real);
  return LongOfOtherParam(v);
}
inline int32_t GetParamLong(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  return v ? LongOfParam(*v) : 0;
}
inline bool GetOptionalParamLong(const CommandCall& call, int16_t n, int32_t* out) {
  const LangValue* v = ParamValueAt(call, n);
  if (!v) return false;
  *out = LongOfParam(*v);
  return true;
}

// The result slot.
void SetResultLong(CommandCall& call, int32_t value);
void SetResultReal(CommandCall& call, double value);
void SetResultBoolean(CommandCall& call, bool value);
void SetResultText(CommandCall& call, const unsigned char* text);
void SetResultTextHandle(CommandCall& call, TbHandle text);

// Variables passed by reference.
ValueReference* FetchVariableParameter(CommandCall& call, int16_t n);
void StoreVariableParameter(const ValueReference* block);
void SetVariableParamLong(CommandCall& call, int16_t n, int32_t value);
void SetVariableParamReal(CommandCall& call, int16_t n, double value);
void SetVariableParamBoolean(CommandCall& call, int16_t n, bool value);
void SetVariableParamTime(CommandCall& call, int16_t n, const DateTimeRec& time);
void SetVariableParamDate(CommandCall& call, int16_t n, const DateTimeRec& date);
void SetVariableParamText(CommandCall& call, int16_t n, const unsigned char* text);
void SetVariableParamTextHandle(CommandCall& call, int16_t n, TbHandle text);
void SetVariableParamBytes(CommandCall& call, int16_t n, const void* bytes, int32_t length);
bool GetVariableParamLong(CommandCall& call, int16_t n, int32_t* out);
// Whether the variable parameter holds a number or nothing yet.
// The value kind of the variable of parameter n; -1 when it is no variable.
int16_t VariableParameterTag(CommandCall& call, int16_t n);
bool IsNumericVariableParameter(CommandCall& call, int16_t n);
void StoreValueInParameterVariable(CommandCall& call, int16_t n, LangValue& value);
void StoreParameterVariable(const ValueReference& block, LangValue& value);
void ClearTextArrayParameter(const ValueReference& block, LangValue& work);
void ClearNumericArrayParameter(const ValueReference& block, LangValue& work);

// Arrays passed by reference: fetched into NewValue, changed there, stored back.
int32_t FetchTextArrayParameter(CommandCall& call, int16_t n);
void GetFetchedTextArrayElement(int32_t i, unsigned char* out);
void PrepareTextArrayParameter(CommandCall& call, int16_t n, int32_t count);
void AppendFetchedTextArrayElement(const unsigned char* text);
void SetFetchedTextArrayElement(int32_t i, const unsigned char* text);
void StoreTextArrayParameter(CommandCall& call, int16_t n);
int32_t FetchNumericArrayParameter(CommandCall& call, int16_t n, LangValue* work);
bool PrepareNumericArrayParameter(CommandCall& call, int16_t n, int32_t count, LangValue& work);
int32_t GetNumericArrayElement(const LangValue& array, int32_t i);
void SetNumericArrayElement(LangValue& array, int32_t i, int32_t value);
// Stores a numeric array prepared in work into parameter n.
void StoreNumericArrayParameter(CommandCall& call, int16_t n, LangValue& work);
// The elements of the integer or long array variable parameter n names, in order, replace *list;
// false, the list untouched, for any other variable (a real array included).
bool ReadLongListParameter(CommandCall& call, int16_t n, std::vector<int32_t>* list);
// The list stored into the array variable parameter n names, resized to its count: a variable still
// undefined becomes a long array first; an integer or long array keeps its kind, a real array takes
// them as reals. False, nothing stored, for any other variable.
bool StoreLongListInArrayParameter(CommandCall& call, int16_t n, const std::vector<int32_t>& list);

// Runs the code parameter whose three slots begin at parameter n once: as a statement, or as a
// value into result. Nothing when the call has no such parameter.
void RunCodeParameter(CommandCall& call, int16_t n, bool statement, LangValue* result);

// Other shared routines.
// The type a text names by its first four characters, the first the most significant; 0 for a
// text of three characters or fewer.
TbTypeCode TypeOfFourCharacters(const unsigned char* text);
TbTypeCode GetTypeParam(const CommandCall& call, int16_t n);
void SetOK(bool ok);
void SetDocumentVariable(const unsigned char* text);
// Over the structure's table definitions: the field list directly holding the subtable below
// fieldList, or null; the same over each table in order; the number of the table whose field list
// this is, else of its owner's, climbing; 0 when none.
TbHandle FindSubtableParent(TbHandle fieldList, TbHandle subtable);
TbHandle FindSubtableOwner(TbHandle subtable);
int16_t GetTableOfFieldList(TbHandle fieldList);
void AppendLongToHandle(TbHandle h, const int32_t* value);
void RemoveKeyedEntry(TbHandle list, int16_t key);
bool FindKeyedEntry(TbHandle list, int16_t key, uint8_t* value);
