// xBackupLogCutter: each step is made durable before the next, so a kill between them leaves a
// journal whose whole records are read as before or as after.
#include "server/index/xBackupLogCutter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/porting/TbDateTime.h"
#include "server/index/xBackupLogParser.h"

namespace {

constexpr int16_t kIOError = -36;

// "/a/Data" gives "/a", "/Data" gives "/" and a bare "Data" gives ".", so the result can be opened
// as a folder in each case.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// A rename or a new file lasts through a crash only once its folder is synced as well. This is
// done as far as possible: a folder that can't be opened or synced is not reported.
void SyncFolder(const std::string& path) {
  const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Returns 0 only after the header has been synced, so callers can treat it as stored.
int16_t WriteHeader(int fd, const JournalHeader& header) {
  uint8_t bytes[kJournalHeaderSize];
  EncodeJournalHeader(header, bytes);
  if (int16_t err = WriteJournalBytes(fd, bytes, sizeof bytes, 0)) return err;
  return fsync(fd) == 0 ? 0 : kIOError;
}

}  // namespace

// Finds the cut with one parser, shortens the file, then reads it again with a second parser to
// count what is left and rewrites the header.
int16_t xBackupLogCutter::CutJournalAt(const std::string& path, int64_t operation) {
  int64_t cut = 0;
  {
    xBackupLogParser parser(path);
    if (int16_t err = parser.Open(nullptr)) return err;
    // Unmatched marks don't hinder the cut: the analysis still walks every whole record, so the
    // positions are usable.
    if (int16_t err = parser.Analyse(nullptr, true); err != 0 && err != kJournalMarksUnmatched) return err;
    if (operation > parser.LastOperation()) return kJournalOperationOutside;
    if ((cut = parser.PositionAfter(operation)) == 0) return kJournalOperationOutside;
  }
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return kJournalNoStream;
  // The shorter file is synced before its header is changed. A stop in between leaves the old
  // header over whole records.
  int16_t err = ftruncate(fd, off_t(cut)) == 0 && fsync(fd) == 0 ? 0 : kIOError;
  xBackupLogParser shortened(path);
  if (err == 0) err = shortened.Open(nullptr);
  // Only the record count is needed from this pass, so no index is built and unmatched marks are
  // accepted again.
  if (err == 0 && (err = shortened.Analyse(nullptr, false)) == kJournalMarksUnmatched) err = 0;
  if (err == 0) {
    // Starting from the header on disk keeps the first operation and the sequence, which a cut
    // doesn't change.
    JournalHeader header = shortened.Header();
    header.recordCount = shortened.RecordCount();
    header.lastOperation = operation;
    header.lastRecordOffset = int32_t(cut);
    err = WriteHeader(fd, header);
  }
  close(fd);
  return err;
}

int16_t xBackupLogCutter::StartNewJournal(const std::string& path, const std::string& newName, int64_t currentOperation) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  if (FolderOf(path).empty()) return kJournalNoFile;
  JournalHeader old;
  {
    xBackupLogParser parser(path);
    // A journal whose header can't be read is still set aside; the values carried over are then
    // the header's defaults.
    if (parser.Open(nullptr) == 0) old = parser.Header();
  }
  const std::string moved = newName.empty() ? path + ".old" : newName;
  if (rename(path.c_str(), moved.c_str()) != 0) return kIOError;
  JournalHeader fresh;
  fresh.second = old.second;
  fresh.eighth = old.eighth;
  fresh.lastOperation = fresh.firstOperation = currentOperation;
  fresh.sequence = newName.empty() ? 1 : old.sequence + 1;
  // O_EXCL makes the open fail if something has taken the path since the rename, instead of
  // writing over it.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  int16_t err = fd < 0 ? kIOError : WriteHeader(fd, fresh);
  if (fd >= 0) close(fd);
  if (err != 0) {
    // Backs out: the unfinished journal is removed, then the old one gets its name back.
    unlink(path.c_str());
    rename(moved.c_str(), path.c_str());
    SyncFolder(path);
    return err;
  }
  // The new name is synced before the old journal is deleted, so a crash doesn't lose both.
  SyncFolder(path);
  if (newName.empty()) unlink(moved.c_str());
  return 0;
}

// The record goes in first and the header after it. If the record's write fails, the header keeps
// its old values both in memory and on disk.
int16_t xBackupLogCutter::AppendJournalRecord(int fd, JournalHeader* header, const JournalRecordHead& head,
                                              const uint8_t* data, int64_t currentOperation) {
  struct stat st {};
  if (fd < 0 || !header || fstat(fd, &st) != 0 || head.length < 0) return kIOError;
  std::vector<uint8_t> bytes(kJournalRecordHeadSize + size_t(head.length));
  EncodeJournalRecordHead(head, bytes.data());
  // With a length but no data, the record's data stays zero.
  if (head.length > 0 && data) std::copy_n(data, head.length, bytes.data() + kJournalRecordHeadSize);
  if (int16_t err = WriteJournalBytes(fd, bytes.data(), bytes.size(), int64_t(st.st_size))) return err;
  ++header->recordCount;
  // The size was taken before the write, so it is the offset where the new record starts.
  header->lastRecordOffset = int32_t(st.st_size);
  header->lastOperation = currentOperation;
  uint8_t encoded[kJournalHeaderSize];
  EncodeJournalHeader(*header, encoded);
  return WriteJournalBytes(fd, encoded, sizeof encoded, 0);
}

int16_t xBackupLogCutter::AppendCancelMark(int fd, JournalHeader* header, int16_t transaction,
                                           int64_t currentOperation) {
  // High byte first: transaction 300 (0x012C) gives 0x01, 0x2C. The unsigned cast keeps the shift
  // from extending a negative number's sign.
  const uint8_t data[2] = {uint8_t(uint16_t(transaction) >> 8), uint8_t(transaction)};
  JournalRecordHead head;
  uint32_t now = 0;
  TbGetDateTime(&now);
  head.time = now;
  head.kind = kJournalCancelTransaction;
  head.first = transaction;
  head.process = 1;
  head.record = 0;
  head.user = 0;
  head.length = sizeof data;
  // The caller counts the mark itself in the number it passes: after operation 44 it passes 45.
  return AppendJournalRecord(fd, header, head, data, currentOperation);
}
