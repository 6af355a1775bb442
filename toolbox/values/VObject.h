// VObject: root of nearly every class. No data; a virtual destructor, stream operations whose
// defaults answer "not supported", class-level allocation that answers null when memory is out,
// and a trap that reports the compiler-made copy operations, which no class should rely on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ValueCodes.h"

class VStream;

class VObject {
 public:
  VObject() = default;
  VObject(const VObject&);
  VObject& operator=(const VObject&);
  virtual ~VObject() = default;

  bool operator==(const VObject&) const;

  virtual int32_t ReadFromStream(VStream& stream, int32_t tag);
  virtual int32_t WriteToStream(VStream& stream, int32_t tag) const;
  // The same through a handle stream over the handle, over the caller's handle variable (a new
  // handle, which the caller owns, when it holds none), or over a block of bytes; those streams
  // are the streams folder's, reached through ObjectStreamServices.
  virtual int32_t LoadFromHandle(TbHandle handle, int32_t tag);
  virtual int32_t SaveToHandle(TbHandle* variable, int32_t tag) const;
  virtual int32_t LoadFromPtr(const void* data, int32_t size, int32_t tag);
  virtual bool QueryLong(int32_t key, int32_t* result) const;

  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void*, void*) noexcept {}
};

// Reference-count mix-in: born with one reference; the last Release deletes the object.
class IRefCountable {
 public:
  IRefCountable() = default;
  IRefCountable(const IRefCountable&) : fRefCount(1) {}
  IRefCountable& operator=(const IRefCountable&) { return *this; }
  virtual ~IRefCountable() = default;

  void Retain() { ++fRefCount; }
  void Release();
  int32_t GetRefCount() const { return fRefCount; }

 private:
  int32_t fRefCount = 1;
};
