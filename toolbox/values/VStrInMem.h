// VStrInMem and VStr<N>: UTF-16 strings of fixed capacity. VStrInMem works in a buffer that its
// caller owns and keeps alive (a 16-bit length, the characters, a 0 character: capacity + 2
// words); VStr<N> holds that buffer itself. VStr<255> is the common temporary.
#pragma once

#include "toolbox/values/VCharsInMem.h"

class VStrInMem : public VCharsInMem<VUniString, char16_t, kStorageUniInMem, 65535> {
 public:
  // Takes the buffer's contents as the text, or empties it when clear is set.
  VStrInMem(char16_t* buffer, int32_t capacity, bool clear) : VCharsInMem(buffer, capacity, clear) {}
  VStrInMem& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VStrInMem& operator=(const VStrInMem& other) {
    AssignString(other);
    return *this;
  }

  VValue* Clone() const override { return CloneOverBuffer(*this); }  // another object over the same buffer
  char16_t GetUniChar(int32_t n) const override;
  void SetUniChar(int32_t n, char16_t c) override;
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
