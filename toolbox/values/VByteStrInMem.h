// VMacStrInMem, VAnsiStrInMem and their templates VMacStr<N>, VAnsiStr<N>: 8-bit strings of fixed
// capacity whose storage is exactly a length-prefixed string followed by a 0 byte, so the older
// code can wrap its own buffers without copying. The caller's buffer holds capacity + 2 bytes
// (a TbStr255 therefore holds capacity 254); the capacity is at most 255.
#pragma once

#include "toolbox/values/VCharsInMem.h"

class VMacStrInMem : public VCharsInMem<VMacString, unsigned char, kStorageMacInMem, 255> {
 public:
  VMacStrInMem(unsigned char* buffer, int32_t capacity, bool clear) : VCharsInMem(buffer, capacity, clear) {}
  VMacStrInMem& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VMacStrInMem& operator=(const VMacStrInMem& other) {
    AssignString(other);
    return *this;
  }
  VValue* Clone() const override { return CloneOverBuffer(*this); }
};

class VAnsiStrInMem : public VCharsInMem<VAnsiString, unsigned char, kStorageAnsiInMem, 255> {
 public:
  VAnsiStrInMem(unsigned char* buffer, int32_t capacity, bool clear) : VCharsInMem(buffer, capacity, clear) {}
  VAnsiStrInMem& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VAnsiStrInMem& operator=(const VAnsiStrInMem& other) {
    AssignString(other);
    return *this;
  }
  VValue* Clone() const override { return CloneOverBuffer(*this); }
};

template <int N>
class VMacStr : public VMacStrInMem {
  static_assert(N > 0 && N <= 255);

 public:
  VMacStr() : VMacStrInMem(fBuffer, N, true) {}
  VMacStr(const VString& other) : VMacStrInMem(fBuffer, N, true) { AssignString(other); }
  VMacStr(const VMacStr& other) : VMacStrInMem(fBuffer, N, true) { AssignString(other); }
  VMacStr& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VMacStr& operator=(const VMacStr& other) {
    AssignString(other);
    return *this;
  }

  static VMacStr VMacStrFromString(const VString& other) { return VMacStr(other); }

  VValue* Clone() const override { return new VMacStr(*this); }

 private:
  unsigned char fBuffer[N + 2];
};

template <int N>
class VAnsiStr : public VAnsiStrInMem {
  static_assert(N > 0 && N <= 255);

 public:
  VAnsiStr() : VAnsiStrInMem(fBuffer, N, true) {}
  VAnsiStr(const VString& other) : VAnsiStrInMem(fBuffer, N, true) { AssignString(other); }
  VAnsiStr(const VAnsiStr& other) : VAnsiStrInMem(fBuffer, N, true) { AssignString(other); }
  VAnsiStr& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VAnsiStr& operator=(const VAnsiStr& other) {
    AssignString(other);
    return *this;
  }

  VValue* Clone() const override { return new VAnsiStr(*this); }

 private:
  unsigned char fBuffer[N + 2];
};
