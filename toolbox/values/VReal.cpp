#include "VReal.h"

#include "RealTexts.h"
#include "ScalarConversions.h"
#include "StringLocale.h"
#include "VString.h"

VValue* VRealInMem::Clone() const { return new VReal(Get()); }

bool VRealInMem::IsNumeric() const { return true; }

int32_t VRealInMem::GetValueKind() const { return kValueReal; }

bool VRealInMem::GetBoolean(int32_t) const { return Get() != 0.0; }

int16_t VRealInMem::GetWord(int32_t) const { return TruncateRealToWord(Get()); }

int32_t VRealInMem::GetLong(int32_t) const { return TruncateRealToLong(Get()); }

int64_t VRealInMem::GetLong8(int32_t) const { return TruncateRealToLong8(Get()); }

int32_t VRealInMem::GetHour(int32_t) const { return TruncateRealToLong(Get()); }

double VRealInMem::GetReal(int32_t) const { return Get(); }

void VRealInMem::CopyToValue(VValue& destination, int32_t) const { destination.FromReal(Get()); }

// The language's text of the real with the system's decimal separator, then the number format.
void VRealInMem::GetString(VString& destination, const VString* format, int32_t) const {
  char16_t separator = CurrentStringLocale().decimalSeparator;
  unsigned char text[256];
  double value = Get();
  RealToText(&value, text, separator < 0x80 ? char(separator) : 0);
  destination.FromMacPString(text);
  if (format && format->GetLength() > 0) destination.ApplyNumberFormat(*format);
}

void VRealInMem::GetValue(VValue& destination, int32_t) const { destination.FromReal(Get()); }

void VRealInMem::FromBoolean(bool value, int32_t) { Store(value ? 1.0 : 0.0); }

void VRealInMem::FromWord(int16_t value, int32_t) { Store(value); }

void VRealInMem::FromLong(int32_t value, int32_t) { Store(value); }

void VRealInMem::FromLong8(int64_t value, int32_t) { Store(double(value)); }

void VRealInMem::FromHour(int32_t seconds, int32_t) { Store(seconds); }

void VRealInMem::FromReal(double value, int32_t) { Store(value); }

void VRealInMem::AssignValue(const VValue& source, int32_t) {
  SetNull(source.IsNull());
  if (!source.IsNull()) Put(source.GetReal());
}

void VRealInMem::FromString(const VString& source, int32_t) {
  SetNull(source.IsNull());
  if (!source.IsNull()) Put(source.GetReal());
}

void VRealInMem::FromValue(const VValue& source, int32_t) {
  Put(source.GetReal());
  SetNull(source.IsNull());
}

int32_t VRealInMem::CompareTo(const VValue& other, int32_t, int32_t) const {
  return CompareScalars<double>(Get(), other.GetReal());
}

int32_t VRealInMem::ReadFromStream(VStream& stream, int32_t) {
  if (!fValue) {
    stream.MovePos(8);
  } else {
    *fValue = stream.GetReal();
  }
  return stream.GetError();
}

int32_t VRealInMem::WriteToStream(VStream& stream, int32_t tag) const {
  WriteKind(stream, tag);
  stream.PutReal(Get());
  return stream.GetError();
}

VReal::VReal(double value) : VRealInMem(&fStorage, false) { fStorage = value; }

VReal::VReal(const VReal& other) : VReal(other.Get()) {}
