#include "VLong8.h"

#include "ScalarConversions.h"
#include "VString.h"

VValue* VLong8InMem::Clone() const { return new VLong8(Get()); }

bool VLong8InMem::IsNumeric() const { return true; }

int32_t VLong8InMem::GetValueKind() const { return kValueLong8; }

bool VLong8InMem::GetBoolean(int32_t) const { return Get() != 0; }

int16_t VLong8InMem::GetWord(int32_t) const { return LowWord(Get()); }

int32_t VLong8InMem::GetLong(int32_t) const { return LowLong(Get()); }

int64_t VLong8InMem::GetLong8(int32_t) const { return Get(); }

int32_t VLong8InMem::GetHour(int32_t) const { return LowLong(Get()); }

double VLong8InMem::GetReal(int32_t) const { return double(Get()); }

void VLong8InMem::CopyToValue(VValue& destination, int32_t) const { destination.FromLong8(Get()); }

void VLong8InMem::GetString(VString& destination, const VString* format, int32_t) const {
  destination.FromLong8(Get());
  if (format && format->GetLength() > 0) destination.ApplyNumberFormat(*format);
}

void VLong8InMem::GetValue(VValue& destination, int32_t) const { destination.FromLong8(Get()); }

void VLong8InMem::FromBoolean(bool value, int32_t) { Store(value ? 1 : 0); }

void VLong8InMem::FromWord(int16_t value, int32_t) { Store(value); }

void VLong8InMem::FromLong(int32_t value, int32_t) { Store(value); }

void VLong8InMem::FromLong8(int64_t value, int32_t) { Store(value); }

void VLong8InMem::FromHour(int32_t seconds, int32_t) { Store(seconds); }

void VLong8InMem::FromReal(double value, int32_t) { Store(TruncateRealToLong8(value)); }

void VLong8InMem::AssignValue(const VValue& source, int32_t) {
  SetNull(source.IsNull());
  if (!source.IsNull()) Put(source.GetLong8());
}

void VLong8InMem::FromString(const VString& source, int32_t) {
  SetNull(source.IsNull());
  if (!source.IsNull()) Put(source.GetLong8());
}

void VLong8InMem::FromValue(const VValue& source, int32_t) {
  Put(source.GetLong8());
  SetNull(source.IsNull());
}

int32_t VLong8InMem::CompareTo(const VValue& other, int32_t, int32_t) const {
  return CompareScalars<int64_t>(Get(), other.GetLong8());
}

int32_t VLong8InMem::ReadFromStream(VStream& stream, int32_t) {
  if (!fValue) {
    stream.MovePos(8);
  } else {
    *fValue = stream.GetLong8();
  }
  return stream.GetError();
}

int32_t VLong8InMem::WriteToStream(VStream& stream, int32_t tag) const {
  WriteKind(stream, tag);
  stream.PutLong8(Get());
  return stream.GetError();
}

VLong8::VLong8(int64_t value) : VLong8InMem(&fStorage, false) { fStorage = value; }

VLong8::VLong8(const VLong8& other) : VLong8(other.Get()) {}
