// JournalFile: the layout of the journal of data operations (".Q9L"), big-endian like the other
// files the system exchanges (templates 60 and 61): a 36-byte header of nine 32-bit words, then
// records of a 24-byte head and their data. Kinds 1 to 6 are operations, numbered one after the
// other from the header's first operation number + 1; kind 4 opens a transaction named by the
// head's first value (the process number) and 5 (validated) or 6 (cancelled) closes it; kinds 7
// and 12 describe the structure. JournalReader reads the records in order and stops at the first
// that is not whole (a write that a crash cut short).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kJournalHeaderSize = 36;
constexpr int32_t kJournalRecordHeadSize = 24;
constexpr uint32_t kJournalSignature = 0x04049999;

enum : uint8_t {
  kJournalNewRecord = 1,
  kJournalDeletedRecord = 2,
  kJournalModifiedRecord = 3,
  kJournalStartTransaction = 4,
  kJournalValidateTransaction = 5,
  kJournalCancelTransaction = 6,
  kJournalStructure = 7,
  kJournalStructureAgain = 12,
};

inline bool IsJournalOperation(uint8_t kind) { return kind >= kJournalNewRecord && kind <= kJournalCancelTransaction; }

// Operation numbers a header may carry: far below the 64-bit limit, so that counting on from them
// over every record a file can hold never overflows; a header outside is refused as damaged.
constexpr int64_t kJournalOperationLimit = int64_t(1) << 62;
constexpr int16_t kJournalNumbersOutOfRange = -50;

struct JournalHeader {
  int32_t recordCount = 0;
  int32_t second = 0;  // copied unchanged
  int64_t lastOperation = 0;
  int64_t firstOperation = 0;
  int32_t sequence = 1;
  int32_t eighth = 0;  // copied unchanged
  int32_t lastRecordOffset = 0;
};

// Head fields: the first value is the table of a record operation or the transaction's process
// number; the second the process that wrote it; then the record number, the user and the length.
struct JournalRecordHead {
  uint32_t signature = kJournalSignature;
  uint32_t time = 0;
  uint8_t kind = 0;
  uint8_t spare = 0;
  int16_t first = 0;
  int16_t process = 0;
  int32_t record = 0;
  int16_t user = 0;
  int32_t length = 0;
};

void EncodeJournalHeader(const JournalHeader& header, uint8_t* bytes);
JournalHeader DecodeJournalHeader(const uint8_t* bytes);
void EncodeJournalRecordHead(const JournalRecordHead& head, uint8_t* bytes);
JournalRecordHead DecodeJournalRecordHead(const uint8_t* bytes);
// Whether the header's first and last operation numbers lie between 0 and the limit.
bool JournalHeaderNumbersInRange(const JournalHeader& header);

// One record as read: its head, its data and, for an operation, its number.
struct JournalRecord {
  JournalRecordHead head;
  std::vector<uint8_t> data;
  int64_t operation = 0;
  int64_t offset = 0;  // where the record begins in the file
};

// A journal file read in 1 MB pieces; what is asked is bounded by the file's size.
class JournalFileBuffer {
 public:
  ~JournalFileBuffer();
  // 0, -43 no such file, -36 it cannot be opened.
  int16_t Open(const std::string& path);
  bool IsOpen() const { return fFile >= 0; }
  int64_t Size() const { return fSize; }
  // The bytes at `at`; false when they lie (partly) past the end or cannot be read.
  bool Fill(int64_t at, size_t length, uint8_t* out);

 private:
  int fFile = -1;
  int64_t fSize = 0;
  std::vector<uint8_t> fBuffer;
  int64_t fBufferStart = 0;
};

// Writes all of the bytes at `at`; 0 or -36.
int16_t WriteJournalBytes(int fd, const uint8_t* data, size_t length, int64_t at);

class JournalReader {
 public:
  // 0, or the file error (-43 no such file, -39 no whole header, -50 operation numbers out of range).
  int16_t Open(const std::string& path);
  const JournalHeader& Header() const { return fHeader; }
  // The next whole record; false at the end (or at a record that is not whole).
  bool Next(JournalRecord* record);
  // Where the whole records end (a record cut short begins there), and the last operation read.
  int64_t End() const { return fOffset; }
  int64_t LastOperation() const { return fOperation; }
  // Whether what follows the whole records is at most one record that a crash cut short: fewer
  // bytes than a head, a head whose length runs past the end, or zeros the file system left. Any
  // other bytes there are a damaged record.
  bool EndsCutShort();

 private:
  JournalFileBuffer fFile;
  int64_t fOffset = kJournalHeaderSize;
  int64_t fOperation = 0;
  JournalHeader fHeader;
};
