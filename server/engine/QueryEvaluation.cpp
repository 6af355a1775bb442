// QueryEvaluation: the lines are tested through the one typed order of the criteria, so that the index
// path and the record-by-record path agree on each record.
#include "server/engine/QueryEvaluation.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/RecordCache.h"
#include "server/engine/Records.h"
#include "server/index/CachePool.h"
#include "server/index/IndexKeys.h"
#include "server/records/RecordFormServices.h"
#include "toolbox/values/RawValues.h"

namespace {

// Lines fold strictly from left to right: A or B except C gives (A or B) and not C. A conjunction
// of 0, or one not listed here, counts as "and".
bool Combine(bool result, uint8_t conjunction, bool line) {
  switch (conjunction) {
    case kConjunctionOr: return result || line;
    case kConjunctionExcept: return result && !line;
    default: return result && line;
  }
}

TbHandle FieldsOf(int16_t table) {
  TableRuntime* r = Runtime(table);
  return r ? r->fieldList : nullptr;
}

// Any subrecord along the path (from step `at`) whose field satisfies the line.
bool SubrecordsHold(TbHandle fields, TbHandle record, const std::vector<int16_t>& path, size_t at,
                    const CriterionLine& line) {
  // Each call handles one step of the path. For a path of 3, 2 the first call goes through the
  // subrecords in field 3, and the second reads field 2 of each.
  const RecordFormServices& form = Installed<RecordFormServices>();
  const int16_t field = path[at];
  // The last step is the field itself, read from the record or subrecord this call was given.
  if (at + 1 == path.size()) {
    LangValue v;
    if (!form.fieldValue(fields, record, field, &v)) return false;
    const bool holds = ValueSatisfies(v, FieldType(fields, field), line);
    DisposeValue(v);
    return holds;
  }
  // A step before the last must be a subtable, else there is nothing to descend into and the line
  // does not hold.
  if (FieldType(fields, field) != kFieldSubtable) return false;
  TbHandle sub = GetSubtableDescriptor(FieldWord(fields, field, kFieldEntryFlags));
  // The first subrecord that satisfies the line ends the search. With no subrecords the line is
  // false whatever its operator, so "not equal" does not hold on an empty subtable.
  for (TbHandle s = form.firstSubrecord(fields, record, field); s && sub; s = form.nextSubrecord(s))
    if (SubrecordsHold(sub, s, path, at + 1, line)) return true;
  return false;
}

// Tests the line's field on each visited record and stops the walk at the first one that satisfies
// it. The line is held by reference and must outlive the visitor.
class AnyRelated : public IndexRecordVisitor {
 public:
  AnyRelated(int16_t table, const CriterionLine& line) : fTable(table), fLine(line) {}
  bool Visit(int32_t record) override {
    LangValue v;
    if (RecordFieldValue(fTable, record, fLine.field, &v)) {
      fFound = ValueSatisfies(v, FieldType(FieldsOf(fTable), fLine.field), fLine);
      DisposeValue(v);
    }
    // False ends the walk. A record whose field cannot be read leaves the result false, so the
    // walk goes on.
    return !fFound;
  }
  bool fFound = false;

 private:
  int16_t fTable;
  const CriterionLine& fLine;
};

// Keeps the first record it is given and ends the walk there; -1 remains when no record is
// visited.
class FirstFound : public IndexRecordVisitor {
 public:
  bool Visit(int32_t record) override {
    fRecord = record;
    return false;
  }
  int32_t fRecord = -1;
};

// Visits the records of `table` whose field holds the value: through its index, else one by one.
void ForEachRecordWithValue(int16_t table, int16_t field, const LangValue& value, IndexRecordVisitor& visitor) {
  if (const int16_t index = UsableFieldIndex(FieldsOf(table), field)) {
    IndexKeyRange range;
    // Both bounds point at the caller's value, which narrows the range to one key. The value must
    // stay alive until the walk is over.
    range.low = range.high = &value;
    IndexWalkRange(index, range, visitor);
    return;
  }
  const TableDirectoryEntry* e = DirectoryEntry(table);
  // Without an index, the same equality is put as a criterion line, so each record is tested by
  // the comparison that queries use.
  CriterionLine equal;
  equal.op = kQueryEqual;
  equal.value = value;
  for (int32_t r = 0; e && r < e->slots; ++r) {
    LangValue v;
    if (!RecordFieldValue(table, r, field, &v)) continue;
    const bool match = ValueSatisfies(v, FieldType(FieldsOf(table), field), equal);
    DisposeValue(v);
    // The visitor is asked only about matches, and its false ends the scan as it would end an
    // index walk.
    if (match && !visitor.Visit(r)) return;
  }
}

// A line on a table related to the queried one: through a relation field of the queried table
// (its one record), or through a relation field of the line's table leading back (any record).
bool RelatedHolds(int16_t table, TbHandle fields, TbHandle record, const CriterionLine& line) {
  // Relation fields of the queried table are tried first, and the first one that leads to the
  // line's table settles the answer. The opposite direction is looked at only when there is none.
  const int16_t count = DescriptorFieldCount(fields);
  for (int16_t f = 1; f <= count; ++f) {
    if (FieldType(fields, f) == kFieldSubtable || FieldWord(fields, f, kFieldEntryRelatedTable) != line.table) continue;
    const int32_t one = RelatedOneRecord(table, record, line.table);
    // With no related record the line does not hold, even for "not equal".
    if (one < 0) return false;
    AnyRelated holds(line.table, line);
    // The visitor is called directly on the single record, so both directions read and test a
    // related record in the same way.
    holds.Visit(one);
    return holds.fFound;
  }
  const RecordFormServices& form = Installed<RecordFormServices>();
  TbHandle other = FieldsOf(line.table);
  const int16_t otherCount = DescriptorFieldCount(other);
  // In the other direction, the line's table has a field that relates to the queried one. The
  // current record's value of the field it relates to is looked up there, and one matching record
  // that satisfies the line is enough.
  for (int16_t h = 1; h <= otherCount; ++h) {
    if (FieldType(other, h) == kFieldSubtable || FieldWord(other, h, kFieldEntryRelatedTable) != table) continue;
    LangValue v;
    if (!form.fieldValue(fields, record, FieldWord(other, h, kFieldEntryRelatedField), &v)) return false;
    AnyRelated any(line.table, line);
    ForEachRecordWithValue(line.table, h, v, any);
    DisposeValue(v);
    return any.fFound;
  }
  return false;
}

bool LineHolds(int16_t table, TbHandle fields, TbHandle record, const CriterionLine& line) {
  // The table is checked before the sign of the field, so a line on another table takes the
  // relation route even if its field is negative.
  if (line.table != table) return RelatedHolds(table, fields, record, line);
  if (line.field < 0) return !line.path.empty() && SubrecordsHold(fields, record, line.path, 0, line);
  LangValue v;
  if (!Installed<RecordFormServices>().fieldValue(fields, record, line.field, &v)) return false;
  const bool holds = ValueSatisfies(v, FieldType(fields, line.field), line);
  DisposeValue(v);
  return holds;
}

}  // namespace

int32_t FirstRecordWithValue(int16_t table, int16_t field, const LangValue& value) {
  FirstFound first;
  ForEachRecordWithValue(table, field, value, first);
  return first.fRecord;
}

// Only the first field relating to that table is followed. If its value cannot be read or matches
// no record, the result is -1 and later relation fields are not tried.
int32_t RelatedOneRecord(int16_t table, TbHandle record, int16_t related) {
  TbHandle fields = FieldsOf(table);
  const int16_t count = DescriptorFieldCount(fields);
  for (int16_t f = 1; f <= count; ++f) {
    if (FieldType(fields, f) == kFieldSubtable || FieldWord(fields, f, kFieldEntryRelatedTable) != related) continue;
    LangValue v;
    if (!Installed<RecordFormServices>().fieldValue(fields, record, f, &v)) return -1;
    FirstFound first;
    ForEachRecordWithValue(related, FieldWord(fields, f, kFieldEntryRelatedField), v, first);
    DisposeValue(v);
    return first.fRecord;
  }
  return -1;
}

bool RecordFieldValue(int16_t table, int32_t record, int16_t field, LangValue* value) {
  bool owned = false, deleted = false;
  TbHandle block = ReadRecordForProcess(record, table, &owned, &deleted);
  if (!block || !*block) return false;
  const auto* packed = reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead);
  // The packed contents follow the cache head in the same block, so the head is taken off both the
  // address and the length.
  const int32_t length = CacheGetHandleSize(block) - kCachedRecordHead;
  const RecordFormServices& form = Installed<RecordFormServices>();
  bool found = form.packedFieldValue(table, packed, length, field, value);
  // When the packed form does not yield the field, the record is unpacked into a temporary buffer,
  // which is released once the value has been read.
  if (!found) {
    if (TbHandle buffer = form.unpackRecord(table, packed, length)) {
      found = form.fieldValue(FieldsOf(table), buffer, field, value);
      form.disposeRecord(table, buffer);
    }
  }
  // The packed bytes lie inside this block, so it is released after the last read, and only when
  // this call owns it.
  if (owned) CacheDisposeHandle(block);
  return found;
}

bool EvaluateCriteria(int16_t table, const std::vector<CriterionLine>& lines, size_t first) {
  TableSelectionState* state = TableState(table);
  // Without a current record in the process no line can be tested, and the result is false even
  // for an empty list.
  if (!state || !state->recordData) return false;
  TbHandle fields = FieldsOf(table);
  // Starting from true lets the first "and" take over the line's own result; an empty list
  // therefore holds.
  bool result = true;
  for (size_t i = first; i < lines.size(); ++i)
    result = Combine(result, i == 0 ? uint8_t(kConjunctionAnd) : lines[i].conjunction,
                     LineHolds(table, fields, state->recordData, lines[i]));
  return result;
}

// The lines are kept by reference, so the caller must keep the list alive and unchanged for as
// long as the test is used.
StoredRecordTest::StoredRecordTest(int16_t table, const std::vector<CriterionLine>& lines, size_t first)
    : fTable(table), fLines(lines), fFirst(first) {
  TbHandle fields = FieldsOf(table);
  const RecordFormServices& form = Installed<RecordFormServices>();
  for (size_t i = first; i < lines.size(); ++i) {
    const CriterionLine& line = lines[i];
    Place place;
    PackedFieldSpot spot;
    // A line is placed only if its spot has the same head bytes and least length as those placed
    // before. One check of a record then covers every placed line.
    if (line.table == table && line.field > 0 && form.packedFieldSpot(table, line.field, &spot) &&
        (spot.read || !spot.lengthWords.empty()) &&
        (!fPresentForm || (std::memcmp(spot.head, fHead, sizeof fHead) == 0 && spot.leastLength == fLeastLength))) {
      place.placed = true;
      place.type = FieldType(fields, line.field);
      place.offset = spot.offset;
      place.lengthWords = spot.lengthWords;
      if (place.lengthWords.empty()) {
        place.form = spot.form;
        // A mask of 0 means the line holds for no order, which is the outcome when its value
        // cannot be made into the field's key. "Greater or equal" gives 6, the bits for equal and
        // greater.
        place.holdsWhen = KeyOfValue(spot.form, line.value, &place.whole, &place.real) ? OrdersHolding(line.op) : 0;
      }
      std::memcpy(fHead, spot.head, sizeof fHead);
      fLeastLength = spot.leastLength;
      fRead = spot.read;
      fPresentForm = true;
    }
    // The first line of the list combines as "and" whatever conjunction it carries; an "or" with
    // the starting true would make it hold for every record.
    place.conjunction = i == 0 ? uint8_t(kConjunctionAnd) : line.conjunction;
    // Lines that were not placed get an entry too, so that place i - fFirst belongs to line i.
    fPlaces.push_back(place);
  }
  fAllCompiled = true;
  for (const Place& place : fPlaces)
    fAllCompiled = fAllCompiled && place.placed && place.form != PackedFixedForm::kUnknown;
  // Comes last because it works from the finished places and from the flags set above.
  MakeRanges();
}

// A line on a whole number of 16 or 32 bits holds for the values in one range when its orders are
// "less", "equal", "greater" or two of them side by side; the key is brought within one past the
// 32-bit bounds first, which orders every such value as the key itself does.
void StoredRecordTest::MakeRanges() {
  // Each return before the end leaves the lines to be compared one by one, which gives the same
  // answer.
  if (!fAllCompiled || !fPresentForm || fPlaces.empty()) return;
  struct Bounds {
    int32_t offset;
    bool wide;
    int64_t least, most;
  };
  std::vector<Bounds> fields;
  for (const Place& place : fPlaces) {
    const bool wide = place.form == PackedFixedForm::kWhole32;
    if (!wide && place.form != PackedFixedForm::kWhole16) return;
    // Only lines joined by "and" can be merged by intersecting their ranges.
    if (place.conjunction == kConjunctionOr || place.conjunction == kConjunctionExcept) return;
    // A key of 5000000000 becomes 2147483648: "less" then gives a most of 2147483647, which every
    // 32-bit value meets, and "equal" gives a range that none reaches.
    const int64_t key = std::clamp<int64_t>(place.whole, int64_t(INT32_MIN) - 1, int64_t(INT32_MAX) + 1);
    Bounds line{place.offset, wide, int64_t(INT32_MIN) - 1, int64_t(INT32_MAX) + 1};
    switch (place.holdsWhen) {
      // Least 1 with most 0 is empty and stays so after merging, since merging only raises the
      // least and lowers the most.
      case 0: line.least = 1, line.most = 0; break;  // never
      case 1: line.most = key - 1; break;            // less
      case 2: line.least = line.most = key; break;   // equal
      case 3: line.most = key; break;                // less or equal
      case 4: line.least = key + 1; break;           // greater
      case 6: line.least = key; break;               // greater or equal
      case 7: break;                                 // always
      default: return;                               // not equal: two ranges
    }
    // Lines at the same offset test the same field: "greater than 10" and "less or equal 20" merge
    // into 11 to 20.
    const auto same = std::find_if(fields.begin(), fields.end(), [&](const Bounds& b) { return b.offset == line.offset; });
    if (same == fields.end()) {
      fields.push_back(line);
    } else {
      if (same->wide != wide) return;
      same->least = std::max(same->least, line.least);
      same->most = std::min(same->most, line.most);
    }
  }
  for (const Bounds& b : fields) {
    if (b.most < b.least) fNoValueHolds = true;
    // The range is kept as its least value and its span, 9 for 11 to 20. An empty range is stored
    // with span 0, as its negative difference would turn into a huge unsigned number. The widest
    // span, 4294967297, does not fit in 32 bits.
    fRanges.push_back({b.offset, b.wide, b.least, b.most < b.least ? 0 : uint64_t(b.most - b.least)});
  }
  fByRanges = true;
}

// Run for each line of each record a scan tests.
[[gnu::always_inline]] inline bool StoredRecordTest::CompiledHolds(const Place& place, const uint8_t* packed) {
  const uint8_t* at = packed + place.offset;
  int order = 0;
  switch (place.form) {
    // The stored number is widened to 64 bits before comparing, so a key outside the field's own
    // range still orders correctly.
    case PackedFixedForm::kWhole16: order = ThreeWayOrder<int64_t>(LoadValue<int16_t>(at), place.whole); break;
    case PackedFixedForm::kWhole32: order = ThreeWayOrder<int64_t>(LoadValue<int32_t>(at), place.whole); break;
    case PackedFixedForm::kWhole64: order = ThreeWayOrder<int64_t>(LoadValue<int64_t>(at), place.whole); break;
    // Any nonzero word counts as true, so it equals a key of 1.
    case PackedFixedForm::kBoolean16: order = ThreeWayOrder<int64_t>(LoadValue<int16_t>(at) != 0, place.whole); break;
    case PackedFixedForm::kDate:
      order = ThreeWayOrder(DateOrderKey(LoadValue<int16_t>(at), LoadValue<int16_t>(at + 2), LoadValue<int16_t>(at + 4)),
                            place.whole);
      break;
    case PackedFixedForm::kReal64: order = ThreeWayOrder(LoadValue<double>(at), place.real); break;
    default: return false;
  }
  // Orders -1, 0 and 1 select bits 0, 1 and 2. For "less or equal" the mask is 3: order 0 finds
  // bit 1 set and holds, order 1 finds bit 2 clear and does not.
  return (place.holdsWhen >> (order + 1)) & 1;
}

// Nothing is checked here: the caller must already have matched the record's head and least
// length. No line ends the loop early, as a later "or" can still turn a false result true.
[[gnu::always_inline]] inline bool StoredRecordTest::EvaluateCompiled(const uint8_t* packed) const {
  bool result = true;
  for (const Place& place : fPlaces) result = Combine(result, place.conjunction, CompiledHolds(place, packed));
  return result;
}

// An alphanumeric field's characters found after those of the alphanumeric fields before it, each
// length checked against what the record holds (false in *read when one does not fit: the field is
// then read as usual, which tells such a record apart). At most 255 characters compare, as the
// field's value holds.
bool StoredRecordTest::PlacedHolds(const Place& place, const CriterionLine& line, const uint8_t* packed,
                                   int32_t length, bool* read) const {
  // With a start of 40 and lengths 5, 3 and 7, the first two move the position to 48 and the last
  // is the field's own length, 7.
  int32_t at = place.offset;
  int32_t n = 0;
  for (size_t k = 0; k < place.lengthWords.size(); ++k) {
    n = LoadValue<int16_t>(packed + place.lengthWords[k]);
    if (n < 0 || n > length - at) return *read = false;
    if (k + 1 < place.lengthWords.size()) at += n;
  }
  *read = true;
  return TextSatisfies(packed + at, n > 255 ? 255 : n, line);
}

bool StoredRecordTest::EvaluateInPlaceByPlaces(const uint8_t* packed, int32_t length, bool* decided) const {
  *decided = fAllCompiled && fPresentForm && length >= fLeastLength && std::memcmp(packed, fHead, sizeof fHead) == 0;
  // When *decided is false, the returned false is no answer, and the record has to be tested
  // another way.
  return *decided && EvaluateCompiled(packed);
}

bool StoredRecordTest::Evaluate(const uint8_t* packed, int32_t length, bool* decided) const {
  // The length is compared first, so a record that is too short is rejected before its head is
  // read.
  const bool present = fPresentForm && length >= fLeastLength && std::memcmp(packed, fHead, sizeof fHead) == 0;
  if (present && fAllCompiled) {
    *decided = true;
    return fByRanges ? InRanges(packed) : EvaluateCompiled(packed);
  }
  return EvaluateByLines(packed, length, present, decided);
}

// Kept apart from Evaluate, whose common case is then a short function without this one's frame.
[[gnu::noinline]] bool StoredRecordTest::EvaluateByLines(const uint8_t* packed, int32_t length, bool present,
                                                         bool* decided) const {
  *decided = false;
  TbHandle fields = nullptr;
  bool result = true;
  LangValue v;
  for (size_t i = fFirst; i < fLines.size(); ++i) {
    const CriterionLine& line = fLines[i];
    const Place& place = fPlaces[i - fFirst];
    bool holds = false;
    // Tells a line that does not hold from a field that could not be read in place; the latter
    // goes on to the general read below.
    bool read = false;
    if (present && place.placed && place.form != PackedFixedForm::kUnknown) {
      holds = CompiledHolds(place, packed);
      read = true;
    } else if (present && place.placed && place.lengthWords.empty()) {
      // A fixed-size field's value is never a text: ValueSatisfies comes down to its order.
      fRead(place.type, packed + place.offset, &v);
      const int order = CompareNonTextValues(v, line.value);
      // Values that do not compare give -2, and the line then fails for every operator, "not
      // equal" included.
      holds = order != -2 && OperatorHolds(line.op, order);
      read = true;
    } else if (present && place.placed) {
      holds = PlacedHolds(place, line, packed, length, &read);
    }
    if (!read) {
      // Fields of other tables or inside subtables need the loaded record. Returning here leaves
      // *decided false, whatever the earlier lines gave.
      if (line.table != fTable || line.field <= 0) return false;
      if (!fields) fields = FieldsOf(fTable);
      LangValue value;
      if (!Installed<RecordFormServices>().packedFieldValue(fTable, packed, length, line.field, &value)) return false;
      holds = ValueSatisfies(value, FieldType(fields, line.field), line);
      DisposeValue(value);
    }
    result = Combine(result, place.conjunction, holds);
  }
  *decided = true;
  return result;
}
