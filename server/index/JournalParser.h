// JournalParser: reads a journal of data operations from end to end through a 1 MB buffer, stepping
// over the records' data, to count its operations, check that every transaction mark is matched and
// keep the position after every 128th operation, so that reaching an operation later starts close
// to it. JournalCutter: a journal cut back after an operation, and a fresh journal in the place of
// one that is set aside. Both work on a journal file that no one writes meanwhile.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "server/index/JournalFile.h"

constexpr int16_t kJournalNoStream = 100;
constexpr int16_t kJournalNoFile = 208;
constexpr int16_t kJournalMarksUnmatched = 220;
constexpr int16_t kJournalOperationOutside = -50;  // an operation the journal does not hold
constexpr int64_t kJournalIndexStep = 128;

class JournalParser {
 public:
  // 208 without a file, 100 when it cannot be opened, -39 without a whole header.
  int16_t Open(const std::string& path);
  // Reads every whole record; 220 (after reading to the end) when a transaction is opened twice or
  // closed without being open. With buildIndex the positions of every 128th operation are kept.
  int16_t Analyse(bool buildIndex);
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

  JournalFileBuffer fFile;
  JournalHeader fHeader;
  int64_t fPosition = kJournalHeaderSize;
  int64_t fOperations = 0;
  int64_t fAnalysed = 0;
  int32_t fRecords = 0;
  int64_t fEnd = kJournalHeaderSize;
  std::vector<int64_t> fIndex;  // fIndex[i]: the position after i * 128 operations
};

// Cuts the journal after `operation`: the file ends there, its header counts the records left and
// names that operation as its last. 0, or the code of the first step that failed.
int16_t CutJournalAt(const std::string& path, int64_t operation);
// The journal moves to `newName` (none: its own name with ".old", deleted once done) and a fresh
// one takes its path, numbered from `currentOperation`; its sequence one more than the old one's with
// a new name, else 1. 0 also when there is no journal; the old journal comes back on a failure.
int16_t StartNewJournal(const std::string& path, const std::string& newName, int64_t currentOperation);
