// VStrInMem and VStr<N>: UTF-16 strings of fixed capacity. VStrInMem works in a buffer that its
// caller owns and keeps alive (a 16-bit length, the characters, a 0 character: capacity + 2
// words); VStr<N> holds that buffer itself. VStr<255> is the common temporary.
#pragma once

#include "VString.h"

class VStrInMem : public VUniString {
 public:
  // Takes the buffer's contents as the text, or empties it when clear is set.
  VStrInMem(char16_t* buffer, int32_t capacity, bool clear);
  VStrInMem& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VStrInMem& operator=(const VStrInMem& other) {
    AssignString(other);
    return *this;
  }

  VValue* Clone() const override;  // another object over the same buffer
  bool IsBlockBased() const override { return false; }
  int32_t GetStorageKind() const override { return kStorageUniInMem; }
  void Empty(bool releaseMemory = false) override;
  int32_t GetLength() const override { return fChars[0]; }
  void Terminate() override { fChars[1 + fChars[0]] = 0; }
  void* LockChars() const override { return fChars + 1; }
  void UnlockChars() const override {}
  char16_t GetUniChar(int32_t n) const override;
  void SetUniChar(int32_t n, char16_t c) override;
  bool SetLength(int32_t n) override;

 protected:
  char16_t* fChars;
};

template <int N>
class VStr : public VStrInMem {
  static_assert(N > 0 && N <= 65535);

 public:
  VStr() : VStrInMem(fBuffer, N, true) {}
  VStr(const VString& other) : VStrInMem(fBuffer, N, true) { AssignString(other); }
  VStr(const VStr& other) : VStrInMem(fBuffer, N, true) { AssignString(other); }
  VStr& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VStr& operator=(const VStr& other) {
    AssignString(other);
    return *this;
  }

  // A string of the ANSI length-prefixed text.
  static VStr VStrFromPString(const unsigned char* ansi) {
    VStr s;
    s.FromAnsiPString(ansi);
    return s;
  }

  VValue* Clone() const override {
    VStr* copy = new VStr(*this);
    return copy;
  }

 private:
  char16_t fBuffer[N + 2];
};
