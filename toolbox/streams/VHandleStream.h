// VHandleStream: a stream over the data of a relocatable handle of the memory manager, which it
// grows as it is written (to the end of the write plus 1024 bytes). The handle stays locked while
// the stream is open; the stream never disposes of a handle that its caller can reach.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VStream.h"

class VHandleStream : public VStream {
 public:
  // With a variable holding a handle the stream works on it; a variable holding none receives a
  // new empty handle, which the caller owns; without a variable the stream makes its own.
  explicit VHandleStream(TbHandle* variable = nullptr);
  ~VHandleStream() override;

  int16_t OpenReading() override;
  // Keeps the data and overwrites it from the start.
  int16_t OpenWriting() override;
  int16_t CloseReading() override;
  // With cut, and no error above 200, the handle is cut to the data's length.
  int16_t CloseWriting(bool cut) override;
  int16_t PutRawData(const void* data, int32_t count) override;
  int16_t GetRawData(void* buffer, int32_t* count) override;
  int32_t GetSize() override { return int32_t(fLength); }
  int32_t GetPos() override;
  // Reserves room; never below the data already held.
  int16_t SetSize(int32_t size) override;
  int16_t SetPos(int32_t position) override;
  int16_t MovePos(int32_t offset) override { return SetPos(int32_t(fPosition + uint32_t(offset))); }
  int32_t FindByte(uint8_t value) override;
  int32_t FindWord(int16_t value) override;
  int32_t FindLong(int32_t value) override;

  // Where the writes since the opening for writing reach: beyond the position when the writer
  // went back over what it wrote.
  uint32_t GetWrittenEnd() const { return fWrittenEnd; }

 private:
  bool Resize(uint32_t size);  // unlocks, resizes and locks again; the capacity follows
  int32_t FindBytes(const void* value, int32_t size) const;
  void Reset();

  bool fOpen = false;
  bool fWriting = false;
  TbHandle fHandle = nullptr;
  char* fData = nullptr;  // null while an empty handle open for writing is not locked yet
  uint32_t fPosition = 0;
  uint32_t fLength = 0;
  uint32_t fCapacity = 0;
  uint32_t fWrittenEnd = 0;
  bool fOwnsHandle = false;
};
