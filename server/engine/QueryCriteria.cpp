// QueryCriteria: every comparison goes through one typed order, so that the index path (IndexKeys'
// orders) and the record-by-record path agree on each record.
#include "server/engine/QueryCriteria.h"

#include <cstring>

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/RecordCache.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/Records.h"
#include "server/index/CachePool.h"
#include "server/index/IndexKeys.h"
#include "toolbox/values/RawValues.h"

namespace {

// Bounds subrecord paths in both directions: DecodeCriteria refuses a longer path, while
// EncodeCriterionLine keeps its first five steps. A full path takes 12 bytes of its companion
// entry, 2 for the count and 5 times 2 for the steps.
constexpr int32_t kMaxPathSteps = 5;

LangValue DecodeValue(uint8_t kind, const uint8_t* p) {
  LangValue v;
  switch (kind) {
    case kFieldAlpha: case kFieldText: {
      v.tag = kLangFixedString;
      v.fixed.capacity = 255;
      // The count byte comes from the encoded line, so it is cut to what the value area can hold
      // after it; the copy below then stays within that line's value.
      const uint8_t n = p[0] <= kCriterionValueSize - 1 ? p[0] : uint8_t(kCriterionValueSize - 1);
      v.fixed.string[0] = n;
      std::memcpy(v.fixed.string + 1, p + 1, n);
      break;
    }
    case kFieldReal: v.tag = kLangReal; v.real = LoadValue<double>(p); break;
    case kFieldDate: v.tag = kLangDate; v.date = LoadValue<LangDatePayload>(p); break;
    case kFieldBoolean: v.tag = kLangBoolean; v.boolean = LoadValue<int16_t>(p) != 0; break;
    case kFieldInteger: v.tag = kLangInteger; v.integer = LoadValue<int16_t>(p); break;
    case kFieldLong: v.tag = kLangLong; v.longValue = LoadValue<int32_t>(p); break;
    case kFieldTime: v.tag = kLangTime; v.longValue = LoadValue<int32_t>(p); break;
    case kFieldLong8: v.tag = kLangLong8; v.long8 = LoadValue<int64_t>(p); break;
    default: break;
  }
  return v;
}

// The layout follows the value's tag, whereas DecodeValue reads by the line's kind, so the two
// must agree for a line to survive the round trip. The area is cleared first, which leaves zeros
// after a short value.
void EncodeValue(const LangValue& v, uint8_t* p) {
  std::memset(p, 0, kCriterionValueSize);
  switch (v.tag) {
    case kLangFixedString: {
      const uint8_t n = v.fixed.string[0] < 80 ? v.fixed.string[0] : 80;
      p[0] = n;
      std::memcpy(p + 1, v.fixed.string + 1, n);
      break;
    }
    case kLangReal: StoreValue(p, v.real); break;
    case kLangDate: StoreValue(p, v.date); break;
    case kLangBoolean: StoreValue<int16_t>(p, v.boolean ? 1 : 0); break;
    case kLangInteger: StoreValue(p, v.integer); break;
    case kLangLong: case kLangTime: StoreValue(p, v.longValue); break;
    case kLangLong8: StoreValue(p, v.long8); break;
    default: break;
  }
}

// A 16-bit, long or time value as a whole number.
bool WholeOf(const LangValue& v, int32_t* whole) {
  // The three kinds share one 32-bit number, so an integer field compares with a long or a time
  // value. The 8-byte long is left out and therefore compares with its own kind alone.
  switch (v.tag) {
    case kLangInteger: *whole = v.integer; return true;
    case kLangLong: case kLangTime: *whole = v.longValue; return true;
    default: return false;
  }
}

// The order of a value that is not a text and another (-2 when they do not compare).
int CompareNonTexts(const LangValue& a, const LangValue& b) {
  // The -2 lies outside the -1, 0, 1 of a real order, and callers must test for it before Holds:
  // passed on as it is, -2 would satisfy "not equal", "less" and "less or equal".
  int32_t wa = 0, wb = 0;
  if (WholeOf(a, &wa)) return WholeOf(b, &wb) ? ThreeWayOrder(wa, wb) : -2;
  switch (a.tag) {
    case kLangReal: return b.tag == kLangReal ? ThreeWayOrder(a.real, b.real) : -2;
    case kLangDate:
      if (b.tag != kLangDate) return -2;
      if (a.date.year != b.date.year) return ThreeWayOrder(a.date.year, b.date.year);
      if (a.date.month != b.date.month) return ThreeWayOrder(a.date.month, b.date.month);
      return ThreeWayOrder(a.date.day, b.date.day);
    case kLangBoolean: return b.tag == kLangBoolean ? ThreeWayOrder(a.boolean ? 1 : 0, b.boolean ? 1 : 0) : -2;
    case kLangLong8: return b.tag == kLangLong8 ? ThreeWayOrder(a.long8, b.long8) : -2;
    default: return -2;
  }
}

// Works on the sign of the order. The contains operators have no meaning for an order and fall to
// false, so a "contains" or "not contains" line holds for no number, date or boolean.
bool Holds(uint8_t op, int order) {
  switch (op) {
    case kQueryEqual: return order == 0;
    case kQueryNotEqual: return order != 0;
    case kQueryGreater: return order > 0;
    case kQueryGreaterOrEqual: return order >= 0;
    case kQueryLess: return order < 0;
    case kQueryLessOrEqual: return order <= 0;
    default: return false;
  }
}

// ValueSatisfies for a field's text.
bool TextSatisfies(const uint8_t* text, int32_t length, const CriterionLine& line) {
  // A text field against a value of another kind fails for every operator, "not equal" included,
  // in line with the -2 rule for values that are not texts.
  if (line.value.tag != kLangFixedString) return false;
  const unsigned char* value = line.value.fixed.string;
  if (line.op == kQueryContains || line.op == kQueryNotContains) {
    unsigned char pattern[256];
    // Two wildcards are added around the value, and 253 + 2 = 255 is the most a count byte can
    // state. The value "ab" becomes a pattern of count 4: wildcard, a, b, wildcard.
    const int32_t n = value[0] < 253 ? value[0] : 253;
    pattern[0] = uint8_t(n + 2);
    pattern[1] = kQueryWildcard;
    std::memcpy(pattern + 2, value + 1, size_t(n));
    pattern[n + 2] = kQueryWildcard;
    // Comparing the match with the operator serves both cases: "contains" wants true, "not
    // contains" wants false.
    return TextMatchesPattern(text, length, pattern) == (line.op == kQueryContains);
  }
  // A wildcard acts as one for equality and inequality; with the ordering operators it is compared
  // below as an ordinary character.
  if ((line.op == kQueryEqual || line.op == kQueryNotEqual) && HasWildcard(value))
    return TextMatchesPattern(text, length, value) == (line.op == kQueryEqual);
  return Holds(line.op, CompareTextsPrimary(text, length, value + 1, value[0]));
}

// The orders (bit 0 less, bit 1 equal, bit 2 greater) for which the operator holds.
uint8_t OrdersHolding(uint8_t op) {
  // "Greater or equal" gives 2 + 4 = 6 and "not equal" gives 1 + 4 = 5. CompiledHolds then picks
  // one bit of this mask instead of switching on the operator for each record.
  return uint8_t((Holds(op, -1) ? 1 : 0) | (Holds(op, 0) ? 2 : 0) | (Holds(op, 1) ? 4 : 0));
}

// A date as one number ordered as CompareNonTexts orders dates: year, then month, then day.
int64_t DateKey(int16_t day, int16_t month, int16_t year) {
  // Adding 32768 makes any 16-bit day or month a number from 0 to 65535, which fits in the 17 bits
  // kept for each. Day and month together stay below 2 to the 34th, so they can't carry into the
  // year, even for values that are no calendar date.
  return int64_t(year) * (int64_t(1) << 34) + (int64_t(month) + 32768) * (int64_t(1) << 17) + (int64_t(day) + 32768);
}

// The line's value as the key a field of that form compares with; false when CompareNonTexts
// would find the two of different kinds (the line then holds for no record).
bool KeyOfValue(PackedFixedForm form, const LangValue& v, int64_t* whole, double* real) {
  int32_t w = 0;
  switch (form) {
    case PackedFixedForm::kWhole16: case PackedFixedForm::kWhole32:
      // Accepts the same mix of integer, long and time as CompareNonTexts, so a compiled test and
      // an ordinary one agree on which kinds compare.
      if (!WholeOf(v, &w)) return false;
      *whole = w;
      return true;
    case PackedFixedForm::kWhole64:
      if (v.tag != kLangLong8) return false;
      *whole = v.long8;
      return true;
    case PackedFixedForm::kBoolean16:
      if (v.tag != kLangBoolean) return false;
      *whole = v.boolean ? 1 : 0;
      return true;
    case PackedFixedForm::kDate:
      if (v.tag != kLangDate) return false;
      *whole = DateKey(v.date.day, v.date.month, v.date.year);
      return true;
    case PackedFixedForm::kReal64:
      if (v.tag != kLangReal) return false;
      *real = v.real;
      return true;
    default: return false;
  }
}

// Anything other than "or" and "except" counts as "and", including the "none" of a query's first
// line. Both operands are already computed, so no line is skipped when the result is settled.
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
  // The last step of the path names the field to test, and each step before it must name a
  // subtable to descend into. With a path of two steps, the first call walks the subrecords of
  // step 0 and the recursive calls test the field of step 1 in each.
  const RecordFormServices& form = Installed<RecordFormServices>();
  const int16_t field = path[at];
  if (at + 1 == path.size()) {
    LangValue v;
    if (!form.fieldValue(fields, record, field, &v)) return false;
    const bool holds = ValueSatisfies(v, FieldType(fields, field), line);
    DisposeValue(v);
    return holds;
  }
  if (FieldType(fields, field) != kFieldSubtable) return false;
  // The field's flags word leads to the subtable's own descriptor, by which the next step's field
  // number is read. Without a descriptor the loop below doesn't run and the line fails.
  TbHandle sub = GetSubtableDescriptor(FieldWord(fields, field, kFieldEntryFlags));
  for (TbHandle s = form.firstSubrecord(fields, record, field); s && sub; s = form.nextSubrecord(s))
    if (SubrecordsHold(sub, s, path, at + 1, line)) return true;
  return false;
}

// Records whether some visited record satisfies the line. Visit returns false to end the walk at
// the first hit, so a later record can't overwrite a true fFound; a record whose field can't be
// read is passed over and the walk goes on.
class AnyRelated : public IndexRecordVisitor {
 public:
  AnyRelated(int16_t table, const CriterionLine& line) : fTable(table), fLine(line) {}
  bool Visit(int32_t record) override {
    LangValue v;
    if (RecordFieldValue(fTable, record, fLine.field, &v)) {
      fFound = ValueSatisfies(v, FieldType(FieldsOf(fTable), fLine.field), fLine);
      DisposeValue(v);
    }
    return !fFound;
  }
  bool fFound = false;

 private:
  int16_t fTable;
  const CriterionLine& fLine;
};

// Keeps the first record offered and ends the walk at once; fRecord stays -1 when no record was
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
  // The index walk takes the value as both ends of an inclusive range, which leaves the entries
  // equal to it.
  if (const int16_t index = UsableFieldIndex(FieldsOf(table), field)) {
    IndexKeyRange range;
    range.low = range.high = &value;
    IndexWalkRange(index, range, visitor);
    return;
  }
  // Without an index each record slot of the table is read in ascending order, which costs a full
  // pass for every call. Slots that give no value are skipped, and a missing directory entry means
  // no visits.
  const TableDirectoryEntry* e = DirectoryEntry(table);
  CriterionLine equal;
  equal.op = kQueryEqual;
  equal.value = value;
  for (int32_t r = 0; e && r < e->slots; ++r) {
    LangValue v;
    if (!RecordFieldValue(table, r, field, &v)) continue;
    const bool match = ValueSatisfies(v, FieldType(FieldsOf(table), field), equal);
    DisposeValue(v);
    if (match && !visitor.Visit(r)) return;
  }
}

// A line on a table related to the queried one: through a relation field of the queried table
// (its one record), or through a relation field of the line's table leading back (any record).
bool RelatedHolds(int16_t table, TbHandle fields, TbHandle record, const CriterionLine& line) {
  // The first relation field that links the two tables decides the answer, and a link from the
  // queried table is tried before one leading back. Further relations between the same tables are
  // not consulted.
  const int16_t count = DescriptorFieldCount(fields);
  for (int16_t f = 1; f <= count; ++f) {
    if (FieldType(fields, f) == kFieldSubtable || FieldWord(fields, f, kFieldEntryRelatedTable) != line.table) continue;
    const int32_t one = RelatedOneRecord(table, record, line.table);
    // With no related record the line fails whatever its operator, so "not equal" doesn't select
    // records that lack a relation.
    if (one < 0) return false;
    AnyRelated holds(line.table, line);
    holds.Visit(one);
    return holds.fFound;
  }
  const RecordFormServices& form = Installed<RecordFormServices>();
  TbHandle other = FieldsOf(line.table);
  const int16_t otherCount = DescriptorFieldCount(other);
  for (int16_t h = 1; h <= otherCount; ++h) {
    if (FieldType(other, h) == kFieldSubtable || FieldWord(other, h, kFieldEntryRelatedTable) != table) continue;
    LangValue v;
    // The related-field word of the other table's field is a field number in the queried table;
    // its value in this record is what the other table's records must hold in field h to be
    // related.
    if (!form.fieldValue(fields, record, FieldWord(other, h, kFieldEntryRelatedField), &v)) return false;
    AnyRelated any(line.table, line);
    ForEachRecordWithValue(line.table, h, v, any);
    DisposeValue(v);
    return any.fFound;
  }
  return false;
}

bool LineHolds(int16_t table, TbHandle fields, TbHandle record, const CriterionLine& line) {
  if (line.table != table) return RelatedHolds(table, fields, record, line);
  // A negative field number marks a line on a subrecord field, which is found by its path instead
  // of by the number.
  if (line.field < 0) return !line.path.empty() && SubrecordsHold(fields, record, line.path, 0, line);
  LangValue v;
  if (!Installed<RecordFormServices>().fieldValue(fields, record, line.field, &v)) return false;
  const bool holds = ValueSatisfies(v, FieldType(fields, line.field), line);
  DisposeValue(v);
  return holds;
}

}  // namespace

// The companions run parallel to the lines, entry i holding the path of line i, and are needed
// only when a line has a negative field. On false, *out keeps the lines decoded before the refused
// one, so the caller must not use it.
bool DecodeCriteria(const uint8_t* lines, int32_t count, const uint8_t* companions, std::vector<CriterionLine>* out) {
  out->clear();
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* p = lines + size_t(i) * kCriterionLineSize;
    CriterionLine line;
    line.field = LoadValue<int16_t>(p + kLineField);
    line.table = LoadValue<int16_t>(p + kLineTable);
    line.op = p[kLineOperator];
    line.kind = uint8_t(LoadValue<int16_t>(p + kLineKind));
    line.conjunction = p[kLineConjunction];
    line.value = DecodeValue(line.kind, p + kLineValue);
    // Operators are checked as one range from "equal" to "not contains", which relies on their
    // codes being contiguous.
    if (line.op < kQueryEqual || line.op > kQueryNotContains || line.conjunction > kConjunctionExcept) return false;
    if (line.field < 0) {
      if (!companions) return false;
      const uint8_t* c = companions + size_t(i) * kCriterionPathSize;
      const int16_t steps = LoadValue<int16_t>(c);
      // The step count is checked before any step is read, since it sets how far the loop goes
      // into the companion entry.
      if (steps < 1 || steps > kMaxPathSteps) return false;
      for (int16_t s = 0; s < steps; ++s) line.path.push_back(LoadValue<int16_t>(c + 2 + 2 * s));
    }
    out->push_back(line);
  }
  return true;
}

// Writes the layout DecodeCriteria reads. The companion may be null; a line with a negative field
// then loses its path and could not be decoded again.
void EncodeCriterionLine(const CriterionLine& line, uint8_t* p, uint8_t* companion) {
  std::memset(p, 0, kCriterionLineSize);
  std::memcpy(p + kLineField, &line.field, 2);
  std::memcpy(p + kLineTable, &line.table, 2);
  p[kLineOperator] = line.op;
  EncodeValue(line.value, p + kLineValue);
  // Widened to 16 bits because the encoded kind takes two bytes, while the line keeps one.
  const int16_t kind = line.kind;
  std::memcpy(p + kLineKind, &kind, 2);
  p[kLineConjunction] = line.conjunction;
  if (!companion) return;
  std::memset(companion, 0, kCriterionPathSize);
  const int16_t steps = int16_t(line.path.size() < size_t(kMaxPathSteps) ? line.path.size() : kMaxPathSteps);
  std::memcpy(companion, &steps, 2);
  for (int16_t s = 0; s < steps; ++s) std::memcpy(companion + 2 + 2 * s, &line.path[size_t(s)], 2);
}

int CompareLangValues(const LangValue& a, const LangValue& b) {
  const uint8_t* ta = nullptr;
  const uint8_t* tb = nullptr;
  int32_t na = 0, nb = 0;
  // A text compares with a text alone. When only b is a text, CompareNonTexts finds no matching
  // tag and answers -2 as well.
  if (LangValueText(a, &ta, &na)) return LangValueText(b, &tb, &nb) ? CompareTextsPrimary(ta, na, tb, nb) : -2;
  return CompareNonTexts(a, b);
}

int32_t FirstRecordWithValue(int16_t table, int16_t field, const LangValue& value) {
  FirstFound first;
  ForEachRecordWithValue(table, field, value, first);
  return first.fRecord;
}

// Follows the first field of the table that relates to the other one, from the unpacked record
// given. The answer is -1 when there is no such field, its value can't be read or no record
// matches; when several match, the first one visited is taken.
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

// An empty text searches zero characters and so has no wildcard.
bool HasWildcard(const unsigned char* text) { return std::memchr(text + 1, kQueryWildcard, text[0]) != nullptr; }

bool ValueSatisfies(const LangValue& field, uint8_t, const CriterionLine& line) {
  const uint8_t* text = nullptr;
  int32_t length = 0;
  if (LangValueText(field, &text, &length)) return TextSatisfies(text, length, line);
  const int order = CompareLangValues(field, line.value);
  return order != -2 && Holds(line.op, order);
}

bool RecordFieldValue(int16_t table, int32_t record, int16_t field, LangValue* value) {
  bool owned = false, deleted = false;
  TbHandle block = ReadRecordForProcess(record, table, &owned, &deleted);
  // Both a null handle and a handle whose block is gone count as having no value.
  if (!block || !*block) return false;
  const auto* packed = reinterpret_cast<const uint8_t*>(*block + kCachedRecordHead);
  const int32_t length = CacheGetHandleSize(block) - kCachedRecordHead;
  const RecordFormServices& form = Installed<RecordFormServices>();
  // Reading the one field from the packed form is tried first; the whole record is unpacked only
  // when that fails, and the buffer is released once the value has been taken.
  bool found = form.packedFieldValue(table, packed, length, field, value);
  if (!found) {
    if (TbHandle buffer = form.unpackRecord(table, packed, length)) {
      found = form.fieldValue(FieldsOf(table), buffer, field, value);
      form.disposeRecord(table, buffer);
    }
  }
  // A block not owned here is left alone. The release waits until the value has been read, because
  // packed points into the block.
  if (owned) CacheDisposeHandle(block);
  return found;
}

// Tests the record now loaded in the table's selection state, so the caller must load it first, as
// LoadedMatches does.
bool EvaluateCriteria(int16_t table, const std::vector<CriterionLine>& lines, size_t first) {
  TableSelectionState* state = TableState(table);
  if (!state || !state->recordData) return false;
  TbHandle fields = FieldsOf(table);
  bool result = true;
  for (size_t i = first; i < lines.size(); ++i)
    result = Combine(result, i == 0 ? uint8_t(kConjunctionAnd) : lines[i].conjunction,
                     LineHolds(table, fields, state->recordData, lines[i]));
  return result;
}

// Works out once, before the scan, where each line's field lies in a packed record and what it is
// compared with. fPlaces has one entry per line from first on, placed or not, so entry k belongs
// to line first + k.
StoredRecordTest::StoredRecordTest(int16_t table, const std::vector<CriterionLine>& lines, size_t first)
    : fTable(table), fLines(lines), fFirst(first) {
  TbHandle fields = FieldsOf(table);
  const RecordFormServices& form = Installed<RecordFormServices>();
  for (size_t i = first; i < lines.size(); ++i) {
    const CriterionLine& line = lines[i];
    Place place;
    PackedFieldSpot spot;
    // A field is placed only if its spot has the same head and least length as those placed before
    // it. One comparison of a record's head and length can then vouch for the offsets of every
    // placed line.
    if (line.table == table && line.field > 0 && form.packedFieldSpot(table, line.field, &spot) &&
        (spot.read || !spot.lengthWords.empty()) &&
        (!fPresentForm || (std::memcmp(spot.head, fHead, sizeof fHead) == 0 && spot.leastLength == fLeastLength))) {
      place.placed = true;
      place.type = FieldType(fields, line.field);
      place.offset = spot.offset;
      place.lengthWords = spot.lengthWords;
      if (place.lengthWords.empty()) {
        place.form = spot.form;
        // A value of a kind the field doesn't compare with gets the mask 0, which holds for no
        // order, "not equal" included.
        place.holdsWhen = KeyOfValue(spot.form, line.value, &place.whole, &place.real) ? OrdersHolding(line.op) : 0;
      }
      std::memcpy(fHead, spot.head, sizeof fHead);
      fLeastLength = spot.leastLength;
      fRead = spot.read;
      fPresentForm = true;
    }
    place.conjunction = i == 0 ? uint8_t(kConjunctionAnd) : line.conjunction;
    fPlaces.push_back(place);
  }
  // A single line without a known fixed form clears this and sends records through
  // EvaluateByLines.
  fAllCompiled = true;
  for (const Place& place : fPlaces)
    fAllCompiled = fAllCompiled && place.placed && place.form != PackedFixedForm::kUnknown;
}

// Run for each line of each record a scan tests.
[[gnu::always_inline]] inline bool StoredRecordTest::CompiledHolds(const Place& place, const uint8_t* packed) {
  // Reads at the offset without checks of its own; callers must first have matched the record's
  // head and least length.
  const uint8_t* at = packed + place.offset;
  int order = 0;
  switch (place.form) {
    // Widening the stored number, not narrowing the value, keeps the order right: a 16-bit field
    // against the long value 40000 comes out less, where 40000 cut to 16 bits would turn negative.
    case PackedFixedForm::kWhole16: order = ThreeWayOrder<int64_t>(LoadValue<int16_t>(at), place.whole); break;
    case PackedFixedForm::kWhole32: order = ThreeWayOrder<int64_t>(LoadValue<int32_t>(at), place.whole); break;
    case PackedFixedForm::kWhole64: order = ThreeWayOrder<int64_t>(LoadValue<int64_t>(at), place.whole); break;
    // Any nonzero stored word counts as 1, so it equals a true value.
    case PackedFixedForm::kBoolean16: order = ThreeWayOrder<int64_t>(LoadValue<int16_t>(at) != 0, place.whole); break;
    case PackedFixedForm::kDate:
      order = ThreeWayOrder(DateKey(LoadValue<int16_t>(at), LoadValue<int16_t>(at + 2), LoadValue<int16_t>(at + 4)),
                            place.whole);
      break;
    case PackedFixedForm::kReal64: order = ThreeWayOrder(LoadValue<double>(at), place.real); break;
    default: return false;
  }
  // Orders -1, 0 and 1 select bits 0, 1 and 2. For "less" the mask is 1: a stored 5 against 9
  // gives -1, bit 0, and holds; 9 against 9 gives 0, bit 1, and doesn't.
  return (place.holdsWhen >> (order + 1)) & 1;
}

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
  // With offset 100 and stored lengths 4 and 6, the first pass moves at to 104 and the second
  // leaves it there, giving the 6 characters from 104. The last length is the field's own, so it
  // isn't added.
  int32_t at = place.offset;
  int32_t n = 0;
  for (size_t k = 0; k < place.lengthWords.size(); ++k) {
    n = LoadValue<int16_t>(packed + place.lengthWords[k]);
    // Each length is compared with the bytes left after at, so neither a negative nor an overlong
    // one moves the reading position outside the record.
    if (n < 0 || n > length - at) return *read = false;
    if (k + 1 < place.lengthWords.size()) at += n;
  }
  *read = true;
  return TextSatisfies(packed + at, n > 255 ? 255 : n, line);
}

// When *decided comes back false the result means nothing; the scan then stops its run over held
// records and takes the record through Evaluate. The length is tested before the head is compared,
// and no field is read until both agree.
bool StoredRecordTest::EvaluateInPlace(const uint8_t* packed, int32_t length, bool* decided) const {
  *decided = fAllCompiled && fPresentForm && length >= fLeastLength && std::memcmp(packed, fHead, sizeof fHead) == 0;
  return *decided && EvaluateCompiled(packed);
}

bool StoredRecordTest::Evaluate(const uint8_t* packed, int32_t length, bool* decided) const {
  const bool present = fPresentForm && length >= fLeastLength && std::memcmp(packed, fHead, sizeof fHead) == 0;
  if (present && fAllCompiled) {
    *decided = true;
    return EvaluateCompiled(packed);
  }
  // Passes present on, so placed lines still use their offsets even when another line of the query
  // couldn't be compiled.
  return EvaluateByLines(packed, length, present, decided);
}

// Kept apart from Evaluate, whose common case is then a short function without this one's frame.
[[gnu::noinline]] bool StoredRecordTest::EvaluateByLines(const uint8_t* packed, int32_t length, bool present,
                                                         bool* decided) const {
  *decided = false;
  // Fetched when a line first needs it and kept for the lines after it.
  TbHandle fields = nullptr;
  bool result = true;
  LangValue v;
  for (size_t i = fFirst; i < fLines.size(); ++i) {
    const CriterionLine& line = fLines[i];
    const Place& place = fPlaces[i - fFirst];
    bool holds = false;
    bool read = false;
    if (present && place.placed && place.form != PackedFixedForm::kUnknown) {
      holds = CompiledHolds(place, packed);
      read = true;
    } else if (present && place.placed && place.lengthWords.empty()) {
      // A fixed-size field's value is never a text: ValueSatisfies comes down to its order.
      fRead(place.type, packed + place.offset, &v);
      const int order = CompareNonTexts(v, line.value);
      holds = order != -2 && Holds(line.op, order);
      read = true;
    } else if (present && place.placed) {
      holds = PlacedHolds(place, line, packed, length, &read);
    }
    // Reached when the line has no place, the record's form differs or a text length didn't fit.
    if (!read) {
      // Related tables and subrecord paths can't be answered from the packed fields. Returning
      // with *decided still false makes the caller load the record and evaluate all the lines on
      // it, so the partial result is dropped.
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
