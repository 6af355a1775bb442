// DataFileSegments: positioned reads and writes go through the porting layer's open files by their
// reference numbers; the one retry after -36 waits at least 10 ticks (yielding in a process).
#include "server/engine/DataFileSegments.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataFileBytes.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineState.h"
#include "server/engine/EngineWaits.h"
#include "server/engine/SegmentBitmaps.h"
#include "server/index/CachePool.h"

namespace {

constexpr uint32_t kRetryTicks = 10;

DataFileSegmentsState& S() { return gEngineState.segments; }

// Records the result on its way out, so a return through here keeps EngineLastError equal to what
// the caller receives, success included.
int16_t Done(int16_t err) {
  EngineLastError = err;
  return err;
}

// A cleared record has refNum 0, so the open flag is tested as well as the number.
SegmentInfo* SegmentOfRefNum(int16_t refNum) {
  for (int32_t i = 0; i < S().count; ++i)
    if (S().records[i].open && S().records[i].refNum == refNum) return &S().records[i];
  return nullptr;
}

// pread may deliver less than was asked, so the loop goes on from what has arrived. A read of 0
// bytes is the end of the file and answers a code that WithRetry does not try again.
int16_t ReadOnce(int fd, void* buffer, int32_t count, int64_t offset) {
  int64_t done = 0;
  while (done < count) {
    ssize_t n = pread(fd, static_cast<char*>(buffer) + done, size_t(count - done), off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return kEngineIOError;
    if (n == 0) return kEngineAddressOutOfRange;
    done += n;
  }
  return 0;
}

int16_t WriteOnce(int fd, const void* buffer, int32_t count, int64_t offset) {
  int64_t done = 0;
  while (done < count) {
    ssize_t n = pwrite(fd, static_cast<const char*>(buffer) + done, size_t(count - done), off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // A full disk gets its own code, which keeps it out of the retry.
    if (n < 0) return errno == ENOSPC ? kEngineDiskFull : kEngineIOError;
    done += n;
  }
  return 0;
}

// One retry after an input/output error, counted when it succeeds.
template <typename Operation>
int16_t WithRetry(Operation operation) {
  // Only kEngineIOError leads to a second try, so an operation must map its failures to that code;
  // every other result comes straight back.
  int16_t err = operation();
  if (err != kEngineIOError) return err;
  WaitTicks(kRetryTicks);
  err = operation();
  if (err == 0) ++S().retries;
  return err;
}

}  // namespace

SegmentInfo* Segment(int32_t number) {
  return number >= 1 && number <= S().count ? &S().records[number - 1] : nullptr;
}

int32_t SegmentCount() { return S().count; }

bool AnySegmentFlagged() {
  for (int32_t i = 1; i <= SegmentCount(); ++i)
    if (const SegmentInfo* s = Segment(i); s && s->error) return true;
  return false;
}

// Clamped to 0 to 64, because the count bounds the loops and lookups over the records array.
void SetSegmentCount(int32_t count) { S().count = count < 0 ? 0 : (count > kMaxSegments ? kMaxSegments : count); }

int32_t CurrentSegmentNumber() { return S().current; }

int16_t CurrentSegmentRefNum() { return S().currentRefNum; }

// The handles are overwritten, not freed: a segment with a loaded bitmap must go through
// DisposeSegmentBitmap first, as CloseSegments does.
void ClearSegment(SegmentInfo* segment) {
  std::memset(segment, 0, sizeof *segment);
  segment->end = -1;
  segment->blockSize = kDefaultBlockSize;
  segment->blockShift = kDefaultBlockShift;
}

bool DataFileIsBigEndian() { return S().bigEndian; }
void SetDataFileBigEndian(bool bigEndian) { S().bigEndian = bigEndian; }
bool DataFileIsReadOnly() { return S().readOnly; }
void SetDataFileReadOnly(bool readOnly) { S().readOnly = readOnly; }

int16_t GrowSegmentFile(SegmentInfo* segment, int32_t size) {
  int32_t length = 0;
  if (TbOSErr err = TbGetEOF(segment->refNum, &length)) return Done(err);
  if (length < size) {
    const int fd = TbNativeFileHandle(segment->refNum);
    const int32_t from = length & ~511;
    const int32_t units = (size - from + 511) / 512;
    std::vector<char> zeros(size_t(units > 1 ? units : 1) * 512, 0);
    int16_t err = WriteOnce(fd, zeros.data(), int32_t(zeros.size()), from);
    if (err) return Done(err);
  }
  // The zeros go out in full 512-byte units and may pass the size, so the length is then set
  // exactly: from 1024 to 1300 one unit is written up to 1536 and the file is cut back to 1300.
  return SetSegmentFileLength(segment, size);
}

int16_t SetSegmentFileLength(SegmentInfo* segment, int32_t size) {
  if (TbOSErr err = TbSetEOF(segment->refNum, size)) return Done(err == kTbDskFulErr ? kEngineDiskFull : err);
  // Updated only once the file has really taken the new length, so a failure leaves the last known
  // one.
  segment->physicalLength = size;
  return Done(0);
}

int16_t DataFileSetPosition(int32_t position, int16_t refNum) {
  TbOSErr err = TbSetFPos(refNum, kTbFsFromStart, position);
  if (err == kTbEofErr) {
    SegmentInfo* segment = SegmentOfRefNum(refNum);
    // A position past the end of the file is cured by growing only in the current segment and only
    // less than 512 bytes beyond its end mark; elsewhere the end-of-file error stands.
    if (segment && refNum == S().currentRefNum && S().current > 0 && position < segment->end + 512) {
      if (int16_t grown = GrowSegmentFile(segment, segment->end + 512)) return Done(grown);
      err = TbSetFPos(refNum, kTbFsFromStart, position);
    }
  }
  return Done(err);
}

// An address splits into its low 6 bits and the rest: 1025 is segment 2, offset 1024.
int16_t SeekDataFileAddress(int32_t address, int32_t extraOffset) {
  const int32_t number = AddressSegment(address);
  SegmentInfo* segment = Segment(number);
  if (address == kNoAddress || !segment || !segment->open) return Done(kEngineAddressOutOfRange);
  // The current segment must be set before positioning, since DataFileSetPosition grows no other
  // file. It stays set for the reads and writes at the current position that follow.
  S().current = number;
  S().currentRefNum = segment->refNum;
  return DataFileSetPosition(AddressOffset(address) + extraOffset, segment->refNum);
}

// Reads by absolute offset through the native handle, so neither the current segment nor its file
// position moves, unlike SeekDataFileAddress.
int16_t ReadDataFileAt(void* buffer, int32_t count, int32_t address, int32_t extraOffset) {
  SegmentInfo* segment = Segment(AddressSegment(address));
  if (address == kNoAddress || !segment || !segment->open || count < 0) return Done(kEngineAddressOutOfRange);
  const int fd = TbNativeFileHandle(segment->refNum);
  // Added in 64 bits, since an address near the 32-bit limit plus the extra offset could overflow.
  const int64_t offset = int64_t(AddressOffset(address)) + extraOffset;
  return Done(WithRetry([&] { return ReadOnce(fd, buffer, count, offset); }));
}

// Without position the address and extra offset are ignored and the bytes go where the last
// transfer ended, which lets a caller write consecutive pieces after one seek.
int16_t WriteDataFileAt(const void* buffer, int32_t count, int32_t address, int32_t extraOffset, bool position) {
  if (position) {
    if (int16_t err = SeekDataFileAddress(address, extraOffset)) return err;
  }
  return WriteDataFileBytes(buffer, count);
}

namespace {

// A read or write at the current position of the current segment's file; a second try starts again
// from the same position.
template <typename Transfer>
int16_t AtCurrentPosition(Transfer transfer) {
  // The position is taken before the first try, because a transfer that fails halfway may have
  // moved it.
  const int16_t refNum = S().currentRefNum;
  int32_t start = 0;
  if (TbOSErr err = TbGetFPos(refNum, &start)) return Done(err);
  return Done(WithRetry([&] {
    TbSetFPos(refNum, kTbFsFromStart, start);
    const TbOSErr err = transfer(refNum);
    // The porting layer's codes become the engine's here; WithRetry would not recognize the
    // input/output error otherwise.
    if (err == kTbDskFulErr) return kEngineDiskFull;
    return err == kTbIoErr ? kEngineIOError : int16_t(err);
  }));
}

}  // namespace

int16_t ReadDataFileBytes(void* buffer, int32_t count) {
  return AtCurrentPosition([&](int16_t refNum) {
    // The count is passed by pointer and may come back changed, so each try starts from a fresh
    // copy.
    int32_t n = count;
    return TbFSRead(refNum, &n, buffer);
  });
}

int16_t WriteDataFileBytes(const void* buffer, int32_t count) {
  return AtCurrentPosition([&](int16_t refNum) {
    int32_t n = count;
    return TbFSWrite(refNum, &n, buffer);
  });
}

int32_t DataFileRetryCount() { return S().retries; }

int16_t FlushSegmentFiles() {
  int16_t result = 0;
  for (int32_t i = 0; i < S().count; ++i) {
    const SegmentInfo& segment = S().records[i];
    if (!segment.open) continue;
    // A failure is remembered but does not stop the loop: the remaining files are still flushed.
    if (fdatasync(TbNativeFileHandle(segment.refNum)) != 0) result = kEngineIOError;
  }
  return Done(result);
}

DataFileHeader& DataFileHeaderInMemory() { return S().header; }

// Only bytes 4 to 7 of the header are written (state, reserved byte, argument); other header
// changes in memory stay there. The flush comes last, so success means that the state, and
// whatever was written to the segments before it, has been handed to the disk.
int16_t WriteDataFileState(uint8_t state, int16_t argument) {
  DataFileHeader& header = S().header;
  header.state = state;
  header.stateArgument = argument;
  uint8_t bytes[4];
  PutFileByte(bytes, 0, state);
  PutFileByte(bytes, 1, header.reserved);
  PutFileWord(bytes, 2, argument, S().bigEndian);
  if (int16_t err = WriteDataFileAt(bytes, sizeof bytes, MakeFileAddress(1, 0), kDataFileStateAt, true)) return err;
  return FlushSegmentFiles();
}

// Writes without flushing: a caller that needs the header on disk must call FlushSegmentFiles
// afterwards.
int16_t WriteDataFileHeader() {
  uint8_t bytes[sizeof(DataFileHeader)];
  EncodeDataFileHeader(S().header, S().bigEndian, bytes);
  return WriteDataFileAt(bytes, sizeof bytes, MakeFileAddress(1, 0), 0, true);
}

int32_t SegmentTableSize() { return S().count * kSegmentRecordSize; }

void EncodeSegmentRecord(const SegmentInfo& segment, bool big, uint8_t* record) {
  // The bytes between the known fields must be zero in the file, and the caller's buffer may hold
  // anything.
  std::memset(record, 0, kSegmentRecordSize);
  PutFileLong(record, kSegmentRecordEnd, segment.end, big);
  std::memcpy(record + kSegmentRecordPath, segment.path, sizeof segment.path);
  PutFileLong(record, kSegmentRecordBlockSize, segment.blockSize, big);
  PutFileWord(record, kSegmentRecordBlockShift, segment.blockShift, big);
  PutFileLong(record, kSegmentRecordSizeLimit, segment.sizeLimit, big);
}

// Sets only the stored fields. The reference number, open flag and handles keep their values, so a
// new record should go through ClearSegment first.
void DecodeSegmentRecord(const uint8_t* record, bool big, SegmentInfo* segment) {
  segment->end = GetFileLong(record, kSegmentRecordEnd, big);
  std::memcpy(segment->path, record + kSegmentRecordPath, sizeof segment->path);
  segment->blockSize = GetFileLong(record, kSegmentRecordBlockSize, big);
  segment->blockShift = GetFileWord(record, kSegmentRecordBlockShift, big);
  segment->sizeLimit = GetFileLong(record, kSegmentRecordSizeLimit, big);
}

// Writes nothing itself: it makes sure the table has a place and marks it for the cache writer.
// When the place is new, the header is marked too, because it holds the table's address.
int16_t WriteSegmentTable() {
  DataFileHeader& header = S().header;
  if (header.segmentTable == kNoAddress) {
    const int32_t address = AllocateDataBlocks(SegmentTableSize(), kSystemRequest);
    if (address < 0) return Done(kEngineDiskFull);
    header.segmentTable = address;
    ChangedParts().header = true;
  }
  ChangedParts().segmentTable = true;
  MarkDataChanged();
  return Done(0);
}

// With 128-byte blocks the table of segment 1 starts at 640; the others start at 512.
int32_t BitmapPageTableOffset(int32_t segment) {
  if (segment != 1) return kOtherSegmentPageTableOffset;
  const SegmentInfo* first = Segment(1);
  return (first ? first->blockSize : kDefaultBlockSize) + 512;
}

void CloseSegments(int32_t count) {
  for (int32_t i = 0; i < count && i < S().count; ++i) {
    SegmentInfo& segment = S().records[i];
    if (segment.open) TbCloseFile(segment.refNum);
    // The bitmap's handles are released before ClearSegment zeroes them, and the file is closed
    // while its reference number is still known.
    DisposeSegmentBitmap(&segment);
    ClearSegment(&segment);
  }
  S().count = 0;
  S().current = 0;
  S().currentRefNum = 0;
}
