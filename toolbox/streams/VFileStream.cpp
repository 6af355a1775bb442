// VFileStream: reads and writes go through the buffer when they fit in it and straight to the file
// when they do not, instead of being split. A reader of a file that another stream is writing
// reads straight from the file after that stream's flush, since the writer's buffer may hold newer
// bytes than its own. Negative errors are failures of the file: positioning never clears them.
#include "toolbox/streams/VFileStream.h"

#include <cstring>

#include "toolbox/streams/VFile.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

// Buffers one contiguous run of a file's bytes, fBuffered of them from file offset fBufferStart,
// while fPosition says where the next read or write goes. Opening finds the end, allocates the
// buffer and, for a writer, attaches the stream to the file; PutRawData and GetRawData then move
// the bytes, and closing a writer flushes before the buffer is freed. Each read or write of the
// file sets the file's position first, because several streams may share one VFile. A nonzero
// fError blocks further reads and writes until SetPos clears it, where it may.
constexpr int32_t kFindPiece = 1024;

// Codes from 0 up to end of data may be cleared by moving; those above it are kept, as the
// negative ones are.
bool Clearable(int16_t error) { return error >= 0 && error <= kStreamEndOfData; }

}  // namespace

VFileStream::VFileStream(VFile* file, int8_t fork) : fFork(fork), fFile(file) {}

VFileStream::~VFileStream() {
  // The file must not keep referring to a stream that is gone.
  if (fFile && fFile->GetAttachedStream() == this) fFile->AttachStream(nullptr);
  FreeBuffer();
  if (fOwnsOpening && fFile && fFile->IsOpen()) fFile->CloseFile(false);
}

void VFileStream::AllocateBuffer() {
  fBufferStart = fBuffered = 0;
  if (fCapacity == 0) return;
  // A reader needs no window larger than the file: 300 bytes get a buffer of 300, and an empty
  // file gets none.
  if (!fWriting && fEnd < fCapacity) fCapacity = fEnd;
  while (fCapacity > 0 && !(fBuffer = reinterpret_cast<uint8_t*>(gDefaultMemoryMgr->NewPtr(int32_t(fCapacity)))))
    fCapacity /= 2;
  if (!fBuffer && fEnd != 0) fError = kStreamNoMemory;
}

void VFileStream::FreeBuffer() {
  if (fBuffer) gDefaultMemoryMgr->DisposePtr(fBuffer);
  fBuffer = nullptr;
  fBuffered = 0;
}

void VFileStream::CopyFileError() {
  if (const VFileError* last = fFile->GetErrorStack().GetLast()) fErrorStack.PushCopy(*last);
}

int16_t VFileStream::SetBufferSize(uint32_t bytes) {
  // Buffered writes must reach the file before the buffer is freed, because FreeBuffer drops them.
  if (fOpen && fWriting) Flush();
  FreeBuffer();
  fBufferStart = fPosition;
  fCapacity = bytes;
  if (fOpen && fCapacity != 0) AllocateBuffer();
  return fError;
}

int16_t VFileStream::Flush() {
  if (!fWriting || fError != 0 || fBuffered == 0) return fError;
  int16_t error = fFile->SetPos(int32_t(fBufferStart));
  if (error == 0) error = fFile->Write(fBuffer, int32_t(fBuffered));
  fError = error;
  if (error != 0) CopyFileError();
  fBuffered = 0;
  // The next buffered run begins at the stream's position, which may lie before the end of what
  // was just written.
  fBufferStart = fPosition;
  return fError;
}

int16_t VFileStream::OpenReading() {
  if (fOpen) return kStreamAlreadyOpen;
  if (!fFile) return kStreamNoData;
  // Stays false when the file was already open, so that closing the stream leaves it open for
  // whoever opened it.
  fOwnsOpening = false;
  if (!fFile->IsOpen()) {
    if (int16_t error = fFile->OpenFile(kFileOpenRead, fFork)) {
      fError = error;
      return kStreamCannotOpenFile;
    }
    fOwnsOpening = true;
  }
  fError = 0;
  fOpen = true;
  fWriting = false;
  fPosition = 0;
  const int32_t size = fFile->GetFileSize(fFork);
  fEnd = size > 0 ? uint32_t(size) : 0;
  if (fCapacity == 0) fCapacity = kDefaultBufferSize;
  AllocateBuffer();
  return fError;
}

int16_t VFileStream::OpenWriting() {
  if (fOpen) return kStreamAlreadyOpen;
  if (!fFile) return kStreamCannotOpenFile;
  const VFileStream* writer = fFile->GetAttachedStream();
  if (writer && writer != this) return kStreamAlreadyOpen;
  fOwnsOpening = false;
  if (fFile->IsOpen()) {
    if (!fFile->IsOpenForWriting()) return kStreamFileReadOnly;
  } else {
    if (int16_t error = fFile->OpenFile(kFileOpenWrite, fFork)) {
      fError = error;
      return kStreamCannotOpenFile;
    }
    fOwnsOpening = true;
  }
  fError = 0;
  fOpen = true;
  fWriting = true;
  fPosition = 0;
  const int32_t size = fFile->GetFileSize(fFork);
  fEnd = size > 0 ? uint32_t(size) : 0;
  // Starts at 0 and not at the old length, so that a cut drops old bytes that were not reached:
  // 300 bytes written over a file of 1000 leave 300 with the cut and 1000 without.
  fWrittenEnd = 0;
  fFile->AttachStream(this);
  if (fCapacity == 0) fCapacity = kDefaultBufferSize;
  AllocateBuffer();
  return fError;
}

int16_t VFileStream::CloseReading() {
  if (!fOpen) return fError;
  if (fWriting) return kStreamOpenForWriting;
  FreeBuffer();
  fOpen = false;
  fCapacity = 0;
  int16_t result = fError;
  if (fOwnsOpening) {
    result = fFile->CloseFile(false);
    fOwnsOpening = false;
  }
  fError = kStreamNotOpen;
  return result;
}

int16_t VFileStream::CloseWriting(bool cut) {
  if (!fOpen) return fError;
  if (!fWriting) return kStreamNotOpenForWriting;
  // The flush comes before the cut and the close, since it still writes to the file and may make
  // it longer.
  Flush();
  int16_t result = fError == kStreamEndOfData ? int16_t(0) : fError;
  fFile->AttachStream(nullptr);
  FreeBuffer();
  fOpen = false;
  fWriting = false;
  fCapacity = 0;
  if (cut) {
    const int16_t sized = fFile->SetEndOfFile(int32_t(fWrittenEnd));
    if (sized != 0 && result == 0) {
      CopyFileError();
      result = sized;
    }
  }
  if (fOwnsOpening) {
    const int16_t closed = fFile->CloseFile(false);
    if (closed != 0 && result == 0) {
      CopyFileError();
      result = closed;
    }
    fOwnsOpening = false;
  }
  fError = kStreamNotOpen;
  return result;
}

int16_t VFileStream::PutRawData(const void* data, int32_t count) {
  if (fError != 0) return fError;
  if (!fWriting) return kStreamNotOpenForWriting;
  if (count <= 0) return 0;
  const auto n = uint32_t(count);
  // A write before the buffer, beyond its window, or behind a gap in it goes out after a flush.
  if (fPosition < fBufferStart || fPosition > fBufferStart + fBuffered ||
      uint64_t(fPosition) + n > uint64_t(fBufferStart) + fCapacity) {
    // With 65000 bytes buffered from 0 and a capacity of 65536, a write of 1000 would end at
    // 66000, so the buffer goes out first and restarts at 65000.
    if (Flush() != 0) return fError;
  }
  if (fBuffered == 0) fBufferStart = fPosition;
  const uint32_t offset = fPosition - fBufferStart;
  // After a flush the offset is 0, so only a write larger than the whole buffer comes here: with
  // 65536, a write of 100000 goes straight out and one of 1000 is copied.
  if (n > fCapacity - offset) {
    int16_t error = fFile->SetPos(int32_t(fPosition));
    if (error == 0) error = fFile->Write(data, count);
    if (error != 0) {
      CopyFileError();
      return fError = error;
    }
  } else {
    std::memcpy(fBuffer + offset, data, n);
    // A write over bytes already buffered must not shorten the run: 10 bytes at offset 0 of 50
    // buffered leave 50.
    if (offset + n > fBuffered) fBuffered = offset + n;
  }
  fPosition += n;
  if (fPosition > fEnd) fEnd = fPosition;
  if (fPosition > fWrittenEnd) fWrittenEnd = fPosition;
  if (fBuffered == 0) fBufferStart = fPosition;
  return 0;
}

int16_t VFileStream::ReadStraight(uint8_t* out, int32_t* count) {
  const int32_t wanted = *count;
  int16_t error = fFile->SetPos(int32_t(fPosition));
  if (error == 0) error = fFile->Read(out, count);
  if (error != 0 && error != kStreamEndOfData) {
    *count = 0;
    return fError = error;
  }
  if (*count < wanted) fError = kStreamEndOfData;
  return fError;
}

int16_t VFileStream::ReadWhileAnotherWrites(VFileStream& writer, uint8_t* out, int32_t* count) {
  writer.Flush();
  // The file's length is brought to the writer's end and read back, as this reader's fEnd dates
  // from its opening or its last such read.
  fFile->SetEndOfFile(int32_t(writer.fEnd));
  const int32_t size = fFile->GetFileSize(fFork);
  fEnd = size > 0 ? uint32_t(size) : 0;
  return ReadStraight(out, count);
}

int16_t VFileStream::GetRawData(void* buffer, int32_t* count) {
  if (fError != 0) {
    *count = 0;
    return fError;
  }
  if (fWriting) {
    *count = 0;
    return kStreamOpenForWriting;
  }
  if (*count <= 0) {
    *count = 0;
    return 0;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  auto n = uint32_t(*count);
  VFileStream* writer = fFile->GetAttachedStream();
  if (writer && writer != this) {
    ReadWhileAnotherWrites(*writer, out, count);
  } else if (fPosition >= fBufferStart && uint64_t(fPosition) + n <= uint64_t(fBufferStart) + fBuffered) {
    std::memcpy(out, fBuffer + (fPosition - fBufferStart), n);
  } else if (n <= fCapacity) {
    // Fills the whole buffer, not just the n bytes asked for, so that small reads after it are
    // served from memory.
    int32_t got = int32_t(fCapacity);
    int16_t error = fFile->SetPos(int32_t(fPosition));
    if (error == 0) error = fFile->Read(fBuffer, &got);
    fBufferStart = fPosition;
    fBuffered = 0;
    if (error != 0 && error != kStreamEndOfData) {
      *count = 0;
      return fError = error;
    }
    fBuffered = uint32_t(got);
    // With 30 bytes left and 50 asked for, 30 are delivered together with end of data; reading
    // exactly to the end gives no error.
    if (fBuffered < n) {
      n = fBuffered;
      fError = kStreamEndOfData;
    }
    std::memcpy(out, fBuffer, n);
    *count = int32_t(n);
  } else {
    ReadStraight(out, count);
  }
  fPosition += uint32_t(*count);
  return fError;
}

int32_t VFileStream::GetPos() { return fOpen && (fError == 0 || fError == kStreamEndOfData) ? int32_t(fPosition) : -1; }

int64_t VFileStream::GetRemaining() {
  VFileStream* writer = fFile ? fFile->GetAttachedStream() : nullptr;
  if (writer && writer != this) return kRemainingUnknown;
  return VStream::GetRemaining();
}

int16_t VFileStream::SetSize(int32_t size) {
  if (fError != 0) return fError;
  if (!fWriting) return kStreamNotOpenForWriting;
  if (size < 0) return fError = kStreamNotSupported;
  fEnd = fWrittenEnd = uint32_t(size);
  // Bytes past the new end leave the buffer, or a later flush would lengthen the file again: 50
  // buffered from 100 become 20 for a size of 120 and 0 for a size of 80.
  if (fBufferStart + fBuffered > fEnd) fBuffered = fEnd > fBufferStart ? fEnd - fBufferStart : 0;
  fError = fFile->SetEndOfFile(size);
  if (fError != 0) CopyFileError();
  return fError;
}

int16_t VFileStream::SetPos(int32_t position) {
  if (!Clearable(fError)) return fError;
  if (position < 0) return fError = kStreamEndOfData;
  fError = 0;
  const auto p = uint32_t(position);
  if (!fWriting) {
    fPosition = p;
    if (p > fEnd) fError = kStreamEndOfData;
    return fError;
  }
  // The buffer holds no gaps, so a move past its last byte writes it out first; a move back leaves
  // it for PutRawData to judge.
  if (p > fBufferStart + fBuffered && Flush() != 0) return fError;
  fPosition = p;
  if (fBuffered == 0) fBufferStart = p;
  if (p > fEnd) {
    fError = fFile->SetEndOfFile(position);
    if (fError != 0) CopyFileError();
    fEnd = p;
  }
  // Moving to the end, or beyond it, keeps all the bytes before.
  if (p == fEnd && p > fWrittenEnd) fWrittenEnd = p;
  return fError;
}

// Scans the bytes from the position on, through the buffer where it holds them and through
// pieces read from the file elsewhere; a value may straddle two pieces.
int32_t VFileStream::FindBytes(const void* value, int32_t size) {
  if (!fOpen || fWriting || fError != 0) return 0;
  uint8_t piece[kFindPiece];
  const uint8_t* window = nullptr;
  uint64_t windowStart = 0;
  uint64_t windowLength = 0;
  for (uint64_t i = fPosition; i + uint32_t(size) <= fEnd; ++i) {
    // A value that would run past the window is looked for in a new one starting at i: with 4
    // bytes and a piece of 1024, offset 1020 still fits and 1021 starts a new piece.
    if (i < windowStart || i + uint32_t(size) > windowStart + windowLength) {
      if (i >= fBufferStart && i + uint32_t(size) <= uint64_t(fBufferStart) + fBuffered) {
        window = fBuffer;
        windowStart = fBufferStart;
        windowLength = fBuffered;
      } else {
        int32_t got = fEnd - i < uint64_t(kFindPiece) ? int32_t(fEnd - i) : kFindPiece;
        int16_t error = fFile->SetPos(int32_t(i));
        if (error == 0) error = fFile->Read(piece, &got);
        if ((error != 0 && error != kStreamEndOfData) || got < size) return 0;
        window = piece;
        windowStart = i;
        windowLength = uint64_t(got);
      }
    }
    // The answer is the offset of the match plus 1, so that 0 can mean not found: a match at
    // offset 0 answers 1. fPosition and the buffer stay as they were.
    if (std::memcmp(window + (i - windowStart), value, size_t(size)) == 0) return int32_t(i + 1);
  }
  return 0;
}

int32_t VFileStream::FindByte(uint8_t value) { return FindBytes(&value, 1); }

int32_t VFileStream::FindWord(int16_t value) { return FindBytes(&value, 2); }

int32_t VFileStream::FindLong(int32_t value) { return FindBytes(&value, 4); }
