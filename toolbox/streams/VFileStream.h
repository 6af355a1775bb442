// VFileStream: the stream over a file on disk, buffered in one block of the memory manager (64 KB
// unless chosen, never larger than the file when reading, halved while memory is short). It opens
// a closed file itself and closes it again; while it writes, the file refers to it, so the file
// answers the stream's size and refuses a second writer.
#pragma once

#include <cstdint>

#include "toolbox/values/VStream.h"

class VFile;

class VFileStream : public VStream {
 public:
  static constexpr uint32_t kDefaultBufferSize = 65536;

  // The file is not owned; the fork goes to VFile::OpenFile as it is.
  VFileStream(VFile* file, int8_t fork);
  // Frees the buffer and closes a file the stream opened. It does not flush: a writing stream is
  // closed with CloseWriting first.
  ~VFileStream() override;

  // 0 makes every read and write go straight to the file. Answers the error.
  int16_t SetBufferSize(uint32_t bytes);
  // Writes what is buffered to the file (writing only); stores and answers the error.
  int16_t Flush();

  int16_t OpenReading() override;
  int16_t OpenWriting() override;
  int16_t CloseReading() override;
  // The cut leaves the file as long as this opening wrote it (older bytes beyond are dropped).
  // Answers the first failure of the last flush, the cut and the file's close.
  int16_t CloseWriting(bool cut) override;
  int16_t PutRawData(const void* data, int32_t count) override;
  int16_t GetRawData(void* buffer, int32_t* count) override;
  int32_t GetSize() override { return int32_t(fEnd); }
  int32_t GetPos() override;
  int16_t SetSize(int32_t size) override;
  int16_t SetPos(int32_t position) override;
  int16_t MovePos(int32_t offset) override { return SetPos(int32_t(fPosition) + offset); }
  int32_t FindByte(uint8_t value) override;
  int32_t FindWord(int16_t value) override;
  int32_t FindLong(int32_t value) override;
  // Cannot be told while another stream writes the file: it may still grow.
  int64_t GetRemaining() override;

 private:
  void AllocateBuffer();
  void FreeBuffer();
  // The file's last failure onto this stream's error stack.
  void CopyFileError();
  int16_t ReadStraight(uint8_t* out, int32_t* count);
  int16_t ReadWhileAnotherWrites(VFileStream& writer, uint8_t* out, int32_t* count);
  int32_t FindBytes(const void* value, int32_t size);

  bool fOwnsOpening = false;
  bool fOpen = false;
  bool fWriting = false;
  int8_t fFork;
  VFile* fFile;
  uint32_t fPosition = 0;
  uint32_t fEnd = 0;
  uint32_t fWrittenEnd = 0;  // where this opening's writes reach: what a cut keeps
  uint32_t fBufferStart = 0;
  uint32_t fBuffered = 0;
  uint32_t fCapacity = 0;
  uint8_t* fBuffer = nullptr;
};
