// BackupSelectors: the beginning (443) and the end (444) of a backup in the server's engine, and
// the journal the backup cuts (137): its name at 10 and, for 'MMMM', its full path zero-terminated
// into the caller's buffer at 280 of 284 bytes (not written when it does not fit); a journal of the
// name at 10 opened (142) or made (152) in its place. The
// form's mark at 272 tells whether a journal is in use (the first form) or not (the alternate); a
// block without a mark tells it by its flag. The answer is the block's error. A plug-in's journal
// operation (106) comes as the 24-byte operation head at the address at 272 (kind at 8, record at 14,
// table at 18) with its packed record in the handle at 266; only record operations the journal's
// replay would apply are taken (a table of the data file, a record number it has, contents that read
// as its record), since a journal the replay refuses keeps the database from opening. 107 and 108 hold
// the other processes' data changes and let them go. The client has no backup or journal: its table
// answers -1 for all of them.
#include "language/callback/BackupSelectorServices.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "language/callback/JournalSelectorServices.h"
#include "language/callback/SelectorTable.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/AddressTables.h"
#include "server/records/RecordFormServices.h"
#include "toolbox/values/CallBackCodes.h"

namespace {


int16_t BeginsAtOnce(bool) { return 0; }
bool NoJournal(std::string*) { return false; }
int16_t NoJournalOpened(const std::string&, bool) { return kEngineNotAvailable; }

void OpenJournalNamed(int16_t selector, EngineBlock& block) {
  const std::string name(reinterpret_cast<const char*>(block.text + 1), block.text[0]);
  block.error = Installed<JournalSelectorServices>().openJournalNamed(name, selector == kSelCreateJournalNamed);
}

void DescribeJournal(int16_t, EngineBlock& block) {
  block.text[0] = 0;
  block.handle = 0;
  std::string path;
  if (!Installed<JournalSelectorServices>().journalPath(&path)) return;
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  block.text[0] = uint8_t(std::min<size_t>(name.size(), 255));
  std::memcpy(block.text + 1, name.data(), block.text[0]);
  if (int32_t(block.second) != kJournalFileRequest) return;
  auto* buffer = reinterpret_cast<char*>(block.third);
  if (!buffer || block.fourth <= 0 || intptr_t(path.size()) + 1 > block.fourth) return;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
}
void NothingToRelease(bool) {}
int16_t NothingLogged(uint8_t, int16_t, int32_t, const void*, int32_t) { return kEngineNotAvailable; }
void NothingHeld(bool) {}

constexpr size_t kOperationHeadSize = 24;
constexpr size_t kOperationKindAt = 8, kOperationRecordAt = 14, kOperationTableAt = 18;
constexpr uint8_t kOperationNewRecord = 1, kOperationDeletedRecord = 2, kOperationModifiedRecord = 3;

// The replay of the journal checks every operation before it applies any: one it would refuse would
// keep the database from opening after a crash, so it is refused here. A record operation needs a
// table of the data file and a record number the table has (or, for a new record, its next one);
// new and changed records need contents that read as a record of the table.
bool Replayable(uint8_t kind, int16_t table, int32_t record, const uint8_t* bytes, int32_t length) {
  const TableDirectoryEntry* entry = DirectoryEntry(table);
  if (!entry) return false;
  const int64_t room = int64_t(entry->slots) + (kind == kOperationNewRecord ? 1 : 0);
  if (record >= room) return false;
  if (kind == kOperationDeletedRecord) return true;
  if (!bytes || length <= 0) return false;
  const RecordFormServices& form = Installed<RecordFormServices>();
  TbHandle contents = form.unpackRecord(table, bytes, length);
  if (!contents) return false;
  form.disposeRecord(table, contents);
  return true;
}

void LogJournalOperation(int16_t, EngineBlock& block) {
  const auto* head = reinterpret_cast<const uint8_t*>(block.first);
  if (!head) {
    block.error = kEngineNotAvailable;
    return;
  }
  uint8_t operation[kOperationHeadSize];
  std::memcpy(operation, head, sizeof operation);
  const uint8_t kind = operation[kOperationKindAt];
  int32_t record = 0;
  int16_t table = 0;
  std::memcpy(&record, operation + kOperationRecordAt, sizeof record);
  std::memcpy(&table, operation + kOperationTableAt, sizeof table);
  if (kind < kOperationNewRecord || kind > kOperationModifiedRecord || record < 0) {
    block.error = kEngineNotAvailable;
    return;
  }
  if (table < 1 || table > DescriptorTableCount() || !GetTableDescriptor(table)) {
    block.error = kEngineBadTable;
    return;
  }
  const auto data = reinterpret_cast<TbHandle>(block.handle);
  const bool withData = kind != kOperationDeletedRecord;
  const int32_t length = withData && data ? TbGetHandleSize(data) : 0;
  const auto* bytes = withData && data ? reinterpret_cast<const uint8_t*>(*data) : nullptr;
  if (!Replayable(kind, table, record, bytes, length)) {
    block.error = kEngineNotAvailable;
    return;
  }
  block.error = Installed<JournalSelectorServices>().logOperation(kind, table, record, bytes, length);
}

void HoldDataChanges(int16_t selector, EngineBlock& block) {
  Installed<JournalSelectorServices>().holdDataChanges(selector == kSelJournalNotice107);
  block.error = 0;
}

bool JournalInUse(const EngineBlock& block) {
  if (block.first == kBackupFreezeMark) return true;
  if (block.first == kBackupFreezeAlternateMark) return false;
  return block.flag != 0;
}

void BeginBackup(int16_t, EngineBlock& block) { block.error = Installed<BackupSelectorServices>().begin(JournalInUse(block)); }
void EndBackup(int16_t, EngineBlock& block) {
  Installed<BackupSelectorServices>().end(JournalInUse(block));
  block.error = 0;
}

const SelectorRow kRows[] = {
    {kSelGetJournal, DescribeJournal, SelectorSide::kServer},
    {kSelOpenJournalNamed, OpenJournalNamed, SelectorSide::kServer},
    {kSelCreateJournalNamed, OpenJournalNamed, SelectorSide::kServer},
    {kSelLogJournalAction, LogJournalOperation, SelectorSide::kServer},
    {kSelJournalNotice107, HoldDataChanges, SelectorSide::kServer},
    {kSelJournalNotice108, HoldDataChanges, SelectorSide::kServer},
    {kSelBeginBackupFreeze, BeginBackup, SelectorSide::kServer},
    {kSelEndBackupFreeze, EndBackup, SelectorSide::kServer},
};

}  // namespace

template <>
const BackupSelectorServices ServiceHook<BackupSelectorServices>::kStandard = {
    .begin = BeginsAtOnce,
    .end = NothingToRelease,
};

template <>
const JournalSelectorServices ServiceHook<JournalSelectorServices>::kStandard = {
    .journalPath = NoJournal,
    .openJournalNamed = NoJournalOpened,
    .logOperation = NothingLogged,
    .holdDataChanges = NothingHeld,
};

std::span<const SelectorRow> BackupSelectorRows() { return kRows; }
