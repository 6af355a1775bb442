// VSharedUniString: the buffers (sizes, sharing, copy on write, locking), construction and
// assignment, concatenation and substrings.
#include "toolbox/values/VSharedUniString.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "toolbox/values/ValuesState.h"

namespace {
constexpr int32_t kHeaderBytes = 12;
constexpr int32_t kLargeText = 512;

static_assert(offsetof(EmptySharedText, text) == kHeaderBytes);

int32_t CapacityFor(int32_t length) {
  if (length <= 63) return 64;
  if (length <= 127) return 128;
  if (length <= 255) return 256;
  if (length < kLargeText) return 512;
  return int32_t(int64_t(length) * 12 / 10 - 1);
}

void CopyChars(char16_t* to, const char16_t* from, int32_t count) {
  if (count > 0) std::memmove(to, from, size_t(count) * sizeof(char16_t));
}
}  // namespace

char16_t* VSharedUniString::EmptyText() { return CurrentValuesState().emptySharedText.text; }

char16_t* VSharedUniString::AllocateText(int32_t length) {
  if (length <= 0) return EmptyText();
  int32_t capacity = CapacityFor(length);
  int64_t units = int64_t(capacity) + 1 + (length >= kLargeText ? 1 : 0);
  char* block = new (std::nothrow) char[size_t(kHeaderBytes + units * 2)];
  if (!block) return nullptr;
  int32_t header[3] = {1, length, capacity};
  std::memcpy(block, header, sizeof header);
  auto* text = reinterpret_cast<char16_t*>(block + kHeaderBytes);
  text[length] = 0;
  return text;
}

VSharedUniString::VSharedUniString() : fText(EmptyText()) {}

VSharedUniString::VSharedUniString(const VSharedUniString& other) : fText(EmptyText()) {
  if (other.IsSharedEmpty()) return;
  if (other.GetRefCount() < 0) {
    Assign(other.fText, other.GetLength());
    return;
  }
  fText = other.fText;
  ++Header(fText)[kRefCount];
}

VSharedUniString::VSharedUniString(const char16_t* text) : fText(EmptyText()) { Assign(text, UniStrLen(text)); }

VSharedUniString::VSharedUniString(const char16_t* chars, int32_t count) : fText(EmptyText()) {
  Assign(chars, count);
}

VSharedUniString::VSharedUniString(char16_t c, int32_t repeat) : fText(EmptyText()) {
  if (repeat <= 0 || !PrepareOverwrite(repeat)) return;
  UniStrFill(fText, c, repeat);
  SetLength(repeat);
}

VSharedUniString::VSharedUniString(const char* ansi) : fText(EmptyText()) { AssignAnsiCString(ansi); }

VSharedUniString::~VSharedUniString() { Release(); }

void VSharedUniString::Release() {
  if (IsSharedEmpty()) return;
  int32_t& count = Header(fText)[kRefCount];
  if (count <= 1) {
    delete[] reinterpret_cast<char*>(Header(fText));
  } else {
    --count;
  }
  fText = EmptyText();
}

void VSharedUniString::Adopt(char16_t* text) {
  Release();
  fText = text;
}

void VSharedUniString::SetLength(int32_t n) {
  if (IsSharedEmpty()) return;
  Header(fText)[kLength] = n;
  fText[n] = 0;
}

bool VSharedUniString::MakeUnique() {
  if (GetRefCount() <= 1) return true;
  int32_t length = GetLength();
  char16_t* copy = AllocateText(length);
  if (!copy) {
    Release();
    return false;
  }
  CopyChars(copy, fText, length);
  Adopt(copy);
  return true;
}

bool VSharedUniString::PrepareOverwrite(int32_t n) {
  if (!IsShared() && GetCapacity() >= n) return true;
  char16_t* fresh = AllocateText(n);
  Release();
  if (!fresh) return false;
  fText = fresh;
  return true;
}

char16_t* VSharedUniString::BeginWrite(int32_t minimum) {
  if (IsShared() || GetCapacity() < minimum) {
    int32_t length = GetLength();
    char16_t* fresh = AllocateText(minimum > length ? minimum : length);
    if (!fresh) return nullptr;
    CopyChars(fresh, fText, length);
    if (fresh != EmptyText()) {
      Header(fresh)[kLength] = length;
      fresh[length] = 0;
    }
    Adopt(fresh);
  }
  return fText;
}

void VSharedUniString::EndWrite(int32_t n) {
  if (!MakeUnique()) return;
  SetLength(n < 0 ? UniStrLen(fText) : n);
}

char16_t* VSharedUniString::SetLengthForWrite(int32_t n) {
  char16_t* text = BeginWrite(n);
  if (text) SetLength(n);
  return text;
}

char16_t* VSharedUniString::LockText() {
  char16_t* text = BeginWrite(0);
  if (text && !IsSharedEmpty()) Header(fText)[kRefCount] = -1;
  return text;
}

void VSharedUniString::UnlockText() {
  if (!IsSharedEmpty()) Header(fText)[kRefCount] = 1;
}

void VSharedUniString::Compact() {
  int32_t length = GetLength();
  if (length == GetCapacity()) return;
  bool locked = GetRefCount() < 0 && !IsSharedEmpty();
  char16_t* fresh = AllocateText(length);
  if (!fresh) return;
  CopyChars(fresh, fText, length);
  Adopt(fresh);
  if (locked && !IsSharedEmpty()) Header(fText)[kRefCount] = -1;
}

void VSharedUniString::MakeEmpty() {
  if (GetLength() == 0) return;
  if (GetRefCount() < 0) {
    SetLength(0);
    return;
  }
  Release();
}

void VSharedUniString::Assign(const char16_t* chars, int32_t count) {
  if (!chars || count < 0) count = 0;
  if (count > 0 && chars >= fText && chars < fText + GetLength()) {
    VSharedUniString copy(chars, count);  // a part of this string's own text
    Assign(copy.fText, count);
    return;
  }
  if (!PrepareOverwrite(count)) return;
  CopyChars(fText, chars, count);
  SetLength(count);
}

VSharedUniString& VSharedUniString::operator=(const VSharedUniString& other) {
  if (fText == other.fText) return *this;
  bool thisLocked = GetRefCount() < 0 && !IsSharedEmpty();
  if (thisLocked || other.GetRefCount() < 0) {
    Assign(other.fText, other.GetLength());
    return *this;
  }
  Release();
  fText = other.fText;
  ++Header(fText)[kRefCount];
  return *this;
}

VSharedUniString& VSharedUniString::operator=(const char16_t* text) {
  Assign(text, UniStrLen(text));
  return *this;
}

VSharedUniString& VSharedUniString::operator=(char16_t c) {
  Assign(&c, 1);
  return *this;
}

VSharedUniString& VSharedUniString::operator=(const char* ansi) {
  AssignAnsiCString(ansi);
  return *this;
}

void VSharedUniString::Append(int32_t count, const char16_t* chars) {
  if (count <= 0 || !chars) return;
  int32_t length = GetLength();
  if (GetRefCount() <= 1 && !IsSharedEmpty() && GetCapacity() >= length + count) {
    CopyChars(fText + length, chars, count);
    SetLength(length + count);
    return;
  }
  char16_t* fresh = AllocateText(length + count);
  if (!fresh) return;
  CopyChars(fresh, fText, length);
  CopyChars(fresh + length, chars, count);
  Adopt(fresh);
}

void VSharedUniString::Append(char16_t c) { Append(1, &c); }

void VSharedUniString::Append(const VSharedUniString& other) {
  VSharedUniString keep(other);  // the same buffer may be this one
  Append(keep.GetLength(), keep.fText);
}

void VSharedUniString::Append(const char16_t* text) { Append(UniStrLen(text), text); }

void VSharedUniString::Append(const char* ansi) {
  VSharedUniString converted(ansi);
  Append(converted);
}

namespace {
VSharedUniString Joined(const char16_t* a, int32_t na, const char16_t* b, int32_t nb) {
  VSharedUniString out;
  char16_t* text = out.SetLengthForWrite(na + nb);
  if (!text || na + nb == 0) return out;
  CopyChars(text, a, na);
  CopyChars(text + na, b, nb);
  return out;
}
}  // namespace

VSharedUniString VSharedUniString::Concat(const VSharedUniString& a, const VSharedUniString& b) {
  return Joined(a.fText, a.GetLength(), b.fText, b.GetLength());
}

VSharedUniString VSharedUniString::Concat(const VSharedUniString& a, const char16_t* b) {
  return Joined(a.fText, a.GetLength(), b, UniStrLen(b));
}

VSharedUniString VSharedUniString::Concat(const char16_t* a, const VSharedUniString& b) {
  return Joined(a, UniStrLen(a), b.fText, b.GetLength());
}

VSharedUniString VSharedUniString::Concat(const VSharedUniString& a, char16_t b) {
  return Joined(a.fText, a.GetLength(), &b, 1);
}

VSharedUniString VSharedUniString::Concat(char16_t a, const VSharedUniString& b) {
  return Joined(&a, 1, b.fText, b.GetLength());
}

VSharedUniString VSharedUniString::Mid(int32_t start, int32_t count) const {
  int32_t length = GetLength();
  if (start < 0) start = 0;
  if (count < 0) count = 0;
  if (start >= length) return VSharedUniString();
  if (count > length - start) count = length - start;
  if (start == 0 && count == length) return *this;
  return VSharedUniString(fText + start, count);
}

VSharedUniString VSharedUniString::Mid(int32_t start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return VSharedUniString();
  return Mid(start, GetLength() - start);
}

VSharedUniString VSharedUniString::Left(int32_t count) const {
  if (count >= GetLength()) return *this;
  return Mid(0, count < 0 ? 0 : count);
}

VSharedUniString VSharedUniString::Right(int32_t count) const { return Mid(GetLength() - count, count); }

VSharedUniString VSharedUniString::LeadingRun(const char16_t* set) const { return Left(UniStrSpn(fText, set)); }

bool VSharedUniString::Equals(const VSharedUniString& a, const VSharedUniString& b) {
  return UniStrCmp(a.fText, b.fText) == 0;
}
