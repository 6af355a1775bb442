// xBackupLogParser: a record's length is bounded by what remains of the file before its data is
// stepped over or read; a record cut short ends the reading, as at the journal's opening.
#include "server/index/xBackupLogParser.h"

#include <sys/stat.h>

#include "platform/porting/TbDateTime.h"
#include "server/index/JournalProgressServices.h"

namespace {

constexpr int16_t kEndOfFile = -39;

}  // namespace

// The moment is stamped for code 0 too, so a success replaces both the code and the time of an
// earlier error.
void xBackupError::SetCode(int32_t code) {
  fCode = code;
  TbGetDateTime(&fMoment);
}

void xBackupError::SetJournal(const std::string& path) {
  fPath = path;
  const size_t slash = path.rfind('/');
  fName = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Clears the state of any earlier journal first, so one parser can be opened again. The outcome
// goes to `error` as well when one is given.
int16_t xBackupLogParser::Open(xBackupError* error) {
  xBackupError ignored;
  xBackupError& e = error ? *error : ignored;
  fHeader = JournalHeader{};
  fIndex.clear();
  fPosition = fEnd = kJournalHeaderSize;
  fOperations = fAnalysed = 0;
  fRecords = 0;
  struct stat st {};
  if (fJournal.empty() || stat(fJournal.c_str(), &st) != 0) {
    e.SetCode(kJournalNoFile);
    return kJournalNoFile;
  }
  e.SetJournal(fJournal);
  int16_t code = 0;
  uint8_t bytes[kJournalHeaderSize];
  if (fFile.Open(fJournal) != 0) code = kJournalNoStream;
  else if (!fFile.Fill(0, sizeof bytes, bytes)) code = kEndOfFile;
  else fHeader = DecodeJournalHeader(bytes);
  // Checked before any arithmetic on the numbers. Clearing the header makes PositionAfter refuse
  // the numbers it claimed.
  if (code == 0 && !JournalHeaderNumbersInRange(fHeader)) {
    fHeader = JournalHeader{};
    code = kJournalNumbersOutOfRange;
  }
  e.SetCode(code);
  return code;
}

// Moves past one record and counts it if it is an operation. On failure neither the position nor
// the count changes, so the position stays at the end of the last whole record.
bool xBackupLogParser::StepOver(JournalRecordHead* head) {
  uint8_t bytes[kJournalRecordHeadSize];
  if (!fFile.Fill(fPosition, sizeof bytes, bytes)) return false;
  *head = DecodeJournalRecordHead(bytes);
  const int64_t left = fFile.Size() - fPosition - kJournalRecordHeadSize;
  // The length is checked against the bytes left before it is used: a head announcing 20 bytes
  // with 15 left ends the reading.
  if (head->signature != kJournalSignature || head->length < 0 || int64_t(head->length) > left) return false;
  fPosition += kJournalRecordHeadSize + head->length;
  if (IsJournalOperation(head->kind)) ++fOperations;
  return true;
}

int16_t xBackupLogParser::Analyse(xBackupError* error, bool buildIndex) {
  xBackupError ignored;
  xBackupError& e = error ? *error : ignored;
  if (!fFile.IsOpen()) {
    e.SetCode(kJournalNoFile);
    return kJournalNoFile;
  }
  int16_t code = 0;
  // Entry 0 is the place after no operations. Entry s then holds the place after s *
  // kJournalIndexStep operations, which PositionAfter relies on.
  if (buildIndex) fIndex.assign(1, kJournalHeaderSize);
  fPosition = kJournalHeaderSize;
  fOperations = 0;
  fRecords = 0;
  std::set<int16_t> open;
  const int64_t span = fHeader.lastOperation - fHeader.firstOperation;
  const JournalProgress progress(kJournalParsingTitle, uint64_t(span > 0 ? span : 0));
  for (JournalRecordHead head; StepOver(&head);) {
    ++fRecords;
    progress.Show(uint64_t(fOperations));
    // A mismatch sets the code but the pass goes on, so the counts and the index cover every whole
    // record. Transactions still in the set at the end are not reported.
    if (head.kind == kJournalStartTransaction && !open.insert(head.first).second) code = kJournalMarksUnmatched;
    if ((head.kind == kJournalValidateTransaction || head.kind == kJournalCancelTransaction) && open.erase(head.first) == 0)
      code = kJournalMarksUnmatched;
    if (buildIndex && IsJournalOperation(head.kind) && fOperations % kJournalIndexStep == 0) fIndex.push_back(fPosition);
  }
  // The end of the last whole record, which is before the end of the file when a record was cut
  // short.
  fEnd = fPosition;
  fAnalysed = fOperations;
  e.SetCode(code);
  return code;
}

// Leaves the parser placed so that ReadNextOperation returns the operation after this one. Returns
// 0 outside the header's range.
int64_t xBackupLogParser::PositionAfter(int64_t operation) {
  if (!fFile.IsOpen() || operation < fHeader.firstOperation || operation > fHeader.lastOperation) return 0;
  const int64_t k = operation - fHeader.firstOperation;
  if (k == fOperations) return fPosition;
  // Short moves ahead step on from here; a move back or a long one starts from the index. Were the
  // step 100, going from 0 to 250 would start at entry 2 and step over 50 operations.
  if (k < fOperations || k >= fOperations + 2 * kJournalIndexStep) {
    int64_t step = k / kJournalIndexStep;
    // An index shorter than needed gives its last entry; an empty one gives -1, which means
    // starting from the header.
    if (step >= int64_t(fIndex.size())) step = int64_t(fIndex.size()) - 1;
    fPosition = step >= 0 ? fIndex[size_t(step)] : kJournalHeaderSize;
    fOperations = step >= 0 ? step * kJournalIndexStep : 0;
  }
  for (JournalRecordHead head; fOperations < k;)
    if (!StepOver(&head)) return 0;
  return fPosition;
}

bool xBackupLogParser::ReadNextOperation(JournalRecord* record) {
  for (JournalRecordHead head;;) {
    // Kept because StepOver moves the position past the record, whose own offset and data are
    // needed below.
    const int64_t at = fPosition;
    if (!StepOver(&head)) return false;
    if (!IsJournalOperation(head.kind)) continue;
    record->head = head;
    record->offset = at;
    // StepOver has already counted this operation, so the first one after a header starting from
    // 40 is 41.
    record->operation = fHeader.firstOperation + fOperations;
    record->data.resize(size_t(head.length));
    // StepOver has bounded the length by the file, so the resize can't be driven by a false one.
    // An empty record needs no read.
    return head.length == 0 || fFile.Fill(at + kJournalRecordHeadSize, size_t(head.length), record->data.data());
  }
}

