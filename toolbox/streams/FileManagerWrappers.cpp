// FileManagerWrappers: the second try waits at least ten ticks, yielding nothing: the error is taken
// for a passing one of the device, and the wait is short.
#include "toolbox/streams/FileManagerWrappers.h"

#include <cstring>

#include "platform/porting/TbByteSwap.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/FileLengths.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr uint32_t kRetryWaitTicks = 10;
constexpr int32_t kZeroBlock = 512;
constexpr int32_t kRecord64Size = 64;
constexpr int16_t kRecord64Template = 44;
constexpr int32_t kOtherByteOrder = 0;  // any mark but kSwapHostOrder

// LastMemError takes the result in 16 bits; when one wrapper comes here several times, the last
// result is the one left there.
TbOSErr Keep(TbOSErr result) {
  LastMemError = int16_t(result);
  return result;
}

// Notes the mark first because a failed transfer may have moved it; the second try seeks back
// there and does the whole range again. Only kTbIoErr earns that try: an end of file, for example,
// comes back at once.
template <typename Transfer>
TbOSErr WithOneRetry(int32_t count, int16_t refNum, Transfer transfer) {
  int32_t start = 0;
  Keep(GetFilePosition(refNum, &start));
  int32_t n = count;
  const TbOSErr first = Keep(transfer(&n));
  if (first != kTbIoErr) return first;
  const uint32_t since = TbTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFFC to 6 is 10
  // ticks.
  while (TbTickCount() - since < kRetryWaitTicks) {
  }
  Keep(SeekFile(refNum, kTbFsFromStart, start));
  // The first try may have replaced n with the count it moved.
  n = count;
  return Keep(transfer(&n));
}

// A failed spec skips the opening, and its error is the one kept; 0 therefore stands for no file.
int16_t Open(const unsigned char* name, int16_t vRefNum, int8_t permission) {
  TbFileSpec spec{};
  TbOSErr err = TbMakeFileSpec(vRefNum, 0, name, &spec);
  int16_t refNum = 0;
  if (err == 0) err = TbOpenDataFork(&spec, permission, &refNum);
  Keep(err);
  return err == 0 ? refNum : 0;
}

}  // namespace

TbOSErr ReadFileBytes(void* buffer, int32_t count, int16_t refNum) {
  return Keep(TbFSRead(refNum, &count, buffer));
}

TbOSErr ReadFileBytesRetry(void* buffer, int32_t count, int16_t refNum) {
  return WithOneRetry(count, refNum, [&](int32_t* n) { return TbFSRead(refNum, n, buffer); });
}

TbOSErr WriteFileBytesRetry(const void* buffer, int32_t count, int16_t refNum) {
  if (count == 0) return 0;
  return WithOneRetry(count, refNum, [&](int32_t* n) { return TbFSWrite(refNum, n, buffer); });
}

TbOSErr WriteFileLong(int32_t value, int16_t refNum, bool noSwap) {
  uint8_t bytes[4];
  if (noSwap) {
    std::memcpy(bytes, &value, 4);
  } else {
    // Shifting gives the same file bytes on any host: 0x01020304 goes out as 01 02 03 04.
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(uint32_t(value) >> (24 - 8 * i));
  }
  return WriteFileBytesRetry(bytes, 4, refNum);
}

TbOSErr WriteFileWord(int16_t value, int16_t refNum, bool noSwap) {
  uint8_t bytes[2];
  if (noSwap) {
    std::memcpy(bytes, &value, 2);
  } else {
    bytes[0] = uint8_t(uint16_t(value) >> 8);
    bytes[1] = uint8_t(value);
  }
  return WriteFileBytesRetry(bytes, 2, refNum);
}

TbOSErr WriteFileRecord64(const void* record, int16_t refNum, bool noSwap) {
  if (noSwap) return WriteFileBytesRetry(record, kRecord64Size, refNum);
  uint8_t copy[kRecord64Size];
  // The conversion works in place, so it is done on a copy and the caller's record stays as it
  // was.
  std::memcpy(copy, record, kRecord64Size);
  int32_t converted = 0;
  ByteSwapRecordByTemplateFromHost(kRecord64Template, copy, kOtherByteOrder, &converted, kRecord64Size);
  return WriteFileBytesRetry(copy, kRecord64Size, refNum);
}

int16_t OpenFileByName(const unsigned char* name, int16_t vRefNum) { return Open(name, vRefNum, kTbFsRdWrPerm); }

int16_t OpenFileWithPermission(const unsigned char* name, int16_t vRefNum, int8_t permission) {
  return Open(name, vRefNum, permission == 0 ? int8_t(kTbFsRdWrPerm) : permission);
}

TbOSErr CloseFileRef(int16_t refNum) { return Keep(TbCloseFile(refNum)); }

TbOSErr SetFilePosition(int32_t position, int16_t refNum) { return Keep(TbSetFPos(refNum, kTbFsFromStart, position)); }

TbOSErr ExtendFileTo(int16_t refNum, int32_t size) {
  int32_t end = 0;
  Keep(GetFileLength(refNum, &end));
  if (end < size) {
    Keep(SeekFile(refNum, kTbFsFromStart, end));
    // Rounds up to whole blocks; the final SetFileLength cuts the excess. From 1000 to 1600 bytes,
    // (600 + 511) / 512 gives 2 blocks, which reach 2024 before the cut.
    const int32_t blocks = (size - end + kZeroBlock - 1) / kZeroBlock;
    // One allocation lets several blocks go out in one write; a single block, or a failed
    // allocation, uses the static zeros block by block.
    TbPtr zeros = blocks > 1 ? TbNewPtrClear(blocks * kZeroBlock) : nullptr;
    if (zeros) {
      WriteFileBytesRetry(zeros, blocks * kZeroBlock, refNum);
      TbDisposePtr(zeros);
    } else {
      static const uint8_t kZeros[kZeroBlock] = {};
      for (int32_t i = 0; i < blocks; ++i) WriteFileBytesRetry(kZeros, kZeroBlock, refNum);
    }
  }
  return Keep(SetFileLength(refNum, size));
}

void MoveMemoryBlock(const void* source, void* destination, int32_t length) {
  // A negative length would become a huge size_t, so it moves nothing, as 0 does.
  if (length > 0) std::memmove(destination, source, size_t(length));
}
