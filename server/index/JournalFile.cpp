// JournalFile: the reader takes the file in 1 MB pieces and bounds every record's length by what
// remains of the file before it reads its data.
#include "server/index/JournalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kReadPiece = 1 << 20;
constexpr int16_t kNoSuchFile = -43;
constexpr int16_t kEndOfFile = -39;
constexpr int16_t kIOError = -36;

// The shifts fix the byte order whatever the host's own is: 0x04049999 is stored as 04 04 99 99.
void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

// Each byte is widened to unsigned before its shift, since a first byte of 0x80 or more shifted by
// 24 would not fit a signed int.
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

void Put64(uint8_t* p, int64_t v) {
  Put32(p, uint32_t(uint64_t(v) >> 32));
  Put32(p + 4, uint32_t(uint64_t(v)));
}

int64_t Get64(const uint8_t* p) { return int64_t(uint64_t(Get32(p)) << 32 | Get32(p + 4)); }

}  // namespace

// The nine words fill bytes 0 to 35 without a gap, the two operation numbers taking two words
// each, so the caller's buffer needs no clearing first. DecodeJournalHeader must keep the same
// offsets.
void EncodeJournalHeader(const JournalHeader& h, uint8_t* b) {
  Put32(b, uint32_t(h.recordCount));
  Put32(b + 4, uint32_t(h.second));
  Put64(b + 8, h.lastOperation);
  Put64(b + 16, h.firstOperation);
  Put32(b + 24, uint32_t(h.sequence));
  Put32(b + 28, uint32_t(h.eighth));
  Put32(b + 32, uint32_t(h.lastRecordOffset));
}

JournalHeader DecodeJournalHeader(const uint8_t* b) {
  JournalHeader h;
  h.recordCount = int32_t(Get32(b));
  h.second = int32_t(Get32(b + 4));
  h.lastOperation = Get64(b + 8);
  h.firstOperation = Get64(b + 16);
  h.sequence = int32_t(Get32(b + 24));
  h.eighth = int32_t(Get32(b + 28));
  h.lastRecordOffset = int32_t(Get32(b + 32));
  return h;
}

// The fields are packed: the record number begins at byte 14, off a four-byte boundary, so the
// struct's memory could not be copied out as it stands.
void EncodeJournalRecordHead(const JournalRecordHead& h, uint8_t* b) {
  Put32(b, h.signature);
  Put32(b + 4, h.time);
  b[8] = h.kind;
  b[9] = h.spare;
  Put16(b + 10, uint16_t(h.first));
  Put16(b + 12, uint16_t(h.process));
  Put32(b + 14, uint32_t(h.record));
  Put16(b + 18, uint16_t(h.user));
  Put32(b + 20, uint32_t(h.length));
}

JournalRecordHead DecodeJournalRecordHead(const uint8_t* b) {
  JournalRecordHead h;
  h.signature = Get32(b);
  h.time = Get32(b + 4);
  h.kind = b[8];
  h.spare = b[9];
  h.first = int16_t(Get16(b + 10));
  h.process = int16_t(Get16(b + 12));
  h.record = int32_t(Get32(b + 14));
  h.user = int16_t(Get16(b + 18));
  h.length = int32_t(Get32(b + 20));
  return h;
}

bool JournalHeaderNumbersInRange(const JournalHeader& h) {
  return h.firstOperation >= 0 && h.firstOperation <= kJournalOperationLimit && h.lastOperation >= 0 &&
         h.lastOperation <= kJournalOperationLimit;
}

JournalFileBuffer::~JournalFileBuffer() {
  if (fFile >= 0) close(fFile);
}

// The buffer is found again by file offset alone, so it is emptied here; otherwise bytes of a file
// opened earlier would answer for the new one. The size is taken once, and records appended
// afterwards stay out of reach until the next Open. When fstat fails the size is 0 and reads of
// one byte or more are refused.
int16_t JournalFileBuffer::Open(const std::string& path) {
  if (fFile >= 0) close(fFile);
  fBuffer.clear();
  fBufferStart = 0;
  fSize = 0;
  fFile = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fFile < 0) return errno == ENOENT ? kNoSuchFile : kIOError;
  struct stat st {};
  fSize = fstat(fFile, &st) == 0 ? int64_t(st.st_size) : 0;
  return 0;
}

bool JournalFileBuffer::Fill(int64_t at, size_t length, uint8_t* out) {
  if (fFile < 0 || at < 0 || at + int64_t(length) > fSize) return false;
  while (length > 0) {
    // A piece begins at the offset asked for, not at a multiple of its size. With bytes 0 to
    // 1048575 held, 24 bytes at 1048570 take 6 from the buffer, then a new piece starts at 1048576
    // and gives the other 18.
    if (at < fBufferStart || at >= fBufferStart + int64_t(fBuffer.size())) {
      const int64_t left = fSize - at;
      fBuffer.resize(size_t(left < int64_t(kReadPiece) ? left : int64_t(kReadPiece)));
      size_t got = 0;
      while (got < fBuffer.size()) {
        const ssize_t n = pread(fFile, fBuffer.data() + got, fBuffer.size() - got, off_t(at + int64_t(got)));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file has become shorter than the size noted at opening; going on would
        // loop for ever.
        if (n <= 0) return false;
        got += size_t(n);
      }
      fBufferStart = at;
    }
    const size_t from = size_t(at - fBufferStart);
    const size_t take = fBuffer.size() - from < length ? fBuffer.size() - from : length;
    std::memcpy(out, fBuffer.data() + from, take);
    out += take;
    at += int64_t(take);
    length -= take;
  }
  return true;
}

// pwrite may take only part of the bytes, so the loop goes on from where it stopped. On an error
// the part already written stays in the file.
int16_t WriteJournalBytes(int fd, const uint8_t* data, size_t length, int64_t at) {
  while (length > 0) {
    const ssize_t n = pwrite(fd, data, length, off_t(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return kIOError;
    data += n;
    length -= size_t(n);
    at += n;
  }
  return 0;
}

int16_t JournalReader::Open(const std::string& path) {
  if (int16_t err = fFile.Open(path)) return err;
  uint8_t bytes[kJournalHeaderSize];
  if (!fFile.Fill(0, sizeof bytes, bytes)) return kEndOfFile;
  fHeader = DecodeJournalHeader(bytes);
  fOffset = kJournalHeaderSize;
  fOperation = 0;
  if (!JournalHeaderNumbersInRange(fHeader)) return kJournalNumbersOutOfRange;
  fOperation = fHeader.firstOperation;
  return 0;
}

// The offset and the operation number move only after head and data are both read, so after a
// false End() still gives the start of the record that failed. Marks of the structure share the
// number of the operation before them: with a first operation of 100, kinds 4, 1, 7 and 5 get 101,
// 102, 102 and 103.
bool JournalReader::Next(JournalRecord* record) {
  uint8_t bytes[kJournalRecordHeadSize];
  if (!fFile.Fill(fOffset, sizeof bytes, bytes)) return false;
  const JournalRecordHead head = DecodeJournalRecordHead(bytes);
  const int64_t left = fFile.Size() - fOffset - kJournalRecordHeadSize;
  // The length is checked before the resize, so a damaged head cannot ask for memory beyond the
  // file's own size.
  if (head.signature != kJournalSignature || head.length < 0 || head.length > left) return false;
  record->head = head;
  record->data.resize(size_t(head.length));
  if (head.length > 0 && !fFile.Fill(fOffset + kJournalRecordHeadSize, size_t(head.length), record->data.data())) return false;
  record->offset = fOffset;
  record->operation = IsJournalOperation(head.kind) ? ++fOperation : fOperation;
  fOffset += kJournalRecordHeadSize + head.length;
  return true;
}

// Meant for the moment Next has returned false, as it judges the bytes at the offset where reading
// stopped. Nothing left at all also counts as true.
bool JournalReader::EndsCutShort() {
  const int64_t left = fFile.Size() - fOffset;
  if (left < kJournalRecordHeadSize) return true;
  uint8_t bytes[kJournalRecordHeadSize];
  if (!fFile.Fill(fOffset, sizeof bytes, bytes)) return false;
  const JournalRecordHead head = DecodeJournalRecordHead(bytes);
  // A negative length under a good signature gives false here, as damage and not as a cut.
  if (head.signature == kJournalSignature) return head.length > left - kJournalRecordHeadSize;
  std::vector<uint8_t> rest(size_t(left < int64_t(kReadPiece) ? left : int64_t(kReadPiece)));
  for (int64_t at = fOffset; at < fFile.Size(); at += int64_t(rest.size())) {
    // The last piece shrinks to what remains, and the loop's step uses that new size, so it ends
    // exactly at the file's size.
    rest.resize(size_t(std::min<int64_t>(int64_t(rest.size()), fFile.Size() - at)));
    if (!fFile.Fill(at, rest.size(), rest.data())) return false;
    for (uint8_t byte : rest)
      if (byte != 0) return false;
  }
  return true;
}
