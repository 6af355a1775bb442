// SelectionArrays: the fast path reads the range's records once, in data-file order, and stores each
// field straight into its array element; a record whose field cannot be read from its stored
// contents, a paged selection, a transaction or a column of another table take the general path,
// which makes each record current. A record created for an element beyond the selection is saved
// as any new record is (its number taken as creations take it, its unique fields checked).
#include "server/engine/SelectionArrays.h"

#include <algorithm>
#include <cstring>

#include "language/core/ArrayElements.h"
#include "toolbox/values/ArrayLayouts.h"
#include "language/core/ArrayValues.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineLanguageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineWaits.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/QueryEvaluation.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/RecordReader.h"
#include "server/engine/Records.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/RawValues.h"

namespace {

constexpr int32_t kYieldEvery = 20;

// The array emptied and made to hold elements 0 to count of its kind, cleared; false without memory.
bool SizeArray(LangValue& a, int32_t count) { return DeclareArray(a, kLangUndefined, count, true, 0, true); }

// Element n of the array takes the value; false when a text's handle cannot be had. A value of
// another kind leaves the element as it is.
bool StoreElement(LangValue& a, int32_t n, const LangValue& v) {
  double x = 0;
  const bool number = LangValueNumber(v, &x);
  if (a.tag == kLangBooleanArray) {
    if (number) SetBooleanElement(a, n, x != 0);
    return true;
  }
  char* at = ArrayElementAddress(a, n);
  if (!at) return true;
  const uint8_t* text = nullptr;
  int32_t length = 0;
  switch (a.tag) {
    case kLangRealArray: if (number) StoreValue(at, x); return true;
    case kLangIntegerArray: if (number) StoreValue(at, int16_t(x)); return true;
    case kLangLongArray: case kLangTimeArray: if (number) StoreValue(at, int32_t(x)); return true;
    case kLangLong8Array:
      if (v.tag == kLangLong8) StoreValue(at, v.long8);
      else if (number) StoreValue(at, int64_t(x));
      return true;
    case kLangDateArray: if (v.tag == kLangDate) StoreValue(at, v.date); return true;
    case kLangStringArray: {
      if (!LangValueText(v, &text, &length)) return true;
      const int32_t width = ArrayElementSize(a);
      if (length > width - 1) length = width - 1;
      at[0] = char(length);
      if (length > 0) std::memcpy(at + 1, text, size_t(length));
      return true;
    }
    case kLangTextArray: {
      if (!LangValueText(v, &text, &length)) return true;
      if (length > INT16_MAX) length = INT16_MAX;
      LangTextElement e{int16_t(length), NewMemHandle(length)};
      if (!e.text) return false;
      if (length > 0) std::memcpy(*e.text, text, size_t(length));
      LangTextElement old = LoadValue<LangTextElement>(at);
      if (old.text) DisposeMemHandle(old.text);
      StoreValue(at, e);
      return true;
    }
    default:
      return true;
  }
}

// The value in the form of a field of the type (a number made integral for integer fields).
LangValue ForField(const LangValue& v, uint8_t type) {
  LangValue out;
  double x = 0;
  const uint8_t* text = nullptr;
  int32_t length = 0;
  switch (type) {
    case kFieldAlpha: case kFieldText:
      if (LangValueText(v, &text, &length)) {
        if (length <= 255) {
          out.tag = kLangFixedString;
          out.fixed.capacity = 255;
          out.fixed.string[0] = uint8_t(length);
          if (length > 0) std::memcpy(out.fixed.string + 1, text, size_t(length));
        } else {
          out = v;  // shares the text's handle
        }
      }
      break;
    case kFieldReal: if (LangValueNumber(v, &x)) { out.tag = kLangReal; out.real = x; } break;
    case kFieldDate: if (v.tag == kLangDate) out = v; break;
    case kFieldPicture: if (v.tag == kLangPicture) out = v; break;  // shares the element's handle
    case kFieldBlob: if (v.tag == kLangBlob) out = v; break;
    case kFieldBoolean: if (LangValueNumber(v, &x)) { out.tag = kLangBoolean; out.boolean = x != 0; } break;
    case kFieldInteger: if (LangValueNumber(v, &x)) { out.tag = kLangInteger; out.integer = int16_t(x); } break;
    case kFieldLong: if (LangValueNumber(v, &x)) { out.tag = kLangLong; out.longValue = int32_t(x); } break;
    case kFieldTime: if (LangValueNumber(v, &x)) { out.tag = kLangTime; out.longValue = int32_t(x); } break;
    case kFieldLong8:
      if (v.tag == kLangLong8) out = v;
      else if (LangValueNumber(v, &x)) { out.tag = kLangLong8; out.long8 = int64_t(x); }
      break;
    default: break;
  }
  return out;
}

TbHandle FieldsOf(int16_t table) {
  TableRuntime* r = Runtime(table);
  return r ? r->fieldList : nullptr;
}

bool Refused(bool silent, int16_t place) {
  CurrentEngineProcess().interrupted = true;
  if (silent) SetPendingEngineError(kEngineTableNotAvailable);
  else ReportEngineError(place, kEngineTableNotAvailable);
  return false;
}

bool TextReported(bool silent) {
  if (silent) SetPendingEngineError(kEngineNoMemory);
  else ReportEngineError(kPlaceArrayText, kEngineNoMemory);
  return false;
}

// The general path's element n: the record made current (locked as the table's state decides), each
// column read from it; false when a text's block could not be made (reported unless quiet).
bool CopyRecordToElement(int16_t table, int32_t record, int32_t n, bool silent, std::vector<ArrayColumn>& columns) {
  if (!EngineLoadCurrentRecord(record, table, false, false)) return true;
  const TableSelectionState* s = TableState(table);
  TbHandle fields = FieldsOf(table);
  for (ArrayColumn& c : columns) {
    LangValue v;
    bool got;
    if (c.field == 0) {
      v.tag = kLangLong;
      v.longValue = record;
      got = true;
    } else if (c.table == 0 || c.table == table) {
      got = Installed<RecordFormServices>().fieldValue(fields, s->recordData, c.field, &v);
    } else {
      const int32_t related = RelatedOneRecord(table, s->recordData, c.table);
      got = related >= 0 && RecordFieldValue(c.table, related, c.field, &v);
    }
    const bool stored = !got || StoreElement(*c.array, n, v);
    DisposeValue(v);
    if (!stored) return TextReported(silent);
  }
  return true;
}

bool FastSelectionToArrays(int16_t table, std::vector<ArrayColumn>& columns, int32_t first, int32_t last,
                           bool silent, bool* done) {
  *done = false;
  const TableSelectionState* s = TableState(table);
  if (s->paged) return true;
  const int32_t count = last - first + 1;
  std::vector<int32_t> records(static_cast<size_t>(count)), from(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    records[size_t(i)] = SelectionGetRecord(first + i, table);
    from[size_t(i)] = i;
  }
  OrderRecordsByAddress(table, records.data(), count, from.data());
  const RecordFormServices& form = Installed<RecordFormServices>();
  std::vector<uint8_t> filled(static_cast<size_t>(count), 0);
  {
    RecordReader reader(table, records.data(), count);
    const uint8_t* packed = nullptr;
    int32_t length = 0;
    size_t at = 0, handed = 0;
    for (int32_t r = reader.Next(&packed, &length); r >= 0; r = reader.Next(&packed, &length)) {
      while (at < records.size() && records[at] != r) ++at;
      if (at == records.size()) break;
      const int32_t i = from[at++];
      bool all = true;
      for (ArrayColumn& c : columns) {
        LangValue v;
        if (c.field == 0) {
          v.tag = kLangLong;
          v.longValue = r;
        } else if (!form.packedFieldValue(table, packed, length, c.field, &v)) {
          all = false;
          break;
        }
        const bool stored = StoreElement(*c.array, i + 1, v);
        DisposeValue(v);
        if (!stored) return TextReported(silent);
      }
      filled[size_t(i)] = all ? 1 : 0;
      if (++handed % kYieldEvery == 0) YieldBetweenRecords();
    }
  }
  for (int32_t i = 0; i < count; ++i)
    if (!filled[size_t(i)] && !CopyRecordToElement(table, SelectionGetRecord(first + i, table), i + 1, silent, columns))
      return false;
  *done = true;
  return true;
}

// The fields of the table's current record take element i of their arrays, in their types.
void FillFromElements(int16_t table, const std::vector<ArrayColumn>& columns, int32_t i) {
  TableSelectionState* s = TableState(table);
  TbHandle fields = FieldsOf(table);
  for (const ArrayColumn& c : columns) {
    if (c.field == 0 || (c.table != 0 && c.table != table)) continue;
    // The element and its field form share the array's handles: neither is disposed.
    LangValue element;
    GetArrayElement(*c.array, i, -1, false, element);
    const LangValue value = ForField(element, FieldType(fields, c.field));
    if (value.tag != kLangUndefined)
      Installed<RecordFormServices>().setFieldValue(fields, s->recordData, c.field, value);
  }
  s->changed = 1;
}

// The record of element i beyond the selection, saved as every new record is (its number taken as
// creations take it, its keys entered and its unique fields checked): its number, or -1 with the
// error in *err.
int32_t WriteArrayRecord(int16_t table, const std::vector<ArrayColumn>& columns, int32_t i, int16_t* err) {
  EngineLoadCurrentRecord(kNewRecord, table, false, false);
  FillFromElements(table, columns, i);
  if (PendingEngineError() != 0) return -1;
  *err = SaveNewRecord(table, -1);
  return *err == 0 ? TableState(table)->currentRecord : -1;
}

// Element n written as the stored contents of a new record, converted as FillFromElements converts,
// which become the new record's buffer: the save then runs as for any new record (triggers, number,
// unique fields, index keys, journal, transaction copy). The image is kept from one element to the
// next so that its memory is taken once. Its number, or -1 with the error in *err (nothing saved
// when a value could not be written).
int32_t WriteArrayRecordImage(int16_t table, const std::vector<ArrayColumn>& columns, int32_t n, RecordImage& image,
                              int16_t* err) {
  const RecordFormServices& form = Installed<RecordFormServices>();
  TbHandle fields = FieldsOf(table);
  if (!form.startRecordImage(table, &image)) return WriteArrayRecord(table, columns, n, err);
  for (const ArrayColumn& c : columns) {
    if (c.field == 0 || (c.table != 0 && c.table != table)) continue;
    LangValue element;
    GetArrayElement(*c.array, n, -1, false, element);
    const LangValue value = ForField(element, FieldType(fields, c.field));
    if (value.tag != kLangUndefined) form.setImageField(table, &image, c.field, value);
  }
  EngineLoadCurrentRecord(kNewRecord, table, false, false);
  if (PendingEngineError() != 0) return -1;
  TableSelectionState* s = TableState(table);
  if (s->currentRecord != kNewRecord) {
    *err = kEngineTableNotAvailable;
    return -1;
  }
  TbHandle record = form.newRecordFromImage(table, image);
  if (!record) {
    *err = kEngineNoMemory;
    SetPendingEngineError(kEngineNoMemory);
    return -1;
  }
  if (s->recordData) form.disposeRecord(table, s->recordData);
  s->recordData = record;
  s->changed = 1;
  *err = SaveNewRecord(table, -1);
  return *err == 0 ? s->currentRecord : -1;
}

// No record is added to a table that holds the most a table may: -9938, reported unless quiet, and
// the transfer stops.
bool TableFull(int16_t table, bool silent, int16_t* err) {
  if (CountLiveRecords(table) < kMaxRecordSlots) return false;
  CurrentEngineProcess().interrupted = true;
  if (silent) SetPendingEngineError(kEngineTableFull);
  else ReportEngineError(kPlaceArraysTableFull, kEngineTableFull);
  *err = kEngineTableFull;
  return true;
}

// Element n beyond the selection, in a new record written as its stored contents and added to
// `created`. False when the transfer must stop.
bool CopyElementToRecordImage(int16_t table, int32_t n, const std::vector<ArrayColumn>& columns, RecordImage& image,
                              std::vector<int32_t>& created, bool silent, int16_t* err) {
  if (TableFull(table, silent, err)) return false;
  const int32_t made = WriteArrayRecordImage(table, columns, n, image, err);
  if (made >= 0) created.push_back(made);
  return made >= 0 || PendingEngineError() == 0;
}

// Element n of the arrays written into a record: kNewRecord makes a new one, saved as every
// new record is and added to `created`; an existing one that another process holds is left as it is
// and added to `locked`. False when the transfer must stop (a value could not be stored); *err takes
// the save's answer.
bool CopyElementToRecord(int16_t table, int32_t record, int32_t n, const std::vector<ArrayColumn>& columns,
                         std::vector<int32_t>& created, std::vector<int32_t>& locked, int16_t* err) {
  if (record == kNewRecord) {
    const int32_t made = WriteArrayRecord(table, columns, n, err);
    if (made >= 0) created.push_back(made);
    return made >= 0 || PendingEngineError() == 0;
  }
  EngineLoadCurrentRecord(record, table, false, false);
  const TableSelectionState* s = TableState(table);
  if (s->readOnly || !s->loaded) {
    if (s->readOnly && record < kTransactionRecordBase) locked.push_back(record);
    return true;
  }
  FillFromElements(table, columns, n);
  if (PendingEngineError() != 0) return false;
  *err = SaveExistingRecord(table);
  return true;
}

}  // namespace

bool CanUseFastArrayPath(int16_t table, const std::vector<ArrayColumn>& columns) {
  const TableSelectionState* s = TableState(table);
  if (!s || !s->directReading || InTransaction()) return false;
  TbHandle fields = FieldsOf(table);
  for (const ArrayColumn& c : columns) {
    if (c.field == 0) continue;
    if ((c.table != 0 && c.table != table) || c.field > DescriptorFieldCount(fields)) return false;
    switch (FieldType(fields, c.field)) {
      case kFieldAlpha: case kFieldReal: case kFieldDate: case kFieldBoolean: case kFieldInteger: case kFieldLong:
      case kFieldTime:
        break;
      default:
        return false;
    }
  }
  return true;
}

int16_t SelectionRangeToArrays(int16_t table, std::vector<ArrayColumn>& columns, int32_t first, int32_t last,
                               bool silent) {
  TableSelectionState* s = TableState(table);
  if (!s || !Installed<EngineSecurityServices>().tableAvailable(table)) {
    Refused(silent, kPlaceArraysRead);
    return kEngineTableNotAvailable;
  }
  if (first < 0) first = 0;
  if (last >= s->selectionCount) last = s->selectionCount - 1;
  if (last < first) last = first - 1;
  const int32_t count = last - first + 1;
  for (ArrayColumn& c : columns)
    if (!SizeArray(*c.array, count)) return kEngineNoMemory;
  if (count == 0) return 0;
  bool done = false;
  if (CanUseFastArrayPath(table, columns) && !FastSelectionToArrays(table, columns, first, last, silent, &done))
    return PendingEngineError();
  for (int32_t i = 0; !done && i < count; ++i) {
    if (!CopyRecordToElement(table, SelectionGetRecord(first + i, table), i + 1, silent, columns)) return PendingEngineError();
    if ((i + 1) % kYieldEvery == 0) YieldBetweenRecords();
  }
  ReleaseCurrentRecord(table);
  return 0;
}

int16_t ArraysToSelection(int16_t table, std::vector<ArrayColumn>& columns, bool silent) {
  TableSelectionState* s = TableState(table);
  if (!s || columns.empty()) return kEngineTableNotAvailable;
  const int32_t count = columns[0].array->array.count;
  for (const ArrayColumn& c : columns) {
    if (c.array->array.count == count) continue;
    if (!silent) Installed<EngineLanguageServices>().raiseRuntimeError(kArraysOfDifferentSizes);
    return kArraysOfDifferentSizes;
  }
  const EngineSecurityServices& security = Installed<EngineSecurityServices>();
  if ((s->selectionCount > 0 && !security.mayModifyRecords(table)) ||
      (count > s->selectionCount && !security.mayCreateRecords(table))) {
    Refused(silent, kPlaceArraysWrite);
    return kEngineTableNotAvailable;
  }
  return WriteArraysToRecords(table, columns, count, silent);
}

int16_t WriteArraysToRecords(int16_t table, const std::vector<ArrayColumn>& columns, int32_t count, bool silent) {
  const int32_t selected = TableState(table)->selectionCount;
  std::vector<int32_t> locked, created;
  int16_t err = 0;
  // The record form says whether it writes stored contents: the image is started once to ask.
  RecordImage image;
  const bool images = Installed<RecordFormServices>().startRecordImage(table, &image);
  for (int32_t i = 1; i <= count && !CurrentEngineProcess().interrupted; ++i) {
    const int32_t record = i - 1 >= selected ? kNewRecord : SelectionGetRecord(i - 1, table);
    const bool going = record == kNewRecord && images
                           ? CopyElementToRecordImage(table, i, columns, image, created, silent, &err)
                           : CopyElementToRecord(table, record, i, columns, created, locked, &err);
    if (!going) break;
    if (i % kYieldEvery == 0) YieldBetweenRecords();
  }
  ReleaseCurrentRecord(table);
  if (!created.empty()) {
    std::vector<int32_t> all;
    all.reserve(size_t(selected) + created.size());
    for (int32_t p = 0; p < TableState(table)->selectionCount; ++p) all.push_back(SelectionGetRecord(p, table));
    all.insert(all.end(), created.begin(), created.end());
    const unsigned char none[1] = {0};
    ArrayToSelection(table, none, 0, int32_t(all.size()), all.data());
  }
  SetLockedSet(table, int32_t(locked.size()), locked.data());
  ReleaseCurrentRecord(table);
  return err;
}
