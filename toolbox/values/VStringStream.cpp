// VString: the stream form of strings. Under the tag 'VVAL' the kind and the storage kind come
// first; then the length, the character set and the characters with their 0 terminator (8-bit
// characters as bytes, UTF-16 characters as words in the stream's byte order). The reader of a
// 'VVAL' string reads the kind and the storage kind itself and lets the string read the rest.
#include <cstring>

#include "toolbox/values/StringConversion.h"
#include "platform/porting/TbErrors.h"
#include "toolbox/values/VMemBlock.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/VString.h"

namespace {
int32_t UnitSizeOfSet(int32_t set) { return set == kCharSetUnicode ? 2 : 1; }

int32_t MemoryError(VMemoryMgr* manager) {
  VMemoryMgr* m = ManagerOrDefault(manager);
  int32_t error = m ? m->GetLastError() : 0;
  return error != 0 ? error : kTbMemFullErr;
}

// count characters of the set straight from the stream.
void ReadUnits(VStream& stream, void* out, int32_t count, int32_t set) {
  if (set == kCharSetUnicode) {
    int32_t n = count;
    stream.GetWords(static_cast<int16_t*>(out), &n);
  } else {
    int32_t n = count;
    stream.GetData(out, &n);
  }
}
}  // namespace

int32_t VString::WriteToStream(VStream& stream, int32_t tag) const {
  if (tag == kValueTag) stream.PutLong(kValueString).PutLong(GetStorageKind());
  int32_t n = GetLength();
  stream.PutLong(n);
  if (n <= 0) return stream.GetError();
  stream.PutLong(GetCharSet());
  const void* chars = LockChars();
  if (IsUnicode()) {
    stream.PutWords(static_cast<const int16_t*>(chars), n);
    stream.PutWord(0);
  } else {
    stream.PutData(chars, n);
    stream.PutByte(0);
  }
  UnlockChars();
  return stream.GetError();
}

// The characters are counted against what the stream holds before the string is sized for them,
// and a read that does not deliver them all leaves the string empty.
int32_t VString::ReadFromStream(VStream& stream, int32_t) {
  int32_t n = stream.GetLong();
  if (n < 1) {
    Empty(false);
    return kStringStreamEmpty;
  }
  int32_t set = stream.GetLong();
  int32_t unit = UnitSizeOfSet(set);
  if (!stream.CanHold(int64_t(n) + 1, unit)) {
    Empty(false);
    return stream.GetError();
  }
  int32_t bytes = (n + 1) * unit;
  if (!SetLength(n)) {
    stream.MovePos(bytes);
    return kStringTooLong;
  }
  if (set == GetCharSet()) {
    ReadUnits(stream, LockChars(), n, set);
    UnlockChars();
    char16_t terminator = 0;
    ReadUnits(stream, &terminator, 1, set);
    Terminate();
    if (stream.GetError() != 0) Empty(false);
    return stream.GetError();
  }
  // Short of memory, the string is cleared and the characters are still passed over, so that
  // what follows in the stream is read where it lies.
  VMemBlock scratch(bytes);
  if (!scratch.GetBlock()) {
    Empty(false);
    stream.MovePos(bytes);
    return stream.GetError() != 0 ? stream.GetError() : MemoryError(scratch.GetManager());
  }
  char* data = scratch.Lock();
  ReadUnits(stream, data, n + 1, set);
  if (stream.GetError() != 0) {
    scratch.Unlock();
    Empty(false);
    return stream.GetError();
  }
  int32_t from = set == kCharSetUnicode ? kCharSetUnicode : set == kCharSetAnsi ? kCharSetAnsi : kCharSetMac;
  ConvertedText converted;
  bool done = ConvertChars(data, n, from, GetCharSet(), DefaultIntlMgr(), converted);
  scratch.Unlock();
  Empty(false);
  if (!done) return MemoryError(nullptr);
  if (from != kCharSetUnicode) fNull = false;  // as FromChars, while FromUniChars leaves the flag
  AppendOwnChars(converted.Bytes(), converted.Count());
  return stream.GetError();
}
