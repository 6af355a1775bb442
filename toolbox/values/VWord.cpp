#include "toolbox/values/VWord.h"

VValue* VWordInMem::Clone() const { return new VWord(Get()); }

int32_t VWordInMem::GetValueKind() const { return kValueWord; }

void VWordInMem::AssignValue(const VValue& source, int32_t) {
  SetNull(source.IsNull());
  if (!source.IsNull()) Put(LowWord(source.GetLong()));
}

int32_t VWordInMem::CompareTo(const VValue& other, int32_t, int32_t) const {
  return CompareScalars<int32_t>(Get(), other.GetLong());
}

VWord::VWord(int16_t value) : VWordInMem(&fStorage, false) { fStorage = value; }

VWord::VWord(const VWord& other) : VWord(other.Get()) {}
