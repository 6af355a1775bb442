// VHandleStreamVIT: the results of the stream head and tail are not checked by the helpers; the
// object's own read or write decides.
#include "toolbox/values/VHandleStreamVIT.h"

#include "platform/porting/TbErrors.h"

int32_t VHandleStreamVIT::ReadBytes(void* buffer, int32_t count) {
  int32_t available = fData.GetCount() - fPosition;
  fError = 0;
  if (count < 0) count = 0;
  if (count > available) {
    count = available;
    fError = kStreamVITEndOfData;
  }
  if (count > 0) fData.ReadBytes(buffer, fPosition, count);
  fLastCount = count;
  fPosition += count;
  return fError;
}

int32_t VHandleStreamVIT::WriteBytes(const void* buffer, int32_t count) {
  if (fPosition != fData.GetCount()) return kStreamVITNotAtEnd;
  if (fData.AppendBytes(buffer, count) < 0) {
    fError = kTbMemFullErr;
    fLastCount = 0;
    return fError;
  }
  fError = 0;
  fLastCount = count;
  fPosition = fData.GetCount();
  return 0;
}

int64_t VHandleStreamVIT::GetRemaining() {
  int32_t count = fData.GetCount();
  return fPosition >= count ? 0 : int64_t(count) - fPosition;
}

int32_t VHandleStreamVIT::AttachHandle(TbHandle handle) {
  fData.AttachHandle(handle);
  fPosition = 0;
  return 0;
}

int32_t VHandleStreamVIT::DetachHandle(TbHandle* handle) {
  *handle = fData.DetachHandle();
  fPosition = 0;
  return 0;
}

int32_t ReadObjectFromHandle(VStreamableObject& object, TbHandle handle) {
  VHandleStreamVIT stream;
  stream.AttachHandle(handle);
  stream.ReadHeader();
  int32_t result = object.ReadContent(stream, 0);
  stream.EndReading();
  TbHandle same;
  stream.DetachHandle(&same);
  return result;
}

int32_t WriteObjectToHandle(const VStreamableObject& object, TbHandle* handle) {
  VHandleStreamVIT stream;
  stream.WriteHeader();
  int32_t result = object.WriteContent(stream);
  stream.EndWriting();
  stream.DetachHandle(handle);
  return result;
}
