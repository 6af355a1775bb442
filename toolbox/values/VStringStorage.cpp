// The character access of the UTF-16 string in caller memory, and the string of a storage kind.
#include "toolbox/values/VByteStrInMem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

// UTF-16 in caller memory.

char16_t VStrInMem::GetUniChar(int32_t n) const {
  return n >= 1 && n <= fChars[0] ? fChars[n] : char16_t(0);
}

void VStrInMem::SetUniChar(int32_t n, char16_t c) {
  if (n >= 1 && n <= fChars[0]) fChars[n] = c;
}

VString* NewStringOfStorageKind(int32_t storageKind) {
  switch (storageKind) {
    case kStorageUniInMem:
      return new VStr<255>;
    case kStorageUniText:
      return new VText;
    case kStorageMacInMem:
      return new VMacStr<255>;
    case kStorageMacText:
      return new VMacText;
    case kStorageAnsiInMem:
      return new VAnsiStr<255>;
    case kStorageAnsiText:
      return new VAnsiText;
    default:
      return nullptr;
  }
}
