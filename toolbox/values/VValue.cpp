#include "toolbox/values/VValue.h"

#include "toolbox/values/VString.h"

bool VValue::IsArray() const { return false; }

bool VValue::IsNumeric() const { return false; }

void VValue::Touch(int32_t) {}

bool VValue::QueryState() const { return false; }

void VValue::SetNull(bool null, int32_t) {
  fNull = null;
  Touch(1);
}

bool VValue::IsNull(int32_t) const { return fNull; }

void VValue::Clear() {}

bool VValue::GetBoolean(int32_t) const { return false; }

int16_t VValue::GetWord(int32_t) const { return 0; }

int32_t VValue::GetLong(int32_t) const { return 0; }

int64_t VValue::GetLong8(int32_t) const { return 0; }

int32_t VValue::GetHour(int32_t) const { return 0; }

double VValue::GetReal(int32_t) const { return 0.0; }

void VValue::CopyToValue(VValue& destination, int32_t) const { destination.FromValue(*this, -1); }

void VValue::GetDate(DateRec* date, int32_t) const { *date = DateRec{0, 0, 0}; }

void VValue::GetString(VString& destination, const VString*, int32_t) const { destination.Clear(); }

void VValue::GetValue(VValue& destination, int32_t) const { destination.Clear(); }

void VValue::FromBoolean(bool, int32_t) {}

void VValue::FromWord(int16_t, int32_t) {}

void VValue::FromLong(int32_t, int32_t) {}

void VValue::FromLong8(int64_t, int32_t) {}

void VValue::FromHour(int32_t, int32_t) {}

void VValue::FromReal(double, int32_t) {}

void VValue::AssignValue(const VValue&, int32_t) {}

void VValue::FromDate(const DateRec*, int32_t) {}

void VValue::FromString(const VString&, int32_t) {}

void VValue::FromValue(const VValue&, int32_t) {}

const void* VValue::ReadRaw(const void* raw, int32_t) { return raw; }

void* VValue::WriteRaw(void* buffer, int32_t) const { return buffer; }

int32_t VValue::GetRawSize() const { return 0; }

int32_t ArrayKindOfKind(int32_t kind) {
  return kind >= kValueBoolean && kind <= kValuePicture ? kind + kValueArrayOffset : kValueEmpty;
}

int32_t ElementKindOfArrayKind(int32_t arrayKind) {
  return arrayKind >= kValueArrayFirst && arrayKind <= kValueArrayLast ? arrayKind - kValueArrayOffset
                                                                        : kValueEmpty;
}
