#include "language/commands/ServerFieldAccess.h"

#include "language/commands/CommandProcessState.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/PrefetchFieldServices.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/RecordAccessServices.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineProcess.h"

namespace {

constexpr int16_t kRefused = -1;

FieldPlace* NextPlace() {
  CommandProcessState& state = CommandState();
  FieldPlace* place = &state.places[state.nextPlace];
  state.nextPlace = uint8_t((state.nextPlace + 1) % (sizeof state.places / sizeof state.places[0]));
  return place;
}

// A record whose trigger runs is the one being saved or deleted: a new record has its number but is
// not loaded until it is stored, and its trigger reads and writes its fields all the same.
bool InTriggerOf(int16_t table) {
  if (RecordsOnClient()) return false;
  const std::vector<TriggerFrame>& frames = CurrentEngineProcess().triggerStack;
  return !frames.empty() && frames.back().table == table;
}

bool Resolve(const ValueReference& reference, int16_t defaultTable, void*, FieldAccess* access) {
  if (reference.kind != kReferenceField) return false;
  int16_t table = reference.field.table != 0 ? reference.field.table : defaultTable;
  TbHandle descriptor = DescriptorOf(table);
  if (!descriptor || (!RecordsOnClient() && !StateOf(table))) return false;
  FieldPlace* place = NextPlace();
  place->table = table;
  place->prefetched = false;
  int16_t field = reference.field.field;
  if (field < 1 || field > DescriptorFieldCount(descriptor)) return false;
  if (reference.field.pathLength > 0 && FieldType(descriptor, field) == kFieldSubtable) {
    SubrecordField f;
    int16_t subfield = 0;
    if (!ResolveSubtableField(reference, defaultTable, &f, &subfield) || subfield == 0) return false;
    if (subfield < 1 || subfield > DescriptorFieldCount(f.subtable)) return false;
    place->descriptor = f.subtable;
    place->record = f.state->current;
    field = subfield;
  } else {
    place->descriptor = descriptor;
    const PrefetchFieldServices& prefetch = Installed<PrefetchFieldServices>();
    if (RecordsOnClient()) prefetch.registerField(table, field);
    // A prefetched record's buffer is asked for only when the rows do not hold the field.
    place->prefetched = RecordsOnClient() && prefetch.servesTable(table);
    place->record = nullptr;
    if (!place->prefetched)
      place->record = HasCurrentRecord(table) || InTriggerOf(table) ? CurrentRecordBuffer(table) : nullptr;
  }
  access->table = table;
  access->field = field;
  access->recordContext = place->record || place->prefetched ? place : nullptr;
  access->type = FieldType(place->descriptor, field);
  access->declaredLength = FieldWord(place->descriptor, field, kFieldEntryAlphaLength);
  return true;
}

// The record buffer of a prefetched record, which loads it: its rows did not serve the access.
TbHandle RecordOf(FieldPlace* place) {
  if (place->prefetched && !place->record) place->record = CurrentRecordBuffer(place->table);
  return place->record;
}

int16_t Read(const FieldAccess& access, LangValue& raw) {
  FieldPlace* place = static_cast<FieldPlace*>(access.recordContext);
  if (!place) return kRefused;
  if (place->prefetched && Installed<PrefetchFieldServices>().cachedField(place->table, access.field, &raw)) return 0;
  if (!ReadFieldOf(place->descriptor, RecordOf(place), access.field, raw)) return kRefused;
  return 0;
}

int16_t Write(const FieldAccess& access, const LangValue& raw) {
  FieldPlace* place = static_cast<FieldPlace*>(access.recordContext);
  if (!place || !WriteFieldOf(place->descriptor, RecordOf(place), access.field, raw)) return kRefused;
  MarkCurrentRecordChanged(place->table);
  return 0;
}

}  // namespace

RecordAccessServices ServerFieldAccessServices() {
  return RecordAccessServices{
      .resolveField = Resolve,
      .readField = Read,
      .writeField = Write,
  };
}
