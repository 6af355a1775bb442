// VMacStrInMem, VAnsiStrInMem and their templates VMacStr<N>, VAnsiStr<N>: 8-bit strings of fixed
// capacity whose storage is exactly a length-prefixed string followed by a 0 byte, so the older
// code can wrap its own buffers without copying. The caller's buffer holds capacity + 2 bytes
// (a TbStr255 therefore holds capacity 254); the capacity is at most 255.
#pragma once

#include "VString.h"

namespace byte_str_detail {
int32_t ClampCapacity(int32_t capacity);
void Empty(unsigned char* chars);
bool SetLength(unsigned char* chars, int32_t capacity, int32_t n);
}  // namespace byte_str_detail

class VMacStrInMem : public VMacString {
 public:
  VMacStrInMem(unsigned char* buffer, int32_t capacity, bool clear);
  VMacStrInMem& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VMacStrInMem& operator=(const VMacStrInMem& other) {
    AssignString(other);
    return *this;
  }
  VValue* Clone() const override;  // another object over the same buffer
  bool IsBlockBased() const override { return false; }
  int32_t GetStorageKind() const override { return kStorageMacInMem; }
  void Empty(bool = false) override { byte_str_detail::Empty(fChars); }
  int32_t GetLength() const override { return fChars[0]; }
  void Terminate() override { fChars[1 + fChars[0]] = 0; }
  void* LockChars() const override { return fChars + 1; }
  void UnlockChars() const override {}
  bool SetLength(int32_t n) override { return byte_str_detail::SetLength(fChars, fCapacity, n); }

 protected:
  unsigned char* fChars;
};

class VAnsiStrInMem : public VAnsiString {
 public:
  VAnsiStrInMem(unsigned char* buffer, int32_t capacity, bool clear);
  VAnsiStrInMem& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  VAnsiStrInMem& operator=(const VAnsiStrInMem& other) {
    AssignString(other);
    return *this;
  }
  VValue* Clone() const override;  // another object over the same buffer
  bool IsBlockBased() const override { return false; }
  int32_t GetStorageKind() const override { return kStorageAnsiInMem; }
  void Empty(bool = false) override { byte_str_detail::Empty(fChars); }
  int32_t GetLength() const override { return fChars[0]; }
  void Terminate() override { fChars[1 + fChars[0]] = 0; }
  void* LockChars() const override { return fChars + 1; }
  void UnlockChars() const override {}
  bool SetLength(int32_t n) override { return byte_str_detail::SetLength(fChars, fCapacity, n); }

 protected:
  unsigned char* fChars;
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
