#include "toolbox/values/VObject.h"

#include <cstdlib>
#include <cstring>

#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbDebug.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VPtrStream.h"

namespace {
void PassWarning(const char* what) {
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

bool VObject::operator==(const VObject&) const {
  PassWarning("Use of default == operator");
  return false;
}

int32_t VObject::ReadFromStream(VStream&, int32_t) { return kNotSupported; }

int32_t VObject::WriteToStream(VStream&, int32_t) const { return kNotSupported; }

int32_t VObject::LoadFromHandle(TbHandle handle, int32_t tag) {
  TbHandle variable = handle;
  VHandleStream stream(&variable);
  if (int16_t err = stream.OpenReading()) return err;
  int32_t read = ReadFromStream(stream, tag);
  int16_t closed = stream.CloseReading();
  return read != 0 ? read : closed;
}

// The handle ends up holding exactly what the object wrote: a handle that held more before would
// otherwise keep its old bytes behind the new data.
int32_t VObject::SaveToHandle(TbHandle* variable, int32_t tag) const {
  VHandleStream stream(variable);
  if (int16_t err = stream.OpenWriting()) return err;
  int32_t written = WriteToStream(stream, tag);
  int32_t end = stream.GetPos();
  int16_t closed = stream.CloseWriting(true);
  if (written == 0 && closed == 0 && end >= 0 && variable && *variable && TbGetHandleSize(*variable) > end) {
    closed = SetMemHandleSize(*variable, end);
  }
  return written != 0 ? written : closed;
}

int32_t VObject::LoadFromPtr(const void* data, int32_t size, int32_t tag) {
  VPtrStream stream(data, size);
  if (int16_t err = stream.OpenReading()) return err;
  int32_t read = ReadFromStream(stream, tag);
  int16_t closed = stream.CloseReading();
  return read != 0 ? read : closed;
}

bool VObject::QueryLong(int32_t, int32_t* result) const {
  *result = 0;
  return true;
}

void* VObject::operator new(std::size_t size) noexcept { return std::malloc(size); }

void VObject::operator delete(void* block) noexcept { std::free(block); }

void IRefCountable::Release() {
  if (--fRefCount > 0) return;
  ++fRefCount;  // the count the object had, for whatever its destructor looks at
  delete this;
}
