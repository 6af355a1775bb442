// IndexAttachments: every field is first detached (its index number -1 and the missing mark), then
// each index of the table, in number order, attaches the field its description names when that
// field is indexed and of the index's key type, so that of two indexes for one field the later
// wins. A removed index (key type 5) counts as used and is never deleted again.
#include "server/engine/IndexAttachments.h"

#include <vector>

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/IndexBuilding.h"
#include "server/engine/IndexPageStores.h"
#include "server/engine/IndexStorage.h"

namespace {

constexpr int kDeepestSubtable = 8;  // deeper than any index description reaches

uint16_t Flags(TbHandle fields, int16_t field) { return uint16_t(FieldWord(fields, field, kFieldEntryFlags)); }

void SetFlags(TbHandle fields, int16_t field, uint16_t flags) {
  SetFieldWord(fields, field, kFieldEntryFlags, int16_t(flags));
}

// Every field of the list and of its subtables loses the index it had.
void DetachFields(TbHandle fields, int depth) {
  if (!fields || depth > kDeepestSubtable) return;
  const int16_t count = DescriptorFieldCount(fields);
  for (int16_t f = 1; f <= count; ++f) {
    if (FieldType(fields, f) == kFieldSubtable) {
      TbHandle sub = GetSubtableDescriptor(FieldWord(fields, f, kFieldEntryFlags));
      if (sub != fields) DetachFields(sub, depth + 1);
      continue;
    }
    const uint16_t flags = Flags(fields, f);
    if ((flags & kFieldFlagIndexed) && !(flags & kFieldFlagIndexMissing) && FieldWord(fields, f, kFieldEntryIndex) != -1) {
      SetFieldWord(fields, f, kFieldEntryIndex, -1);
      SetFlags(fields, f, flags | kFieldFlagIndexMissing);
    }
  }
}

}  // namespace

void CheckIndexAttachments(bool deleteUnused, bool keepMarks) {
  for (int16_t t = 1; t <= TableCount(); ++t)
    if (TableRuntime* r = Runtime(t)) DetachFields(r->fieldList, 0);
  const int16_t count = IndexCount();
  std::vector<bool> used(size_t(count > 0 ? count : 0) + 1, false);
  for (int16_t i = 1; i <= count; ++i) {
    const IndexRecord* record = IndexRecordOf(i);
    if (!record) continue;
    if (record->keyType == kRemovedIndexType) {
      used[size_t(i)] = true;
      continue;
    }
    int16_t field = 0, table = 0;
    TbHandle fields = IndexedField(i, &field, &table);
    if (!fields || FieldType(fields, field) != record->keyType || !(Flags(fields, field) & kFieldFlagIndexed) || keepMarks)
      continue;
    SetFieldWord(fields, field, kFieldEntryIndex, i);
    SetFlags(fields, field, Flags(fields, field) & ~kFieldFlagIndexMissing);
    used[size_t(i)] = true;
  }
  if (deleteUnused)
    for (int16_t i = 1; i <= count; ++i)
      if (!used[size_t(i)]) IndexQueueDeletion(i);
  for (int16_t t = 1; t <= TableCount(); ++t)
    if (TableRuntime* r = Runtime(t)) IndexBuildMissing(r->fieldList);
  SetPendingEngineError(0);
}
