#include "language/commands/RecordSavers.h"

#include "language/commands/DatabaseAccess.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/RecordLocks.h"

namespace {

// Nesting deeper than this is no structure's: the walk stops there.
constexpr int kDeepestSubtable = 16;

}  // namespace

SubRecordSaver::SubRecordSaver(intptr_t key, int16_t field) : fKey(key, field) {
  auto& states = CommandState().subrecords;
  auto found = states.find(fKey);
  if (found == states.end()) return;
  fSaved = found->second;
  found->second.current = nullptr;
}

void SubRecordSaver::Restore() {
  if (fSaved.owner) CommandState().subrecords[fKey] = fSaved;
}

EditedRecordSaver::EditedRecordSaver(int16_t table) : fTable(table) {
  TableSelectionState* s = RecordsOnClient() ? nullptr : StateOf(table);
  if (!s || s->currentRecord == kNoRecord) return;
  fHolds = true;
  fRecord = s->currentRecord;
  fData = s->recordData;
  fChanged = s->changed;
  fReadOnly = s->readOnly;
  fLoaded = s->loaded;
  fNewRecord = s->newRecord;
  s->recordData = nullptr;
  s->currentRecord = kNoRecord;
  s->changed = s->readOnly = s->loaded = s->newRecord = 0;
  ++s->recordStateCounter;
  if (fLoaded && !fReadOnly && fRecord >= 0 && fRecord < kLocalRecordBase) {
    UnlockRecord(fRecord, table);
    fKeptLock = LockRecord(table, ~fRecord) == kLockTaken;
  }
  SaveSubrecords(table, DescriptorOf(table));
}

// From the last field to the first, each subtable field's state of that parent, then the states of
// the subtable's own subtable fields under the subrecord that was current.
void EditedRecordSaver::SaveSubrecords(intptr_t key, TbHandle descriptor) {
  std::vector<std::pair<intptr_t, TbHandle>> pending{{key, descriptor}};
  for (int depth = 0; !pending.empty() && depth < kDeepestSubtable; ++depth) {
    std::vector<std::pair<intptr_t, TbHandle>> next;
    for (const auto& [parentKey, parentDescriptor] : pending) {
      if (!parentDescriptor) continue;
      for (int16_t field = DescriptorFieldCount(parentDescriptor); field >= 1; --field) {
        if (FieldType(parentDescriptor, field) != kFieldSubtable) continue;
        auto saver = std::make_unique<SubRecordSaver>(parentKey, field);
        if (TbHandle current = saver->Current())
          next.emplace_back(reinterpret_cast<intptr_t>(current), DescriptorSubtable(parentDescriptor, field));
        fSubrecords.push_back(std::move(saver));
      }
    }
    pending = std::move(next);
  }
}

void EditedRecordSaver::Restore() {
  if (!fHolds) return;
  fHolds = false;
  TableSelectionState* s = StateOf(fTable);
  if (!s) return;
  UnloadCurrentRecord(fTable);
  if (s->recordData) Installed<RecordFormServices>().disposeRecord(fTable, s->recordData);
  s->recordData = fData;
  s->currentRecord = fRecord;
  s->changed = fChanged;
  s->readOnly = fReadOnly;
  s->loaded = fLoaded;
  s->newRecord = fNewRecord;
  if (fKeptLock) {
    UnlockRecord(~fRecord, fTable);
    s->readOnly = LockRecord(fTable, fRecord) == kLockTaken ? 0 : 1;
  }
  // Its counters move on, so that what was read of the records loaded meanwhile is not taken for it.
  ++s->recordStateCounter;
  ++s->changeCounter;
  for (auto& saver : fSubrecords) saver->Restore();
  fSubrecords.clear();
}
