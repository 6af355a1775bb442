#include "VLong.h"

#include "ScalarConversions.h"
#include "VString.h"

VValue* VLongInMem::Clone() const { return new VLong(Get()); }

bool VLongInMem::IsNumeric() const { return true; }

int32_t VLongInMem::GetValueKind() const { return kValueLong; }

bool VLongInMem::GetBoolean(int32_t) const { return Get() != 0; }

int16_t VLongInMem::GetWord(int32_t) const { return LowWord(Get()); }

int32_t VLongInMem::GetLong(int32_t) const { return Get(); }

int64_t VLongInMem::GetLong8(int32_t) const { return Get(); }

int32_t VLongInMem::GetHour(int32_t) const { return Get(); }

double VLongInMem::GetReal(int32_t) const { return Get(); }

void VLongInMem::CopyToValue(VValue& destination, int32_t) const { destination.FromLong(Get()); }

void VLongInMem::GetString(VString& destination, const VString* format, int32_t) const {
  destination.FromLong(Get());
  if (format && format->GetLength() > 0) destination.ApplyNumberFormat(*format);
}

void VLongInMem::GetValue(VValue& destination, int32_t) const { destination.FromLong(Get()); }

void VLongInMem::FromBoolean(bool value, int32_t) { Store(value ? 1 : 0); }

void VLongInMem::FromWord(int16_t value, int32_t) { Store(value); }

void VLongInMem::FromLong(int32_t value, int32_t) { Store(value); }

void VLongInMem::FromLong8(int64_t value, int32_t) { Store(LowLong(value)); }

void VLongInMem::FromHour(int32_t seconds, int32_t) { Store(seconds); }

void VLongInMem::FromReal(double value, int32_t) { Store(TruncateRealToLong(value)); }

void VLongInMem::AssignValue(const VValue& source, int32_t) {
  SetNull(source.IsNull());
  if (!source.IsNull()) Put(source.GetLong());
}

void VLongInMem::FromString(const VString& source, int32_t) {
  SetNull(source.IsNull());
  if (!source.IsNull()) Put(source.GetLong());
}

void VLongInMem::FromValue(const VValue& source, int32_t) {
  Put(source.GetLong());
  SetNull(source.IsNull());
}

int32_t VLongInMem::CompareTo(const VValue& other, int32_t, int32_t) const {
  return CompareScalars<int32_t>(Get(), other.GetLong());
}

int32_t VLongInMem::ReadFromStream(VStream& stream, int32_t) {
  if (!fValue) {
    stream.MovePos(4);
  } else {
    *fValue = stream.GetLong();
  }
  return stream.GetError();
}

int32_t VLongInMem::WriteToStream(VStream& stream, int32_t tag) const {
  WriteKind(stream, tag);
  stream.PutLong(Get());
  return stream.GetError();
}

VLong::VLong(int32_t value) : VLongInMem(&fStorage, false) { fStorage = value; }

VLong::VLong(const VLong& other) : VLong(other.Get()) {}
