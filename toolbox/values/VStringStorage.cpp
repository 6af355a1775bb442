// The storage operations of the in-memory forms, the templates' base classes and the texts.
#include <cstring>

#include "VByteStrInMem.h"
#include "VStrInMem.h"
#include "VText.h"

namespace {
constexpr int32_t kTextCapacity = 0x7fffffff;
constexpr int32_t kMaxInMemUniCapacity = 65535;
constexpr int32_t kMaxByteCapacity = 255;

// Sizes of the block an emptied text keeps, and of the block a new text starts with.
constexpr int32_t kUniTextEmptyBytes = 4;
constexpr int32_t kMacTextEmptyBytes = 2;
constexpr int32_t kAnsiTextEmptyBytes = 1;
constexpr int32_t kAnsiTextInitialBytes = 0;
}  // namespace

// UTF-16 in caller memory.

VStrInMem::VStrInMem(char16_t* buffer, int32_t capacity, bool clear)
    : VUniString(capacity < 0 ? 0 : capacity > kMaxInMemUniCapacity ? kMaxInMemUniCapacity : capacity),
      fChars(buffer) {
  if (clear) {
    Empty(false);
    fNull = false;
  } else if (fChars[0] > fCapacity) {
    SetLength(fCapacity);
  }
}

VValue* VStrInMem::Clone() const {
  VStrInMem* copy = new VStrInMem(fChars, fCapacity, false);
  if (copy) copy->fNull = fNull;
  return copy;
}

void VStrInMem::Empty(bool) {
  fChars[0] = 0;
  fChars[1] = 0;
}

char16_t VStrInMem::GetUniChar(int32_t n) const {
  return n >= 1 && n <= fChars[0] ? fChars[n] : char16_t(0);
}

void VStrInMem::SetUniChar(int32_t n, char16_t c) {
  if (n >= 1 && n <= fChars[0]) fChars[n] = c;
}

bool VStrInMem::SetLength(int32_t n) {
  if (n < 0 || n > fCapacity) return false;
  fChars[0] = char16_t(n);
  fChars[1 + n] = 0;
  return true;
}

// 8-bit in caller memory.

int32_t byte_str_detail::ClampCapacity(int32_t capacity) {
  return capacity < 0 ? 0 : capacity > kMaxByteCapacity ? kMaxByteCapacity : capacity;
}

void byte_str_detail::Empty(unsigned char* chars) {
  chars[0] = 0;
  chars[1] = 0;
}

bool byte_str_detail::SetLength(unsigned char* chars, int32_t capacity, int32_t n) {
  if (n < 0 || n > capacity) return false;
  chars[0] = static_cast<unsigned char>(n);
  chars[1 + n] = 0;
  return true;
}

VMacStrInMem::VMacStrInMem(unsigned char* buffer, int32_t capacity, bool clear)
    : VMacString(byte_str_detail::ClampCapacity(capacity)), fChars(buffer) {
  if (clear) {
    Empty(false);
    fNull = false;
  } else if (fChars[0] > fCapacity) {
    SetLength(fCapacity);
  }
}

VValue* VMacStrInMem::Clone() const {
  VMacStrInMem* copy = new VMacStrInMem(fChars, fCapacity, false);
  if (copy) copy->fNull = fNull;
  return copy;
}

VAnsiStrInMem::VAnsiStrInMem(unsigned char* buffer, int32_t capacity, bool clear)
    : VAnsiString(byte_str_detail::ClampCapacity(capacity)), fChars(buffer) {
  if (clear) {
    Empty(false);
    fNull = false;
  } else if (fChars[0] > fCapacity) {
    SetLength(fCapacity);
  }
}

VValue* VAnsiStrInMem::Clone() const {
  VAnsiStrInMem* copy = new VAnsiStrInMem(fChars, fCapacity, false);
  if (copy) copy->fNull = fNull;
  return copy;
}

// Texts.

VText::VText() : VUniString(kTextCapacity), fText(2, kUniTextEmptyBytes) {}

VText::VText(const VText& other) : VUniString(kTextCapacity), fText(other.fText) { fNull = other.fNull; }

VText::VText(const VString& other) : VUniString(kTextCapacity), fText(2, kUniTextEmptyBytes) {
  AssignString(other);
}

VText::VText(VBlockRef adopted) : VUniString(kTextCapacity), fText(adopted, 2) { fNull = false; }

bool VText::CopyBlockFrom(const VText& other) { return fText.CopyFrom(other.fText); }

VValue* VText::Clone() const {
  VText* copy = new VText(*this);
  if (copy && copy->GetLength() != GetLength()) {
    delete copy;
    return nullptr;
  }
  return copy;
}

void VText::Empty(bool releaseMemory) { fText.Empty(releaseMemory, kUniTextEmptyBytes); }

bool VText::SetLength(int32_t n) { return fText.SetLength(n); }

VValue* VTextPath::Clone() const {
  VTextPath* copy = new VTextPath(*this);
  if (copy && copy->GetLength() != GetLength()) {
    delete copy;
    return nullptr;
  }
  return copy;
}

VMacText::VMacText() : VMacString(kTextCapacity), fText(1, kMacTextEmptyBytes) {}

VMacText::VMacText(const VMacText& other) : VMacString(kTextCapacity), fText(other.fText) {
  fNull = other.fNull;
}

VMacText::VMacText(const VString& other) : VMacString(kTextCapacity), fText(1, kMacTextEmptyBytes) {
  AssignString(other);
}

VValue* VMacText::Clone() const {
  VMacText* copy = new VMacText(*this);
  if (copy && copy->GetLength() != GetLength()) {
    delete copy;
    return nullptr;
  }
  return copy;
}

void VMacText::Empty(bool releaseMemory) { fText.Empty(releaseMemory, kMacTextEmptyBytes); }

bool VMacText::SetLength(int32_t n) { return fText.SetLength(n); }

VAnsiText::VAnsiText() : VAnsiString(kTextCapacity), fText(1, kAnsiTextInitialBytes) {}

VAnsiText::VAnsiText(const VAnsiText& other) : VAnsiString(kTextCapacity), fText(other.fText) {
  fNull = other.fNull;
}

VAnsiText::VAnsiText(const VString& other) : VAnsiString(kTextCapacity), fText(1, kAnsiTextInitialBytes) {
  AssignString(other);
}

bool VAnsiText::CopyBlockFrom(const VAnsiText& other) { return fText.CopyFrom(other.fText); }

VValue* VAnsiText::Clone() const {
  VAnsiText* copy = new VAnsiText(*this);
  if (copy && copy->GetLength() != GetLength()) {
    delete copy;
    return nullptr;
  }
  return copy;
}

void VAnsiText::Empty(bool releaseMemory) { fText.Empty(releaseMemory, kAnsiTextEmptyBytes); }

bool VAnsiText::SetLength(int32_t n) { return fText.SetLength(n); }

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
