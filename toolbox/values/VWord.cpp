#include "VWord.h"

#include "ScalarConversions.h"
#include "VString.h"

VValue* VWordInMem::Clone() const { return new VWord(Get()); }

bool VWordInMem::IsNumeric() const { return true; }

int32_t VWordInMem::GetValueKind() const { return kValueWord; }

bool VWordInMem::GetBoolean(int32_t) const { return Get() != 0; }

int16_t VWordInMem::GetWord(int32_t) const { return Get(); }

int32_t VWordInMem::GetLong(int32_t) const { return Get(); }

int64_t VWordInMem::GetLong8(int32_t) const { return Get(); }

int32_t VWordInMem::GetHour(int32_t) const { return Get(); }

double VWordInMem::GetReal(int32_t) const { return Get(); }

void VWordInMem::CopyToValue(VValue& destination, int32_t) const { destination.FromWord(Get()); }

void VWordInMem::GetString(VString& destination, const VString* format, int32_t) const {
  destination.FromWord(Get());
  if (format && format->GetLength() > 0) destination.ApplyNumberFormat(*format);
}

void VWordInMem::GetValue(VValue& destination, int32_t) const { destination.FromWord(Get()); }

void VWordInMem::FromBoolean(bool value, int32_t) { Store(value ? 1 : 0); }

void VWordInMem::FromWord(int16_t value, int32_t) { Store(value); }

void VWordInMem::FromLong(int32_t value, int32_t) { Store(LowWord(value)); }

void VWordInMem::FromLong8(int64_t value, int32_t) { Store(LowWord(value)); }

void VWordInMem::FromHour(int32_t seconds, int32_t) { Store(LowWord(seconds)); }

void VWordInMem::FromReal(double value, int32_t) { Store(TruncateRealToWord(value)); }

void VWordInMem::AssignValue(const VValue& source, int32_t) {
  SetNull(source.IsNull());
  if (!source.IsNull()) Put(LowWord(source.GetLong()));
}

void VWordInMem::FromString(const VString& source, int32_t) {
  SetNull(source.IsNull());
  if (!source.IsNull()) Put(source.GetWord());
}

void VWordInMem::FromValue(const VValue& source, int32_t) {
  Put(source.GetWord());
  SetNull(source.IsNull());
}

int32_t VWordInMem::CompareTo(const VValue& other, int32_t, int32_t) const {
  return CompareScalars<int32_t>(Get(), other.GetLong());
}

int32_t VWordInMem::ReadFromStream(VStream& stream, int32_t) {
  if (!fValue) {
    stream.MovePos(2);
  } else {
    *fValue = stream.GetWord();
  }
  return stream.GetError();
}

int32_t VWordInMem::WriteToStream(VStream& stream, int32_t tag) const {
  WriteKind(stream, tag);
  stream.PutWord(Get());
  return stream.GetError();
}

VWord::VWord(int16_t value) : VWordInMem(&fStorage, false) { fStorage = value; }

VWord::VWord(const VWord& other) : VWord(other.Get()) {}
