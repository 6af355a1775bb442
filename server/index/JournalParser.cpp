// JournalParser: a record's length is bounded by what remains of the file before its data is
// stepped over or read; a record cut short ends the reading, as at the journal's opening. The
// cutter's steps are each made durable before the next, so a kill between them leaves a journal
// whose whole records are read as before or as after.
#include "server/index/JournalParser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "server/index/JournalProgressServices.h"

namespace {

constexpr int16_t kEndOfFile = -39;
constexpr int16_t kIOError = -36;

// "/a/b" gives "/a", "/b" gives the root rather than an empty string, and a bare name gives the
// current folder, so the result can be opened as it stands.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// A rename or a new file is durable only once the folder holding its name is synced too. This is
// best effort: a failure here is not reported.
void SyncFolder(const std::string& path) {
  const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

int16_t WriteHeader(int fd, const JournalHeader& header) {
  uint8_t bytes[kJournalHeaderSize];
  EncodeJournalHeader(header, bytes);
  if (int16_t err = WriteJournalBytes(fd, bytes, sizeof bytes, 0)) return err;
  return fsync(fd) == 0 ? 0 : kIOError;
}

}  // namespace

int16_t JournalParser::Open(const std::string& path) {
  fHeader = JournalHeader{};
  fIndex.clear();
  fPosition = fEnd = kJournalHeaderSize;
  fOperations = fAnalysed = 0;
  fRecords = 0;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return kJournalNoFile;
  if (fFile.Open(path) != 0) return kJournalNoStream;
  uint8_t bytes[kJournalHeaderSize];
  if (!fFile.Fill(0, sizeof bytes, bytes)) return kEndOfFile;
  fHeader = DecodeJournalHeader(bytes);
  return 0;
}

// Position and count move only when the whole record fits, so a failed call leaves fPosition at
// the end of the last whole record. With 100 bytes left after the head, a length of 100 passes and
// 101 ends the reading.
bool JournalParser::StepOver(JournalRecordHead* head) {
  uint8_t bytes[kJournalRecordHeadSize];
  if (!fFile.Fill(fPosition, sizeof bytes, bytes)) return false;
  *head = DecodeJournalRecordHead(bytes);
  const int64_t left = fFile.Size() - fPosition - kJournalRecordHeadSize;
  if (head->signature != kJournalSignature || head->length < 0 || int64_t(head->length) > left) return false;
  fPosition += kJournalRecordHeadSize + head->length;
  if (IsJournalOperation(head->kind)) ++fOperations;
  return true;
}

int16_t JournalParser::Analyse(bool buildIndex) {
  if (!fFile.IsOpen()) return kJournalNoFile;
  int16_t code = 0;
  if (buildIndex) fIndex.assign(1, kJournalHeaderSize);
  fPosition = kJournalHeaderSize;
  fOperations = 0;
  fRecords = 0;
  // The transactions opened and not yet closed. A mismatch only sets the code and the reading goes
  // on, so the counts and fEnd are complete with 220 too; a transaction still open at the end is
  // not reported.
  std::set<int16_t> open;
  const int64_t span = fHeader.lastOperation - fHeader.firstOperation;
  const JournalProgress progress(kJournalParsingTitle, uint64_t(span > 0 ? span : 0));
  for (JournalRecordHead head; StepOver(&head);) {
    ++fRecords;
    progress.Show(uint64_t(fOperations));
    if (head.kind == kJournalStartTransaction && !open.insert(head.first).second) code = kJournalMarksUnmatched;
    if ((head.kind == kJournalValidateTransaction || head.kind == kJournalCancelTransaction) && open.erase(head.first) == 0)
      code = kJournalMarksUnmatched;
    // fPosition is already past this record, so the entry is the position after it: 300 operations
    // give entries for 0, 128 and 256.
    if (buildIndex && IsJournalOperation(head.kind) && fOperations % kJournalIndexStep == 0) fIndex.push_back(fPosition);
  }
  fEnd = fPosition;
  fAnalysed = fOperations;
  return code;
}

int64_t JournalParser::PositionAfter(int64_t operation) {
  if (!fFile.IsOpen() || operation < fHeader.firstOperation || operation > fHeader.lastOperation) return 0;
  const int64_t k = operation - fHeader.firstOperation;
  if (k == fOperations) return fPosition;
  // Walks on from the present place when the target is less than 256 operations ahead, else
  // restarts from a kept position. At 300, asking for 200 takes entry 1 and steps over the 72
  // operations after 128. Without an index the walk starts at the header.
  if (k < fOperations || k >= fOperations + 2 * kJournalIndexStep) {
    int64_t step = k / kJournalIndexStep;
    if (step >= int64_t(fIndex.size())) step = int64_t(fIndex.size()) - 1;
    fPosition = step >= 0 ? fIndex[size_t(step)] : kJournalHeaderSize;
    fOperations = step >= 0 ? step * kJournalIndexStep : 0;
  }
  for (JournalRecordHead head; fOperations < k;)
    if (!StepOver(&head)) return 0;
  return fPosition;
}

bool JournalParser::ReadNextOperation(JournalRecord* record) {
  for (JournalRecordHead head;;) {
    // Taken before StepOver, which moves fPosition past the data to be read. After Analyse the
    // position is at the end, so PositionAfter must bring it back first.
    const int64_t at = fPosition;
    if (!StepOver(&head)) return false;
    if (!IsJournalOperation(head.kind)) continue;
    record->head = head;
    record->offset = at;
    // StepOver has already counted this one: with a first number of 500, the first operation read
    // is 501.
    record->operation = fHeader.firstOperation + fOperations;
    record->data.resize(size_t(head.length));
    return head.length == 0 || fFile.Fill(at + kJournalRecordHeadSize, size_t(head.length), record->data.data());
  }
}

int16_t CutJournalAt(const std::string& path, int64_t operation) {
  int64_t cut = 0;
  {
    JournalParser parser;
    if (int16_t err = parser.Open(path)) return err;
    if (int16_t err = parser.Analyse(true); err != 0 && err != kJournalMarksUnmatched) return err;
    if (operation > parser.LastOperation()) return kJournalOperationOutside;
    if ((cut = parser.PositionAfter(operation)) == 0) return kJournalOperationOutside;
  }
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return kJournalNoStream;
  // The records are cut first and the header written after. Killed in between, the header still
  // names the old last operation, but a reading stops where the file does.
  int16_t err = ftruncate(fd, off_t(cut)) == 0 && fsync(fd) == 0 ? 0 : kIOError;
  // Read again because the header counts records of every kind, while PositionAfter counts
  // operations only.
  JournalParser shortened;
  if (err == 0) err = shortened.Open(path);
  if (err == 0 && (err = shortened.Analyse(false)) == kJournalMarksUnmatched) err = 0;
  if (err == 0) {
    JournalHeader header = shortened.Header();
    header.recordCount = shortened.RecordCount();
    header.lastOperation = operation;
    header.lastRecordOffset = int32_t(cut);
    err = WriteHeader(fd, header);
  }
  close(fd);
  return err;
}

int16_t StartNewJournal(const std::string& path, const std::string& newName, int64_t currentOperation) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  if (FolderOf(path).empty()) return kJournalNoFile;
  JournalHeader old;
  {
    JournalParser parser;
    if (parser.Open(path) == 0) old = parser.Header();
  }
  const std::string moved = newName.empty() ? path + ".old" : newName;
  if (rename(path.c_str(), moved.c_str()) != 0) return kIOError;
  JournalHeader fresh;
  fresh.second = old.second;
  fresh.eighth = old.eighth;
  fresh.lastOperation = fresh.firstOperation = currentOperation;
  fresh.sequence = newName.empty() ? 1 : old.sequence + 1;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  int16_t err = fd < 0 ? kIOError : WriteHeader(fd, fresh);
  if (fd >= 0) close(fd);
  if (err != 0) {
    unlink(path.c_str());
    rename(moved.c_str(), path.c_str());
    SyncFolder(path);
    return err;
  }
  SyncFolder(path);
  // Deleted last, after the sync, so the old journal stays under its other name until the fresh
  // one is in place.
  if (newName.empty()) unlink(moved.c_str());
  return 0;
}
