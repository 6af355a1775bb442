// A selection's field values into arrays and arrays back into the records: the range rules, the
// direct reading and the general path giving the same elements, arrays longer than the selection
// creating records, locked records skipped into "LockedSet", arrays of unequal sizes refused.
#include "language/core/ArrayElements.h"
#include "toolbox/values/ArrayLayouts.h"
#include "language/core/ArrayValues.h"
#include "server/engine/QueryEvaluation.h"
#include "server/engine/SelectionArrays.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "server/engine/Transactions.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/RawValues.h"

namespace {

// An array of the tag without elements.
LangValue Empty(uint8_t tag) {
  // A count of 0 with a null handle: there is nothing to free until a call fills the array.
  LangValue v;
  v.tag = tag;
  v.array = LangArrayPayload{0, nullptr, 0};
  return v;
}

// One array for each column read, freed together at the end of the scope. Elements count from 1:
// slot 0 of each handle exists but holds no element, so the accessors below index with n directly,
// and n must lie between 1 and the count.
struct Arrays {
  LangValue numbers = Empty(kLangLongArray);
  LangValue names = Empty(kLangTextArray);
  LangValue amounts = Empty(kLangRealArray);
  LangValue records = Empty(kLangLongArray);
  ~Arrays() {
    for (LangValue* v : {&numbers, &names, &amounts, &records}) DisposeValue(*v);
  }
  // The columns point at this object's members, so it has to outlive them and must not be copied
  // in their place. The column with field 0 receives the record numbers instead of a field's
  // values.
  std::vector<ArrayColumn> Columns() {
    return {ArrayColumn{kNumber, 1, &numbers}, ArrayColumn{kName, 1, &names}, ArrayColumn{kAmount, 1, &amounts},
            ArrayColumn{0, 1, &records}};
  }
  int32_t Number(int32_t n) const { return reinterpret_cast<const int32_t*>(*numbers.array.handle)[n]; }
  int32_t Record(int32_t n) const { return reinterpret_cast<const int32_t*>(*records.array.handle)[n]; }
  double Amount(int32_t n) const { return reinterpret_cast<const double*>(*amounts.array.handle)[n]; }
  std::string Name(int32_t n) const {
    const LangTextElement e = reinterpret_cast<const LangTextElement*>(*names.array.handle)[n];
    // An empty text may have no handle at all, so it is tested before it is followed.
    return e.text ? std::string(*e.text, size_t(e.length)) : std::string();
  }
};

class SelectionArraysTest : public TypedTableFixture {
 protected:
  // Compares the arrays with the rows the fixture remembers, reached through the selection; the
  // selection must therefore still be the one the arrays were read from. For 10 to 200 there are
  // 191 elements, position 10 being element 1 and position 200 element 191.
  void ExpectRange(Arrays& a, int32_t first, int32_t last) {
    // The unary plus hands the macro a plain value rather than a reference to the member.
    ASSERT_EQ(+a.numbers.array.count, last - first + 1);
    for (int32_t p = first; p <= last; ++p) {
      const int32_t record = SelectionGetRecord(p, 1);
      const int32_t n = p - first + 1;
      EXPECT_EQ(a.Record(n), record) << "element " << n;
      EXPECT_EQ(a.Number(n), rows[record].number) << "element " << n;
      EXPECT_EQ(a.Name(n), rows[record].name) << "element " << n;
      EXPECT_EQ(a.Amount(n), rows[record].amount) << "element " << n;
    }
  }
};

TEST_F(SelectionArraysTest, ARangeOfTheSelectionFillsTheArraysInSelectionOrder) {
  AddRows(300, 41);
  SelectAllRecords(1);
  // The selection is put back in reverse, so that its order differs from the order it was made in
  // and arrays filled in that first order would not pass.
  std::vector<int32_t> order;
  for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) order.push_back(SelectionGetRecord(p, 1));
  std::reverse(order.begin(), order.end());
  ArrayToSelection(1, P(""), 0, int32_t(order.size()), order.data());
  Arrays direct;
  std::vector<ArrayColumn> columns = direct.Columns();
  // Asserted so that the two reads below really take different ways; if both went the same way,
  // comparing them would show nothing.
  ASSERT_TRUE(CanUseFastArrayPath(1, columns));
  ASSERT_EQ(SelectionRangeToArrays(1, columns, 10, 200, false), 0);
  ExpectRange(direct, 10, 200);
  // Inside a transaction the records are made current one by one, with the same elements.
  EngineStartTransaction(false);
  Arrays general;
  std::vector<ArrayColumn> again = general.Columns();
  EXPECT_FALSE(CanUseFastArrayPath(1, again));
  ASSERT_EQ(SelectionRangeToArrays(1, again, 10, 200, false), 0);
  ExpectRange(general, 10, 200);
  EngineCancelTransaction();
}

TEST_F(SelectionArraysTest, RangesAreCutToTheSelection) {
  AddRows(20, 42);
  SelectAllRecords(1);
  struct Case {
    int32_t first, last, elements;
  };
  // Positions run from 0 to 19. 5 to 3 is empty, -4 to 2 is cut to 0 to 2 and gives 3, 15 to 400
  // is cut to 15 to 19 and gives 5, and 0 to 19 gives all 20.
  for (const Case& c : {Case{5, 3, 0}, Case{-4, 2, 3}, Case{15, 400, 5}, Case{0, 19, 20}}) {
    Arrays a;
    std::vector<ArrayColumn> columns = a.Columns();
    ASSERT_EQ(SelectionRangeToArrays(1, columns, c.first, c.last, true), 0);
    EXPECT_EQ(+a.numbers.array.count, c.elements) << c.first << " to " << c.last;
  }
}

TEST_F(SelectionArraysTest, LongerArraysCreateRecordsAndLockedOnesAreSkipped) {
  AddRows(5, 43);
  SelectAllRecords(1);
  const int32_t held = SelectionGetRecord(1, 1);
  SetCurrentProcessForContext(7);
  // Process 7 keeps this record loaded for writing, and with it the lock that process 3 meets
  // below.
  ASSERT_TRUE(EngineLoadCurrentRecord(held, 1, false, false));
  SetCurrentProcessForContext(3);
  SelectAllRecords(1);
  Arrays a;
  std::vector<ArrayColumn> columns{ArrayColumn{kNumber, 1, &a.numbers}, ArrayColumn{kName, 1, &a.names}};
  a.numbers.array.count = 8;
  // Eight elements need nine slots, as slot 0 is not used.
  a.numbers.array.handle = NewMemHandle(9 * 4);
  a.names.array.count = 8;
  a.names.array.handle = NewMemHandle(int32_t(9 * sizeof(LangTextElement)));
  // Zeroed so that slot 0, which the loop below does not fill, holds no stray text handle when the
  // array is disposed of.
  std::memset(*a.names.array.handle, 0, 9 * sizeof(LangTextElement));
  for (int32_t n = 1; n <= 8; ++n) {
    reinterpret_cast<int32_t*>(*a.numbers.array.handle)[n] = 1000 + n;
    TbHandle text = NewMemHandle(4);
    std::memcpy(*text, "name", 4);
    reinterpret_cast<LangTextElement*>(*a.names.array.handle)[n] = LangTextElement{4, text};
  }
  ASSERT_EQ(ArraysToSelection(1, columns, false), 0);
  // Five records were selected and eight elements given, so elements 6 to 8 have no record and one
  // is made for each.
  EXPECT_EQ(TableState(1)->selectionCount, 8) << "three records created and added";
  EXPECT_EQ(CountLiveRecords(1), 8);
  EXPECT_EQ(CountRecordsInSet(P("LockedSet")), 1);
  for (int32_t p = 0; p < 8; ++p) {
    const int32_t record = SelectionGetRecord(p, 1);
    LangValue number;
    ASSERT_TRUE(RecordFieldValue(1, record, kNumber, &number));
    if (record == held) EXPECT_EQ(+number.longValue, rows[held].number) << "the held record is left";
    else EXPECT_EQ(+number.longValue, 1001 + p) << "position " << p;
  }
  Arrays shorter;
  shorter.numbers.array.count = 2;
  shorter.numbers.array.handle = NewMemHandle(12);
  // Two numbers stand against the eight names left from above, so the sizes differ and the call is
  // refused.
  std::vector<ArrayColumn> unequal{ArrayColumn{kNumber, 1, &shorter.numbers}, ArrayColumn{kName, 1, &a.names}};
  EXPECT_EQ(ArraysToSelection(1, unequal, true), kArraysOfDifferentSizes);
  // The record is released by the process that loaded it, and process 0 is put back for the
  // comparison and the fixture's own closing.
  SetCurrentProcessForContext(7);
  ReleaseCurrentRecord(1);
  SetCurrentProcessForContext(0);
  ExpectAgrees();
}

TEST_F(SelectionArraysTest, RecordsMadeForElementsTakeFreeNumbersAndKeepUniqueValues) {
  AddRows(4, 44);
  TbHandle d = GetTableDescriptor(1);
  // The flag is set in the table's descriptor after the rows were added, so it applies to the
  // records made below.
  SetFieldWord(d, kNumber, kFieldEntryFlags, int16_t(uint16_t(FieldWord(d, kNumber, kFieldEntryFlags)) | kFieldFlagUnique));
  const int32_t free = rows.begin()->first;
  // Leaves a number on the free chain, so that new records have one to reuse.
  Remove(free);
  SetCurrentProcessForContext(6);
  EngineLoadCurrentRecord(kNewRecord, 1, false, false);
  const int32_t reserved = AssignRecordNumber(1, -1);  // another process is creating a record
  SetCurrentProcessForContext(0);
  // With an empty selection every element has to create a record; none overwrites an existing one.
  SelectionSetCount(1, 0);
  Arrays a;
  a.numbers.array.count = 3;
  a.numbers.array.handle = NewMemHandle(4 * 4);
  // The leading 0 fills the unused slot; the elements are 9001, 9002 and 9001.
  const int32_t values[4] = {0, 9001, 9002, 9001};
  std::memcpy(*a.numbers.array.handle, values, sizeof values);
  std::vector<ArrayColumn> columns{ArrayColumn{kNumber, 1, &a.numbers}};
  EXPECT_EQ(ArraysToSelection(1, columns, true), kEngineDuplicateUniqueValue) << "the third element repeats the first";
  std::vector<int32_t> made;
  for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) made.push_back(SelectionGetRecord(p, 1));
  // The first two records stay although the call fails at the third: an error stops the work but
  // does not undo what was saved before it.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_NE(made[0], reserved) << "the number another process reserved is not taken";
  EXPECT_NE(made[1], reserved);
  EXPECT_NE(made[0], made[1]);
  SetCurrentProcessForContext(6);
  // Process 6 made the reservation, so it is current again while it is given back.
  ReleaseReservedRecord(1, reserved);
  SetCurrentProcessForContext(0);
}

// Arrays of every kind the fields fill, in the language's layouts: 16-bit integers, Booleans (bits
// in 16-bit words), dates, fixed-width strings cut to their width, 64-bit integers and times.
struct KindArrays {
  LangValue small = Empty(kLangIntegerArray);
  LangValue set = Empty(kLangBooleanArray);
  LangValue day = Empty(kLangDateArray);
  LangValue name;
  LangValue big = Empty(kLangLong8Array);
  LangValue plain = Empty(kLangTimeArray);
  // A fixed-width string array needs its width declared, so it cannot start as an empty value like
  // the others.
  KindArrays() { DeclareArray(name, kLangStringArray, 0, true, 3, true); }
  ~KindArrays() {
    for (LangValue* v : {&small, &set, &day, &name, &big, &plain}) DisposeValue(*v);
  }
  // The small field is listed twice, once for integers and once for Booleans. The 64-bit array is
  // left out, because its field cannot be read directly and would send all the columns the general
  // way.
  std::vector<ArrayColumn> Columns() {
    return {ArrayColumn{kSmall, 1, &small}, ArrayColumn{kSmall, 1, &set}, ArrayColumn{kDay, 1, &day},
            ArrayColumn{kName, 1, &name}, ArrayColumn{kPlain, 1, &plain}};
  }
};

// Reads one element into a value of its own; n counts from 1, as in the arrays themselves.
LangValue Element(const LangValue& array, int32_t n) {
  LangValue v;
  GetArrayElement(array, n, -1, false, v);
  return v;
}

TEST_F(SelectionArraysTest, EveryArrayKindTakesItsFieldAndGivesItBack) {
  AddRows(70, 45);
  SelectAllRecords(1);
  const int32_t count = TableState(1)->selectionCount;
  // The first pass reads directly and the second, inside a transaction, makes the records current
  // one by one; both are held against the same rows.
  for (bool transaction : {false, true}) {
    if (transaction) EngineStartTransaction(false);
    KindArrays a;
    std::vector<ArrayColumn> columns = a.Columns();
    EXPECT_EQ(CanUseFastArrayPath(1, columns), !transaction);
    ASSERT_EQ(SelectionRangeToArrays(1, columns, 0, count - 1, false), 0);
    // A 64-bit field is read with its record current.
    std::vector<ArrayColumn> big{ArrayColumn{kBig, 1, &a.big}};
    EXPECT_FALSE(CanUseFastArrayPath(1, big));
    ASSERT_EQ(SelectionRangeToArrays(1, big, 0, count - 1, false), 0);
    // The element size includes the length byte, so a string has room for width - 1 characters,
    // and a longer name must come back cut to that.
    const int32_t width = ArrayElementSize(a.name);
    for (int32_t n = 1; n <= count; ++n) {
      const TypedRow& r = rows[SelectionGetRecord(n - 1, 1)];
      const std::string when = (transaction ? "in a transaction, element " : "element ") + std::to_string(n);
      EXPECT_EQ(+Element(a.small, n).longValue, r.small) << when;
      // Any number other than 0 reads as true.
      EXPECT_EQ(GetBooleanElement(a.set, n), r.small != 0) << when;
      const LangValue day = Element(a.day, n);
      EXPECT_EQ(+day.date.day, r.day) << when;
      EXPECT_EQ(+day.date.month, r.month) << when;
      EXPECT_EQ(+day.date.year, r.year) << when;
      const LangValue name = Element(a.name, n);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.fixed.string + 1), name.fixed.string[0]),
                r.name.substr(0, size_t(width - 1))) << when;
      EXPECT_EQ(+Element(a.big, n).long8, r.big) << when;
      EXPECT_EQ(+Element(a.plain, n).longValue, r.plain) << when;
    }
    if (transaction) EngineCancelTransaction();
  }
  // The integers and dates back into the records, each integer one more, each date a year later.
  KindArrays a;
  // The arrays of the loop are gone with their scope, so a new set is read, now outside a
  // transaction.
  std::vector<ArrayColumn> columns = a.Columns();
  ASSERT_EQ(SelectionRangeToArrays(1, columns, 0, count - 1, false), 0);
  for (int32_t n = 1; n <= count; ++n) {
    // The elements are changed in place through their addresses, so the array keeps its size and
    // its layout.
    char* small = ArrayElementAddress(a.small, n);
    StoreValue<int16_t>(small, int16_t(LoadValue<int16_t>(small) + 1));
    char* day = ArrayElementAddress(a.day, n);
    LangDatePayload date = LoadValue<LangDatePayload>(day);
    ++date.year;
    StoreValue(day, date);
  }
  std::vector<ArrayColumn> back{ArrayColumn{kSmall, 1, &a.small}, ArrayColumn{kDay, 1, &a.day}};
  // The arrays are exactly as long as the selection, so the records are changed and none is
  // created.
  ASSERT_EQ(ArraysToSelection(1, back, false), 0);
  for (int32_t p = 0; p < count; ++p) {
    const int32_t record = SelectionGetRecord(p, 1);
    LangValue small, day;
    ASSERT_TRUE(RecordFieldValue(1, record, kSmall, &small));
    ASSERT_TRUE(RecordFieldValue(1, record, kDay, &day));
    // The rows still hold the values from before the write, so each record must now be one ahead
    // of its row, in the integer and in the year.
    EXPECT_EQ(+small.integer, rows[record].small + 1) << "record " << record;
    EXPECT_EQ(+day.date.year, rows[record].year + 1) << "record " << record;
  }
}

}  // namespace
