// CBufferTemp and CReadBufferHandle: a ByteBuffer wrapped as an object for the newer code: a
// growable temporary buffer that owns its block until it hands it over, and a reader over a handle
// its caller keeps.
#pragma once

#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/VObject.h"

class CBufferTemp : public VObject {
 public:
  CBufferTemp(bool swap, bool shortage);
  ~CBufferTemp() override;
  CBufferTemp(const CBufferTemp&) = delete;
  CBufferTemp& operator=(const CBufferTemp&) = delete;

  int16_t WriteBytes(const void* source, int32_t length) { return WriteBufferBytes(&fBuffer, source, length); }
  int16_t WriteCString(const char* text) { return text ? WriteBufferCString(&fBuffer, text) : fBuffer.error; }
  int16_t WriteWord(int16_t value) { return WriteBufferWord(&fBuffer, value); }
  int16_t WriteLong(int32_t value) { return WriteBufferLong(&fBuffer, value); }
  int16_t WriteValueText(const VString& text, bool raw) { return WriteBufferValueText(&fBuffer, text, raw); }
  int32_t GetSize() const { return fBuffer.end; }
  TbHandle GetHandle();     // trimmed to the data; the object keeps it
  TbHandle DetachHandle();  // trimmed; the caller owns it from now on
  ByteBuffer& GetBuffer() { return fBuffer; }

 private:
  ByteBuffer fBuffer;
};

class CReadBufferHandle : public VObject {
 public:
  CReadBufferHandle(TbHandle handle, bool swap);
  CReadBufferHandle(const CReadBufferHandle&) = delete;
  CReadBufferHandle& operator=(const CReadBufferHandle&) = delete;

  int16_t ReadWord();  // 0 at the end of the data
  int32_t ReadLong();
  int32_t ReadBytes(void* destination, int32_t length);  // the length when read, 0 when the data ran out
  bool AtEnd() const { return fBuffer.readPosition >= fBuffer.end; }
  void SetSwap(bool swap) { SetBufferSwap(&fBuffer, swap); }
  ByteBuffer& GetBuffer() { return fBuffer; }

 private:
  ByteBuffer fBuffer;
};
