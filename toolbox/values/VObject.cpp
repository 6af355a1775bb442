/*
 * Gives derived classes their fallback behaviour. Loading and saving through handles or pointers
 * passes the object to the installed ObjectStreamServices, so no concrete stream class is named
 * here.
 */
#include "toolbox/values/VObject.h"

#include <cstdlib>
#include <cstring>

#include "platform/porting/TbDebug.h"
#include "toolbox/values/ObjectStreamServices.h"

namespace {
void PassWarning(const char* what) {
  // A Pascal string: the length in byte 0, then at most 255 characters. The fixed parts use 58,
  // leaving 197 for what.
  unsigned char message[256];
  const char* text[] = {"Warning !!!\n", what, "\nPlease fix this situation as soon as possible"};
  size_t length = 0;
  for (const char* part : text) {
    size_t n = std::strlen(part);
    std::memcpy(message + 1 + length, part, n);
    length += n;
  }
  message[0] = static_cast<unsigned char>(length);
  TbDebugStr(message);
}
}  // namespace

VObject::VObject(const VObject&) { PassWarning("Use of default copy construcutor"); }

VObject& VObject::operator=(const VObject&) {
  PassWarning("Use of default = operator");
  return *this;
}

// Answers false even for an object compared with itself.
bool VObject::operator==(const VObject&) const {
  PassWarning("Use of default == operator");
  return false;
}

int32_t VObject::ReadFromStream(VStream&, int32_t) { return kNotSupported; }

int32_t VObject::WriteToStream(VStream&, int32_t) const { return kNotSupported; }

int32_t VObject::LoadFromHandle(TbHandle handle, int32_t tag) {
  return Installed<ObjectStreamServices>().loadFromHandle(*this, handle, tag);
}

int32_t VObject::SaveToHandle(TbHandle* variable, int32_t tag) const {
  return Installed<ObjectStreamServices>().saveToHandle(*this, variable, tag);
}

int32_t VObject::LoadFromPtr(const void* data, int32_t size, int32_t tag) {
  return Installed<ObjectStreamServices>().loadFromPtr(*this, data, size, tag);
}

// Any key yields 0 and true, and result must point to storage.
bool VObject::QueryLong(int32_t, int32_t* result) const {
  *result = 0;
  return true;
}

// Being noexcept, a null from here makes the new expression yield null without running the
// constructor.
void* VObject::operator new(std::size_t size) noexcept { return std::malloc(size); }

void VObject::operator delete(void* block) noexcept { std::free(block); }

void IRefCountable::Release() {
  // From 2 references this leaves 1 and returns; from 1 it goes on to delete.
  if (--fRefCount > 0) return;
  ++fRefCount;  // the count the object had, for whatever its destructor looks at
  delete this;
}
