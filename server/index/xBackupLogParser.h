// xBackupLogParser: reads a journal of data operations from end to end through a 1 MB buffer,
// stepping over the records' data, to count its operations, check that every transaction mark is
// matched and keep the position after every 128th operation, so that reaching an operation later
// starts close to it. xBackupError carries the outcome of a reading with the journal it concerns.
// The parser works on a journal file that no one writes meanwhile.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "server/index/JournalFile.h"
#include "toolbox/values/VObject.h"

constexpr int16_t kJournalNoStream = 100;
constexpr int16_t kJournalNoFile = 208;
constexpr int16_t kJournalMarksUnmatched = 220;
constexpr int16_t kJournalOperationOutside = -50;  // an operation the journal does not hold
constexpr int64_t kJournalIndexStep = 128;

// The outcome of a journal's reading: its code (0 done, 100 no stream, 208 no journal file, 220
// transaction marks that do not match, or a file error), the journal's path and name, and when the
// code was set (seconds since 1904, local time).
class xBackupError : public VObject {
 public:
  void SetCode(int32_t code);
  void SetJournal(const std::string& path);
  int32_t GetCode() const { return fCode; }
  const std::string& GetPath() const { return fPath; }
  const std::string& GetName() const { return fName; }
  uint32_t GetMoment() const { return fMoment; }

 private:
  int32_t fCode = 0;
  std::string fPath, fName;
  uint32_t fMoment = 0;
};

class xBackupLogParser : public VObject {
 public:
  explicit xBackupLogParser(std::string journal) : fJournal(std::move(journal)) {}

  // 208 without a file, 100 when it cannot be opened, -39 without a whole header, -50 when its
  // operation numbers lie outside 0 to the limit (nothing is read then); also in `error`.
  int16_t Open(xBackupError* error);
  // Reads every whole record; 220 (after reading to the end) when a transaction is opened twice or
  // closed without being open. With buildIndex the positions of every 128th operation are kept.
  int16_t Analyse(xBackupError* error, bool buildIndex);
  // The position just after operation `operation` (the header's first number: no operation read),
  // 0 outside the header's first and last numbers or past the whole records.
  int64_t PositionAfter(int64_t operation);
  // The operation after the position reached, with its data; false at the end.
  bool ReadNextOperation(JournalRecord* record);

  const JournalHeader& Header() const { return fHeader; }
  int64_t RecordsRead() const { return fOperations; }   // operations since the first
  int32_t RecordCount() const { return fRecords; }      // records of every kind, by the last Analyse
  int64_t LastOperation() const { return fHeader.firstOperation + fAnalysed; }
  int64_t End() const { return fEnd; }                  // where the whole records end

 private:
  // The head at fPosition when a whole record starts there; the position then moves past it.
  bool StepOver(JournalRecordHead* head);

  std::string fJournal;
  JournalFileBuffer fFile;
  JournalHeader fHeader;
  int64_t fPosition = kJournalHeaderSize;
  int64_t fOperations = 0;
  int64_t fAnalysed = 0;
  int32_t fRecords = 0;
  int64_t fEnd = kJournalHeaderSize;
  std::vector<int64_t> fIndex;  // fIndex[i]: the position after i * 128 operations
};
