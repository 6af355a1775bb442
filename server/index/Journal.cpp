// Journal: records are appended with one positioned write each (a transaction's with one for all
// of them), so a record in the file is whole or is the unfinished last one; the header follows at
// the end of each data operation and is only a summary, which the opening scan checks against the
// records themselves. A write or a sync that fails stops the journal where its whole records end:
// nothing more is written to it (a later record would leave a gap), and every process that changed
// data since its last answer is answered the error until a journal is opened again.
#include "server/index/Journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <vector>

#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbFiles.h"
#include "server/index/CacheShellServices.h"
#include "server/index/CacheWriter.h"
#include "server/index/IndexState.h"
#include "server/index/JournalFile.h"
#include "server/index/xBackupLogCutter.h"
#include "toolbox/system/ProcessTable.h"

namespace {

constexpr int16_t kIOError = -36;
constexpr int32_t kPathLimit = 4096;

OpenJournalFile& J() {
  if (!gOpenJournal) gOpenJournal.emplace();
  return *gOpenJournal;
}


int16_t WriteHeader() {
  OpenJournalFile& j = J();
  uint8_t bytes[kJournalHeaderSize];
  j.header.lastOperation = j.current;
  EncodeJournalHeader(j.header, bytes);
  j.headerStale = false;
  return WriteJournalBytes(j.fd, bytes, sizeof bytes, 0);
}

void AppendRecord(std::vector<uint8_t>& out, uint8_t kind, int16_t first, int32_t record, const void* data,
                  int32_t length) {
  JournalRecordHead head;
  uint32_t now = 0;
  TbGetDateTime(&now);
  head.time = now;
  head.kind = kind;
  head.first = first;
  head.process = CurrentProcessNumber();
  head.record = record;
  head.length = length < 0 ? 0 : length;
  const size_t at = out.size();
  out.resize(at + kJournalRecordHeadSize + size_t(head.length));
  EncodeJournalRecordHead(head, out.data() + at);
  if (head.length > 0) std::copy_n(static_cast<const uint8_t*>(data), head.length, out.data() + at + kJournalRecordHeadSize);
}

// The journal stops at its last whole record; the administrator is told once.
int16_t Fail(int16_t err) {
  OpenJournalFile& j = J();
  if (j.failure == 0) {
    j.failure = err;
    const std::string what = "the journal " + j.path + " cannot be written: changes are refused until it is opened again";
    Installed<CacheShellServices>().reportWriteFailure(what.c_str(), err);
  }
  return j.failure;
}

// Appends records to the file: `operations` of them are numbered, the last begins at `lastAt`.
int16_t Append(const std::vector<uint8_t>& bytes, int32_t records, int32_t operations, int32_t lastAt) {
  OpenJournalFile& j = J();
  if (j.failure != 0) return j.failure;
  j.busy = true;
  const int16_t err = WriteJournalBytes(j.fd, bytes.data(), bytes.size(), j.end);
  j.busy = false;
  if (err != 0) return Fail(err);
  j.header.lastRecordOffset = int32_t(j.end + lastAt);
  j.header.recordCount += records;
  j.end += int64_t(bytes.size());
  j.current += operations;
  j.headerStale = true;
  return 0;
}

// A rename or a new name lasts only once the folder that holds it is on disk.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string PathOf(const TbFileSpec& spec) {
  char path[kPathLimit];
  return TbFileSpecToPath(&spec, path, sizeof path) == 0 ? std::string(path) : std::string();
}

// Reads an existing journal through: where its whole records end, its last operation, and the
// transactions its records leave open.
int16_t Scan(const std::string& path, int64_t* end, int64_t* last, std::vector<int16_t>* open) {
  JournalReader reader;
  if (int16_t err = reader.Open(path)) return err;
  JournalRecord record;
  std::map<int16_t, bool> running;
  while (reader.Next(&record)) {
    if (record.head.kind == kJournalStartTransaction) running[record.head.first] = true;
    if (record.head.kind == kJournalValidateTransaction || record.head.kind == kJournalCancelTransaction)
      running.erase(record.head.first);
  }
  *end = reader.End();
  *last = reader.LastOperation();
  for (const auto& entry : running) open->push_back(entry.first);
  J().header = reader.Header();
  return 0;
}

int16_t CreateJournal(const std::string& path) {
  OpenJournalFile& j = J();
  j.fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (j.fd < 0) return kIOError;
  j.header = JournalHeader{};
  j.header.firstOperation = j.current;
  j.header.lastRecordOffset = 0;
  j.end = kJournalHeaderSize;
  if (int16_t err = WriteHeader()) return err;
  return SyncJournalWrites();
}

int16_t ReopenJournal(const std::string& path) {
  OpenJournalFile& j = J();
  int64_t end = 0, last = 0;
  std::vector<int16_t> open;
  if (int16_t err = Scan(path, &end, &last, &open)) return err;
  j.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (j.fd < 0) return kIOError;
  if (ftruncate(j.fd, off_t(end)) != 0) return kIOError;
  j.end = end;
  j.current = last;
  for (int16_t transaction : open) {
    if (int16_t err = xBackupLogCutter::AppendCancelMark(j.fd, &j.header, transaction, j.current + 1)) {
      CloseJournal();
      return err;
    }
    ++j.current;
    j.end += kJournalRecordHeadSize + 2;
  }
  if (int16_t err = WriteHeader()) return err;
  return SyncJournalWrites();
}

}  // namespace

int16_t OpenJournal(const TbFileSpec* spec) {
  OpenJournalFile& j = J();
  j.switching = true;
  CloseJournal();
  j.failure = 0;
  int16_t err = 0;
  if (spec) {
    const std::string path = PathOf(*spec);
    if (path.empty()) {
      err = kIOError;
    } else {
      err = access(path.c_str(), F_OK) == 0 ? ReopenJournal(path) : CreateJournal(path);
      if (err == 0) {
        j.path = path;
      } else if (j.fd >= 0) {
        close(j.fd);
        j.fd = -1;
      }
    }
  }
  // While the switch flag holds the writers back: a journal the data file does not name would not
  // be replayed at its next opening.
  if (err == 0) err = Installed<CacheShellServices>().recordJournal(j.fd >= 0 ? j.path.c_str() : "");
  if (err != 0) CloseJournal();
  j.switching = false;
  return err;
}

void CloseJournal() {
  OpenJournalFile& j = J();
  if (j.fd < 0) return;
  if (j.headerStale && j.failure == 0) WriteHeader();
  fdatasync(j.fd);
  close(j.fd);
  j.fd = -1;
  j.end = j.durableEnd = 0;
  j.path.clear();
  j.pending.clear();
}

bool JournalIsOn() { return J().fd >= 0; }
bool JournalIsBusy() { return J().busy || J().switching; }
bool JournalIsSwitching() {
  OpenJournalFile& j = J();
  if (j.heldBy != 0 && !ProcessIsAlive(j.heldBy)) j.heldBy = 0;
  return j.switching || (j.heldBy != 0 && j.heldBy != CurrentProcessNumber());
}

void SetJournalHold(bool on) { J().heldBy = on ? CurrentProcessNumber() : 0; }

int16_t JournalWrite(uint8_t kind, int16_t table, int32_t record, const void* data, int32_t length) {
  OpenJournalFile& j = J();
  if (!IsJournalOperation(kind)) return 0;
  const int16_t process = CurrentProcessNumber();
  j.changers.insert(process);
  if (j.fd < 0) return 0;
  if (j.failure != 0) {
    j.pending.erase(process);
    return j.failure;
  }
  const bool mark = kind >= kJournalStartTransaction;
  const int16_t first = mark ? process : table;
  auto group = j.pending.find(process);
  if (kind == kJournalStartTransaction) {
    PendingGroup& g = j.pending[process];
    g = PendingGroup{};
    AppendRecord(g.bytes, kind, first, 0, data, length);
    g.operations = g.records = 1;
    return 0;
  }
  if (group == j.pending.end()) {
    // A record operation outside a transaction goes to the file at once; a mark without its
    // transaction has nothing to close.
    if (mark) return 0;
    std::vector<uint8_t> bytes;
    AppendRecord(bytes, kind, first, record, data, length);
    return Append(bytes, 1, 1, 0);
  }
  if (kind == kJournalCancelTransaction) {
    j.pending.erase(group);
    return 0;
  }
  PendingGroup& g = group->second;
  g.lastRecordAt = int32_t(g.bytes.size());
  AppendRecord(g.bytes, kind, first, record, data, length);
  ++g.operations;
  ++g.records;
  return kind == kJournalValidateTransaction ? JournalFlushProcessActions(false) : 0;
}

int16_t JournalFlushProcessActions(bool drop) {
  OpenJournalFile& j = J();
  auto group = j.pending.find(CurrentProcessNumber());
  if (group == j.pending.end()) return 0;
  const PendingGroup whole = std::move(group->second);
  j.pending.erase(group);
  return drop || j.fd < 0 ? 0 : Append(whole.bytes, whole.records, whole.operations, whole.lastRecordAt);
}

void JournalEndOfOperation() {
  if (J().fd >= 0 && J().headerStale && J().failure == 0) WriteHeader();
}

void JournalDropProcess(int16_t process) {
  J().pending.erase(process);
  J().changers.erase(process);
}

int16_t FlushJournal() {
  OpenJournalFile& j = J();
  if (j.fd < 0) return 0;
  // A stopped journal still makes its whole records durable, so that the data file may name them.
  if (j.headerStale && j.failure == 0) WriteHeader();
  if (fdatasync(j.fd) != 0) return Fail(kIOError);
  j.durableEnd = j.end;
  return 0;
}

int16_t SyncJournalWrites() {
  OpenJournalFile& j = J();
  const bool changed = j.changers.erase(CurrentProcessNumber()) > 0;
  if (j.failure != 0) return changed ? j.failure : 0;
  // Without a journal a change is kept by the cache writer alone: while its writes fail, a change
  // answered as kept would not be.
  if (j.fd < 0) return changed ? CacheLastFlushError() : 0;
  if (j.durableEnd >= j.end) return 0;
  if (fdatasync(j.fd) != 0) {
    Fail(kIOError);
    return changed ? j.failure : 0;
  }
  j.durableEnd = j.end;
  return 0;
}

int64_t JournalCurrentOperation() { return J().current; }

void SetJournalCurrentOperation(int64_t operation) {
  if (J().fd < 0) J().current = operation;
}

// Journaling goes on in the file now under the journal's name, whose whole records end at `end`.
static void TakeJournalFile(int fd, const JournalHeader& header, int64_t end) {
  OpenJournalFile& j = J();
  SyncFolderOf(j.path);
  close(j.fd);
  j.fd = fd;
  j.header = header;
  j.end = j.durableEnd = end;
  j.headerStale = false;
  j.switching = false;
}

int16_t SwitchJournalFile(const std::string& setAside) {
  OpenJournalFile& j = J();
  if (j.fd < 0) return 0;
  if (j.failure != 0) return j.failure;
  if (int16_t err = FlushJournal()) return err;
  j.switching = true;
  const std::string fresh = j.path + ".new";
  JournalHeader header;
  header.firstOperation = header.lastOperation = j.current;
  header.sequence = j.header.sequence + 1;
  header.second = j.header.second;
  header.eighth = j.header.eighth;
  uint8_t bytes[kJournalHeaderSize];
  EncodeJournalHeader(header, bytes);
  int16_t err = 0;
  const int fd = open(fresh.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) err = kIOError;
  if (err == 0) err = WriteJournalBytes(fd, bytes, sizeof bytes, 0);
  if (err == 0 && fdatasync(fd) != 0) err = kIOError;
  unlink(setAside.c_str());
  if (err == 0 && link(j.path.c_str(), setAside.c_str()) != 0) err = kIOError;
  if (err == 0 && rename(fresh.c_str(), j.path.c_str()) != 0) {
    unlink(setAside.c_str());
    err = kIOError;
  }
  if (err != 0) {
    if (fd >= 0) close(fd);
    unlink(fresh.c_str());
    j.switching = false;
    return err;
  }
  TakeJournalFile(fd, header, kJournalHeaderSize);
  return 0;
}

int16_t RejoinJournalFile(const std::string& setAside) {
  OpenJournalFile& j = J();
  if (j.fd < 0) return 0;
  if (j.failure != 0) return j.failure;
  if (int16_t err = FlushJournal()) return err;
  JournalReader since;
  if (int16_t err = since.Open(j.path)) return err;
  JournalReader before;
  if (int16_t err = before.Open(setAside)) return err;
  JournalRecord record;
  while (before.Next(&record)) {
  }
  int64_t end = before.End();
  JournalHeader header = before.Header();
  const int fd = open(setAside.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return kIOError;
  j.switching = true;
  int16_t err = ftruncate(fd, off_t(end)) == 0 ? 0 : kIOError;
  std::vector<uint8_t> bytes;
  while (err == 0 && since.Next(&record)) {
    bytes.resize(kJournalRecordHeadSize + record.data.size());
    EncodeJournalRecordHead(record.head, bytes.data());
    std::copy(record.data.begin(), record.data.end(), bytes.begin() + kJournalRecordHeadSize);
    err = WriteJournalBytes(fd, bytes.data(), bytes.size(), end);
    header.lastRecordOffset = int32_t(end);
    ++header.recordCount;
    end += int64_t(bytes.size());
  }
  header.lastOperation = j.current;
  uint8_t head[kJournalHeaderSize];
  EncodeJournalHeader(header, head);
  if (err == 0) err = WriteJournalBytes(fd, head, sizeof head, 0);
  if (err == 0 && fdatasync(fd) != 0) err = kIOError;
  if (err == 0 && rename(setAside.c_str(), j.path.c_str()) != 0) err = kIOError;
  if (err != 0) {
    close(fd);
    j.switching = false;
    return err;
  }
  TakeJournalFile(fd, header, end);
  return 0;
}

JournalState CurrentJournalState() {
  const OpenJournalFile& j = J();
  JournalState state;
  state.inUse = j.fd >= 0;
  state.path = j.path;
  state.currentOperation = j.current;
  state.sequence = j.header.sequence;
  return state;
}
