// VString as a value of kind 8: null flag, copies between values through text, comparison with
// values of other kinds through their text.
#include "DateTexts.h"
#include "VStrInMem.h"
#include "VString.h"

bool VString::IsConvertible() const { return true; }

void VString::SetNull(bool null, int32_t element) {
  if (null) Empty(true);
  VValueSingle::SetNull(null, element);
}

void VString::Clear() {
  Empty(true);
  fNull = false;
}

int32_t VString::GetValueKind() const { return kValueString; }

void VString::CopyToValue(VValue& destination, int32_t) const { destination.FromString(*this); }

void VString::GetValue(VValue& destination, int32_t) const { destination.FromString(*this); }

void VString::GetString(VString& destination, const VString*, int32_t) const { destination.AssignString(*this); }

void VString::FromWord(int16_t value, int32_t) { FromFormattedLong(value, 0); }

void VString::FromLong(int32_t value, int32_t) { FromFormattedLong(value, 0); }

void VString::FromLong8(int64_t value, int32_t) { FromFormattedLong8(value, 0); }

void VString::FromDate(const DateRec* date, int32_t) { FromDateStyled(*date, 0); }

void VString::FromString(const VString& source, int32_t) { AssignString(source); }

void VString::AssignValue(const VValue& source, int32_t) {
  SetNull(source.IsNull());
  if (!source.IsNull()) source.GetString(*this);
}

void VString::FromValue(const VValue& source, int32_t) {
  if (source.IsNull()) {
    SetNull(true);
    return;
  }
  source.GetString(*this);
}

int32_t VString::CompareTo(const VValue& other, int32_t options, int32_t) const {
  if (other.GetValueKind() == kValueString) return CompareString(static_cast<const VString&>(other), options);
  VStr<255> text;
  other.GetString(text);
  return CompareString(text, options);
}
