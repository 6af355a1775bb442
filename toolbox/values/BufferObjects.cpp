#include "toolbox/values/BufferObjects.h"

CBufferTemp::CBufferTemp(bool swap, bool shortage) { InitWriteBuffer(&fBuffer, swap, shortage); }

CBufferTemp::~CBufferTemp() { DisposeWriteBuffer(&fBuffer); }

TbHandle CBufferTemp::GetHandle() { return TrimWriteBuffer(&fBuffer); }

TbHandle CBufferTemp::DetachHandle() {
  TbHandle handle = TrimWriteBuffer(&fBuffer);
  fBuffer.block = nullptr;
  fBuffer.capacity = fBuffer.end = fBuffer.readPosition = 0;
  return handle;
}

CReadBufferHandle::CReadBufferHandle(TbHandle handle, bool swap) { InitReadBuffer(&fBuffer, swap, handle); }

int16_t CReadBufferHandle::ReadWord() {
  int16_t error = 0;
  return ReadBufferWord(&fBuffer, &error);
}

int32_t CReadBufferHandle::ReadLong() {
  int16_t error = 0;
  return ReadBufferLong(&fBuffer, &error);
}

int32_t CReadBufferHandle::ReadBytes(void* destination, int32_t length) {
  return ReadBufferBytes(&fBuffer, destination, length) == 0 ? length : 0;
}
