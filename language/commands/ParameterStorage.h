// ParameterStorage: results handed back through a command's parameters, for the newer commands: a
// picture, BLOB, text, Boolean, number, time or date stored into a field, a method parameter of
// the running call ($n) or a variable (or one element of an array variable), and a picture or BLOB
// parameter read back as a handle. Every handle given to a storing routine is taken over: stored,
// or released on every road that fails. Parameters are numbered from 1.
#pragma once

#include <cstdint>

#include "language/core/CommandCall.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

enum : int16_t {
  kErrorParameterKind = 64,
};
enum : uint8_t {
  kHandleKindPicture = kLangPicture,
  kHandleKindBlob = kLangBlob,
};

// The running call's parameter slot n ($n, from 1), null outside its block.
LangValue* RunningCallSlot(const CommandCall& call, int32_t n);
// The type of the field a field reference names (of its subtable through the path); 5 for none.
uint8_t FieldTypeOfReference(const ValueReference& field);

void SetHandleParameter(CommandCall& call, int16_t n, TbHandle handle, uint8_t kind);
inline void SetParameterBlob(CommandCall& call, int16_t n, TbHandle h) { SetHandleParameter(call, n, h, kHandleKindBlob); }
inline void SetParameterPicture(CommandCall& call, int16_t n, TbHandle h) {
  SetHandleParameter(call, n, h, kHandleKindPicture);
}
// As SetHandleParameter into a value the command fetched with GetHandleParameter.
void ReplaceHandleParameter(CommandCall& call, int16_t n, TbHandle handle, uint8_t kind, LangValue& value);
inline void StoreParameterPicture(CommandCall& call, int16_t n, TbHandle h, LangValue& v) {
  ReplaceHandleParameter(call, n, h, kHandleKindPicture, v);
}
inline void StoreParameterBlob(CommandCall& call, int16_t n, TbHandle h, LangValue& v) {
  ReplaceHandleParameter(call, n, h, kHandleKindBlob, v);
}
// The picture or BLOB the parameter holds (null when none); its whole value is left in value.
TbHandle GetHandleParameter(CommandCall& call, int16_t n, uint8_t kind, LangValue& value);
inline TbHandle GetParameterPicture(CommandCall& call, int16_t n, LangValue& v) {
  return GetHandleParameter(call, n, kHandleKindPicture, v);
}
inline TbHandle GetParameterBlob(CommandCall& call, int16_t n, LangValue& v) {
  return GetHandleParameter(call, n, kHandleKindBlob, v);
}
// A field's type, a method parameter's or a variable's present tag (5 when it has none).
uint8_t GetParameterKind(CommandCall& call, int16_t n);

void SetParameterTextHandle(CommandCall& call, int16_t n, TbHandle text);
void SetParameterText(CommandCall& call, int16_t n, const unsigned char* text);
void SetParameterBoolean(CommandCall& call, int16_t n, uint8_t value);
void SetParameterReal(CommandCall& call, int16_t n, double value);
void SetParameterTime(CommandCall& call, int16_t n, int32_t seconds);
void SetParameterDate(CommandCall& call, int16_t n, int16_t day, int16_t month, int16_t year);
void SetParameterLong(CommandCall& call, int16_t n, int32_t value);
