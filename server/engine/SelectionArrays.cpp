// SelectionArrays: the fast path reads the range's records once, in data-file order, and stores each
// field straight into its array element; a record whose field cannot be read from its stored
// contents, a paged selection, a transaction or a column of another table take the general path,
// which makes each record current. A record created for an element beyond the selection is saved
// as any new record is (its number taken as creations take it, its unique fields checked).
#include "server/engine/SelectionArrays.h"

#include <algorithm>
#include <cstring>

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
#include "server/engine/QueryCriteria.h"
#include "server/engine/RecordFormServices.h"
#include "server/engine/RecordReader.h"
#include "server/engine/Records.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kNewTextWidth = 80;
constexpr int32_t kYieldEvery = 20;

int32_t ElementBytes(const LangValue& a) {
  switch (a.type) {
    case kLangRealArray: return 8;
    case kLangWordArray: return 2;
    case kLangLongArray: return 4;
    case kLangThreeWordArray: return 6;
    case kLangTextArray: return int32_t(sizeof(LangTextElement));
    default: return 0;
  }
}

int16_t SizedWidth(const LangValue& a) {
  int16_t width = kNewTextWidth;
  if (a.handle && *a.handle && TbGetHandleSize(a.handle) >= 2) std::memcpy(&width, *a.handle, 2);
  return width < 2 ? kNewTextWidth : width;
}

// The array emptied and made to hold elements 0 to count, cleared; false without memory.
bool SizeArray(LangValue& a, int32_t count) {
  const uint8_t type = a.type;
  const int16_t width = type == kLangSizedArray ? SizedWidth(a) : 0;
  DisposeValue(a);
  a.type = type;
  int64_t bytes;
  if (type == kLangSizedArray) bytes = 2 + int64_t(width) * (count + 1);
  else if (type == kLangBooleanArray) bytes = (int64_t(count) + 8) / 8;
  else bytes = int64_t(ElementBytes(a)) * (count + 1);
  if (bytes > INT32_MAX) return false;
  a.handle = NewMemHandle(int32_t(bytes));
  if (!a.handle) return false;
  std::memset(*a.handle, 0, size_t(bytes));
  if (type == kLangSizedArray) std::memcpy(*a.handle, &width, 2);
  a.lastElement = count;
  a.currentElement = 0;
  return true;
}

// Element n of the array takes the value; false when a text's handle cannot be had.
bool StoreElement(LangValue& a, int32_t n, const LangValue& v) {
  char* base = *a.handle;
  double x = 0;
  const uint8_t* text = nullptr;
  int32_t length = 0;
  switch (a.type) {
    case kLangRealArray:
      if (LangValueNumber(v, &x)) std::memcpy(base + 8 * n, &x, 8);
      return true;
    case kLangWordArray:
      if (LangValueNumber(v, &x)) { const int16_t w = int16_t(x); std::memcpy(base + 2 * n, &w, 2); }
      return true;
    case kLangLongArray:
      if (LangValueNumber(v, &x)) { const int32_t l = int32_t(x); std::memcpy(base + 4 * n, &l, 4); }
      return true;
    case kLangThreeWordArray:
      if (v.type == kLangThreeWords) std::memcpy(base + 6 * n, v.words, 6);
      return true;
    case kLangBooleanArray:
      if (LangValueNumber(v, &x) && x != 0) base[n >> 3] = char(uint8_t(base[n >> 3]) | (1 << (n & 7)));
      return true;
    case kLangSizedArray: {
      if (!LangValueText(v, &text, &length)) return true;
      const int16_t width = SizedWidth(a);
      if (length > width - 1) length = width - 1;
      char* e = base + 2 + int64_t(width) * n;
      e[0] = char(length);
      if (length > 0) std::memcpy(e + 1, text, size_t(length));
      return true;
    }
    case kLangTextArray: {
      if (!LangValueText(v, &text, &length)) return true;
      if (length > INT16_MAX) length = INT16_MAX;
      LangTextElement e{int16_t(length), NewMemHandle(length)};
      if (!e.text) return false;
      if (length > 0) std::memcpy(*e.text, text, size_t(length));
      std::memcpy(*a.handle + sizeof(LangTextElement) * size_t(n), &e, sizeof e);
      return true;
    }
    default:
      return true;
  }
}

// Element n as a value of the array's kind (a text copied into a fixed string or a new handle).
LangValue ElementValue(const LangValue& a, int32_t n) {
  LangValue v;
  const char* base = *a.handle;
  switch (a.type) {
    case kLangRealArray: v.type = kLangReal; std::memcpy(&v.real, base + 8 * n, 8); break;
    case kLangWordArray: { int16_t w; std::memcpy(&w, base + 2 * n, 2); v.type = kLangInteger; v.longValue = w; break; }
    case kLangLongArray: v.type = kLangLong; std::memcpy(&v.longValue, base + 4 * n, 4); break;
    case kLangThreeWordArray: v.type = kLangThreeWords; std::memcpy(v.words, base + 6 * n, 6); break;
    case kLangBooleanArray: v.type = kLangBoolean; v.boolean = (uint8_t(base[n >> 3]) >> (n & 7)) & 1; break;
    case kLangSizedArray: {
      const char* e = base + 2 + int64_t(SizedWidth(a)) * n;
      v.type = kLangFixedString;
      v.fixedString[0] = uint8_t(std::min<int>(uint8_t(e[0]), SizedWidth(a) - 1));
      std::memcpy(v.fixedString + 1, e + 1, v.fixedString[0]);
      break;
    }
    case kLangTextArray: {
      LangTextElement e;
      std::memcpy(&e, base + sizeof(LangTextElement) * size_t(n), sizeof e);
      const int32_t length = e.text ? e.length : 0;
      if (length <= 255) {
        v.type = kLangFixedString;
        v.fixedString[0] = uint8_t(length);
        if (length > 0) std::memcpy(v.fixedString + 1, *e.text, size_t(length));
      } else if ((v.handle = NewMemHandle(length)) != nullptr) {
        v.type = kLangText;
        v.textLength = int16_t(length);
        std::memcpy(*v.handle, *e.text, size_t(length));
      }
      break;
    }
    default: break;
  }
  return v;
}

// The value in the form of a field of the type (a number made integral for integer fields).
LangValue ForField(const LangValue& v, uint8_t type) {
  LangValue out;
  double x = 0;
  const uint8_t* text = nullptr;
  int32_t length = 0;
  switch (type) {
    case kFieldAlpha: case kFieldText:
      if (v.type == kLangFixedString || v.type == kLangText) {
        if (v.type == kLangFixedString || (LangValueText(v, &text, &length) && length <= 255)) {
          out.type = kLangFixedString;
          if (v.type == kLangFixedString) std::memcpy(out.fixedString, v.fixedString, size_t(v.fixedString[0]) + 1);
          else { out.fixedString[0] = uint8_t(length); std::memcpy(out.fixedString + 1, text, size_t(length)); }
        } else {
          out = v;
        }
      }
      break;
    case kFieldReal: if (LangValueNumber(v, &x)) { out.type = kLangReal; out.real = x; } break;
    case kFieldDate: if (v.type == kLangThreeWords) out = v; break;
    case kFieldBoolean: if (LangValueNumber(v, &x)) { out.type = kLangBoolean; out.boolean = x != 0; } break;
    case kFieldInteger: if (LangValueNumber(v, &x)) { out.type = kLangInteger; out.longValue = int16_t(x); } break;
    case kFieldLong: if (LangValueNumber(v, &x)) { out.type = kLangLong; out.longValue = int32_t(x); } break;
    case kFieldTime: if (LangValueNumber(v, &x)) { out.type = kLangLong11; out.longValue = int32_t(x); } break;
    case kFieldLong8:
      if (v.type == kLangLong8) out = v;
      else if (LangValueNumber(v, &x)) { out.type = kLangLong8; out.long8Value = int64_t(x); }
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

// The general path's element n: the record made current, each column read from it.
bool FillFromCurrent(int16_t table, int32_t record, std::vector<ArrayColumn>& columns, int32_t n, bool silent) {
  if (!EngineLoadCurrentRecord(record, table, false, false)) return true;
  const TableSelectionState* s = TableState(table);
  TbHandle fields = FieldsOf(table);
  for (ArrayColumn& c : columns) {
    LangValue v;
    bool got;
    if (c.field == 0) {
      v.type = kLangLong;
      v.longValue = record;
      got = true;
    } else if (c.table == 0 || c.table == table) {
      got = GetRecordFormServices().fieldValue(fields, s->recordData, c.field, &v);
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
  const RecordFormServices& form = GetRecordFormServices();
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
          v.type = kLangLong;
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
    if (!filled[size_t(i)] && !FillFromCurrent(table, SelectionGetRecord(first + i, table), columns, i + 1, silent))
      return false;
  *done = true;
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
  if (!s || !GetEngineSecurityServices().tableAvailable(table)) {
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
    if (!FillFromCurrent(table, SelectionGetRecord(first + i, table), columns, i + 1, silent)) return PendingEngineError();
    if ((i + 1) % kYieldEvery == 0) YieldBetweenRecords();
  }
  ReleaseCurrentRecord(table);
  return 0;
}

int16_t ArraysToSelection(int16_t table, std::vector<ArrayColumn>& columns, bool silent) {
  TableSelectionState* s = TableState(table);
  if (!s || columns.empty()) return kEngineTableNotAvailable;
  const int32_t count = columns[0].array->lastElement;
  for (const ArrayColumn& c : columns) {
    if (c.array->lastElement == count) continue;
    if (!silent) GetEngineLanguageServices().raiseRuntimeError(kArraysOfDifferentSizes);
    return kArraysOfDifferentSizes;
  }
  const EngineSecurityServices& security = GetEngineSecurityServices();
  if ((s->selectionCount > 0 && !security.mayModifyRecords(table)) ||
      (count > s->selectionCount && !security.mayCreateRecords(table))) {
    Refused(silent, kPlaceArraysWrite);
    return kEngineTableNotAvailable;
  }
  // The records of the selection, then new ones, element by element.
  const int32_t selected = s->selectionCount;
  std::vector<int32_t> locked, created;
  TbHandle fields = FieldsOf(table);
  int16_t err = 0;
  for (int32_t i = 1; i <= count && !CurrentEngineProcess().interrupted; ++i) {
    const bool existing = i - 1 < selected;
    const int32_t record = existing ? SelectionGetRecord(i - 1, table) : kNewRecordNumber;
    EngineLoadCurrentRecord(record, table, false, false);
    s = TableState(table);
    if (existing && (s->readOnly || !s->loaded)) {
      if (s->readOnly && record < kTransactionRecordBase) locked.push_back(record);
      continue;
    }
    for (const ArrayColumn& c : columns) {
      if (c.field == 0 || (c.table != 0 && c.table != table)) continue;
      LangValue element = ElementValue(*c.array, i);
      LangValue value = ForField(element, FieldType(fields, c.field));
      if (value.type != kLangUndefined) GetRecordFormServices().setFieldValue(fields, s->recordData, c.field, value);
      if (value.handle != element.handle) DisposeValue(value);
      DisposeValue(element);
    }
    s->changed = 1;
    if (PendingEngineError() != 0) break;
    err = existing ? SaveExistingRecord(table) : SaveNewRecord(table, -1);
    if (err == 0 && !existing) created.push_back(TableState(table)->currentRecord);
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
