// JournalOperations: a record operation is applied in the calling process as a save or a deletion
// of that record number (a number beyond the table's slots is made free first, so that the record
// gets the number it had); a transaction's operations wait until its validation is read.
#include "server/engine/JournalOperations.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/RecordDeletion.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/Records.h"
#include "server/index/CacheWriter.h"
#include "server/index/Journal.h"
#include "server/index/JournalProgressServices.h"

namespace {

constexpr int16_t kOperationNotApplied = 220;
constexpr int64_t kOperationsBetweenWrites = 100000;
constexpr int64_t kBytesBetweenWrites = 10485760;

class Integrating {
 public:
  Integrating() { gEngineCalls.integratingJournal = true; }
  ~Integrating() { gEngineCalls.integratingJournal = false; }
};

bool Live(int16_t table, int32_t record) {
  const TableDirectoryEntry* e = DirectoryEntry(table);
  if (!e || record >= e->slots) return false;
  int32_t size = 0;
  return GetRecordAddress(record, table, &size) > 0;
}

int16_t StoreContents(int16_t table, int32_t record, const uint8_t* data, int32_t length) {
  const bool live = Live(table, record);
  SetPendingEngineError(0);
  if (!live) FreeRecordNumbersUpTo(table, record);
  EngineLoadCurrentRecord(live ? record : kNewRecord, table, false, false);
  TableSelectionState* state = TableState(table);
  if (!ReplaceCurrentContents(table, data, length)) {
    ReleaseCurrentRecord(table);
    return kEngineDamagedRecord;
  }
  int16_t err = live ? SaveExistingRecord(table) : SaveNewRecord(table, record);
  if (err == 0 && state->currentRecord != record) err = kEngineRecordNumberOutOfRange;
  ReleaseCurrentRecord(table);
  return err;
}

// The checks of one record against its layout and the data file. A record number is bounded by the
// table's slots and the saves of new records the journal holds before it: no count taken from the
// journal sizes the table unchecked.
class JournalRecordCheck {
 public:
  const char* Fails(const JournalRecord& r) {
    const JournalRecordHead& head = r.head;
    switch (head.kind) {
      case kJournalStructure:
      case kJournalStructureAgain:
        return nullptr;
      case kJournalStartTransaction:
      case kJournalValidateTransaction:
      case kJournalCancelTransaction:
        if (r.data.size() != 2 || int16_t(r.data[0] << 8 | r.data[1]) != head.first)
          return "a transaction mark that does not carry its process number";
        return nullptr;
      case kJournalNewRecord:
      case kJournalDeletedRecord:
      case kJournalModifiedRecord:
        return RecordOperationFails(r);
      default:
        return "a record of no known kind";
    }
  }

 private:
  const char* RecordOperationFails(const JournalRecord& r) {
    const JournalRecordHead& head = r.head;
    const TableDirectoryEntry* e = DirectoryEntry(head.first);
    if (!e) return "an operation on a table the data file does not have";
    int64_t& created = fCreated[head.first];
    if (head.kind == kJournalNewRecord) ++created;
    if (head.record < 0 || int64_t(head.record) >= int64_t(e->slots) + created)
      return "a record number the table cannot have reached";
    if (head.kind == kJournalDeletedRecord) return nullptr;
    const RecordFormServices& form = Installed<RecordFormServices>();
    TbHandle contents = form.unpackRecord(head.first, r.data.data(), int32_t(r.data.size()));
    if (!contents) return "contents that do not read as a record of its table";
    form.disposeRecord(head.first, contents);
    return nullptr;
  }

  std::map<int16_t, int64_t> fCreated;  // saves of new records seen, by table
};

}  // namespace

bool IntegratingJournal() { return gEngineCalls.integratingJournal; }

int16_t ApplyJournalOperation(const JournalRecordHead& head, const uint8_t* data, int32_t length) {
  if (head.kind < kJournalNewRecord || head.kind > kJournalModifiedRecord) return 0;
  const int16_t table = head.first;
  if (!DirectoryEntry(table) || head.record < 0 || head.record >= kTransactionRecordBase)
    return kEngineRecordNumberOutOfRange;
  Integrating integrating;
  if (head.kind == kJournalDeletedRecord)
    return !Live(table, head.record) || DeleteRecord(table, head.record, false, false) ? 0 : kOperationNotApplied;
  return StoreContents(table, head.record, data, length);
}

bool CheckJournalOperations(const std::string& path, int64_t last, JournalFault* fault) {
  JournalReader reader;
  if (int16_t err = reader.Open(path)) {
    *fault = JournalFault{0, 0, "its header cannot be read (error " + std::to_string(err) + ")"};
    return false;
  }
  JournalRecordCheck check;
  JournalRecord record;
  while (reader.Next(&record)) {
    if (last > 0 && record.operation > last) return true;
    if (const char* reason = check.Fails(record)) {
      *fault = JournalFault{record.offset, record.operation, reason};
      return false;
    }
  }
  if (reader.EndsCutShort()) return true;
  *fault = JournalFault{reader.End(), reader.LastOperation() + 1, "the record there is damaged"};
  return false;
}

int16_t ReplayJournalOperations(const std::string& path, int64_t last, JournalFault* fault) {
  JournalReader reader;
  if (int16_t err = reader.Open(path)) return err;
  JournalFault ignored;
  if (!CheckJournalOperations(path, last, fault ? fault : &ignored)) return kOperationNotApplied;
  const int64_t start = DirectoryHead().lastOperation;
  // The window opens at the first operation to apply; the header's last number may lag behind the
  // records a killed server left, so the total never falls below what is read.
  const int64_t end = last > 0 ? last : reader.Header().lastOperation;
  std::optional<JournalProgress> progress;
  std::map<int16_t, std::vector<JournalRecord>> transactions;
  int64_t operations = 0, bytes = 0;
  JournalRecord record;
  auto apply = [&](const JournalRecord& r) {
    if (ApplyJournalOperation(r.head, r.data.data(), int32_t(r.data.size())) != 0) return false;
    ++operations;
    bytes += int64_t(r.data.size());
    if (operations > kOperationsBetweenWrites || bytes > kBytesBetweenWrites) {
      FlushCache();
      operations = bytes = 0;
    }
    return true;
  };
  while (reader.Next(&record)) {
    if (!IsJournalOperation(record.head.kind) || record.operation <= start) continue;
    if (last > 0 && record.operation > last) break;
    if (!progress) progress.emplace(kJournalReplayTitle, uint64_t(std::max(end, record.operation) - start));
    progress->Show(uint64_t(record.operation - start));
    const int16_t process = record.head.process;
    auto open = transactions.find(process);
    switch (record.head.kind) {
      case kJournalStartTransaction:
        transactions[process].clear();
        break;
      case kJournalValidateTransaction:
        if (open != transactions.end()) {
          for (const JournalRecord& r : open->second)
            if (!apply(r)) return kOperationNotApplied;
          transactions.erase(open);
        }
        break;
      case kJournalCancelTransaction:
        if (open != transactions.end()) transactions.erase(open);
        break;
      default:
        if (open != transactions.end()) {
          open->second.push_back(record);
          continue;
        }
        if (!apply(record)) return kOperationNotApplied;
        break;
    }
    // The data file holds every operation up to this one (a transaction's wait for their end).
    if (transactions.empty()) SetJournalCurrentOperation(record.operation);
  }
  return FlushCacheFully();
}
