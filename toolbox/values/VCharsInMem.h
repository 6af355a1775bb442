// VCharsInMem: what the fixed-capacity strings over a caller's buffer share, in any character set:
// the buffer holds the length in its first character, then the characters and a 0 character
// (capacity + 2 characters). The capacity is cut to what the length character can count.
#pragma once

#include "toolbox/values/VString.h"

template <typename Base, typename Char, int32_t kStorageKind, int32_t kMaxCapacity>
class VCharsInMem : public Base {
 public:
  bool IsBlockBased() const override { return false; }
  int32_t GetStorageKind() const override { return kStorageKind; }
  void Empty(bool = false) override {
    fChars[0] = 0;
    fChars[1] = 0;
  }
  int32_t GetLength() const override { return fChars[0]; }
  void Terminate() override { fChars[1 + fChars[0]] = 0; }
  void* LockChars() const override { return fChars + 1; }
  void UnlockChars() const override {}
  bool SetLength(int32_t n) override {
    if (n < 0 || n > this->fCapacity) return false;
    fChars[0] = Char(n);
    fChars[1 + n] = 0;
    return true;
  }

 protected:
  // Takes the buffer's contents as the text (cut to the capacity), or empties it when clear is set.
  VCharsInMem(Char* buffer, int32_t capacity, bool clear)
      : Base(capacity < 0 ? 0 : capacity > kMaxCapacity ? kMaxCapacity : capacity), fChars(buffer) {
    if (clear) {
      Empty(false);
      this->fNull = false;
    } else if (fChars[0] > this->fCapacity) {
      SetLength(this->fCapacity);
    }
  }

  // Another object over the same buffer, with the null flag.
  template <typename S>
  static VValue* CloneOverBuffer(const S& s) {
    S* copy = new S(s.fChars, s.fCapacity, false);
    if (copy) copy->fNull = s.fNull;
    return copy;
  }

  Char* fChars;
};
