// New records written straight into their stored contents: the same arrays written by the record
// buffer writer and by the stored-contents writer give byte-identical stored records and the same
// index look-ups, for every field kind and array kind pair that converts, alphanumeric values cut
// to their field, values longer than the image's first room, empty arrays and arrays of unequal
// lengths, inside a transaction too; a field rewritten longer or shorter moves those after it; a
// full table takes no record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/connection/RecordForm.h"
#include "app/connection/RecordFormCodec.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/TableDescriptors.h"
#include "language/core/VariableReferences.h"
#include "server/engine/AddressTables.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Queries.h"
#include "server/records/QueryCriteria.h"
#include "server/engine/RecordReader.h"
#include "server/engine/SelectionArrays.h"
#include "server/engine/Selections.h"
#include "server/engine/Transactions.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// The table's fields and the array kind each is written from.
struct Line {
  uint8_t type;
  int16_t length;  // alphanumeric fields
  uint8_t kind;    // the array
  // True makes SetUp build an index on the field, and makes the first test look its values up
  // through an equality query.
  bool indexed;
};
const std::vector<Line> kLines = {
    {kFieldLong, 0, kLangLongArray, true},       {kFieldAlpha, 12, kLangTextArray, true},
    {kFieldText, 0, kLangTextArray, false},      {kFieldReal, 0, kLangRealArray, true},
    {kFieldDate, 0, kLangDateArray, true},       {kFieldBoolean, 0, kLangBooleanArray, false},
    {kFieldInteger, 0, kLangIntegerArray, true}, {kFieldTime, 0, kLangTimeArray, false},
    {kFieldLong8, 0, kLangLong8Array, true},     {kFieldAlpha, 6, kLangStringArray, false},
    {kFieldText, 0, kLangStringArray, false},    {kFieldLong, 0, kLangRealArray, false},
    {kFieldReal, 0, kLangIntegerArray, false},   {kFieldInteger, 0, kLangTimeArray, false},
    // BLOB arrays are declared as picture arrays: a BLOB field takes nothing from them.
    {kFieldPicture, 0, kLangPictureArray, false}, {kFieldBlob, 0, kLangBlobArray, false},
    {kFieldText, 0, kLangTextArray, false},      {kFieldDate, 0, kLangLongArray, false},
};

// The run starts at letter i * 7 mod 26 and wraps after z: for i = 15 that is 105 mod 26 = 1, so
// the text begins with "bcd". Neighbouring elements start with different letters, so a non-empty
// text stored in the wrong record shows up in a comparison.
std::string Characters(int32_t i, int32_t size) {
  std::string s;
  for (int32_t k = 0; k < size; ++k) s += char('a' + (i * 7 + k) % 26);
  return s;
}

// The value carries the new handle, so whoever receives it has to call DisposeValue. A text keeps
// its size in 16 bits, which limits it to 32767 characters, while pictures and BLOBs keep 32 bits.
LangValue Handled(uint8_t tag, const std::string& s) {
  LangValue v;
  v.tag = tag;
  TbHandle h = NewMemHandle(int32_t(s.size()));
  // An empty string still gets a handle, of size 0, with nothing to copy into it.
  if (!s.empty()) std::memcpy(*h, s.data(), s.size());
  if (tag == kLangText) v.text = LangTextPayload{int16_t(s.size()), h};
  else v.sized = LangSizedPayload{int32_t(s.size()), h};
  return v;
}

// Element i of line l: texts long enough, now and then, to pass the image's first 2048 bytes.
LangValue ElementValue(size_t l, int32_t i) {
  LangValue v;
  switch (kLines[l].kind) {
    case kLangLongArray: v.tag = kLangLong; v.longValue = l == 17 ? i : (i * 37) % 11 - 5; break;
    case kLangRealArray: v.tag = kLangReal; v.real = i * 1.25 - 3.5; break;
    case kLangIntegerArray: v.tag = kLangInteger; v.integer = int16_t(i % 7 - 3); break;
    case kLangTimeArray: v.tag = kLangTime; v.longValue = i * 3600 + 59; break;
    // The value needs more than 32 bits from the first element on: for i = 1 it is 1099511627759.
    case kLangLong8Array: v.tag = kLangLong8; v.long8 = (int64_t(i) << 40) - 17; break;
    // Days stop at 28, so the date exists in whatever month it falls: element 15 gives 16, 4 and
    // 1996.
    case kLangDateArray: v.tag = kLangDate; v.date = {int16_t(1 + i % 28), int16_t(1 + i % 12), int16_t(1990 + i % 9)}; break;
    case kLangBooleanArray: v.tag = kLangBoolean; v.boolean = i % 3 == 0; break;
    case kLangStringArray: v = test_records::Alpha(Characters(i, i % 11)); break;
    case kLangTextArray: v = Handled(kLangText, Characters(i, l == 1 ? i % 20 : i % 4 == 0 ? 2500 + i : i % 30)); break;
    case kLangPictureArray: v = Handled(kLangPicture, Characters(i, i % 5 == 0 ? 3000 : 9)); break;
    case kLangBlobArray: v = Handled(kLangBlob, Characters(i + 1, i % 6 == 0 ? 4100 : i % 13)); break;
    default: break;
  }
  return v;
}

// The caller has to dispose of the array. A count of 0 gives a declared array in which no element
// is set.
LangValue ArrayOf(size_t l, int32_t count) {
  LangValue a{};
  EXPECT_TRUE(DeclareArray(a, kLines[l].kind, count, true, 16, true));
  for (int32_t i = 1; i <= count; ++i) {
    LangValue v = ElementValue(l, i);
    // SetArrayElement is given no index: the element comes from the context set just before it, so
    // these two calls must stay together and in this order.
    SetElementContext(1, i, -1);
    SetArrayElement(a, v);
    DisposeValue(v);
  }
  return a;
}

class RecordImageTest : public EngineFixture {
 protected:
  // Tables 1 and 2 get the same fields and indexes, so that what one writer stores in table 1 can
  // be compared byte for byte with what the other stores in table 2. The indexes come last, once
  // the table has the fields they are built on.
  void SetUp() override {
    EngineFixture::SetUp();
    for (int16_t t : {int16_t(1), int16_t(2)}) {
      TbDisposeHandle(GetTableDescriptor(t));
      TbHandle d = NewTableDescriptor(t, int16_t(kLines.size()));
      for (size_t l = 0; l < kLines.size(); ++l) {
        SetFieldType(d, int16_t(l + 1), kLines[l].type);
        SetFieldWord(d, int16_t(l + 1), kFieldEntryAlphaLength, kLines[l].length);
      }
      ComputeRecordLayout(d);
      SetTableDescriptor(t, d);
      SetTableFieldList(t, d);
      for (size_t l = 0; l < kLines.size(); ++l)
        if (kLines[l].indexed) MakeIndex(t, int16_t(l + 1));
    }
  }
  // Write installs a set of services that may lack startRecordImage. The full set is put back
  // here, before the engine is taken down, so that the reduced one cannot outlast a test.
  void TearDown() override {
    InstallHook<RecordFormServices>(RecordFormCodec());
    EngineFixture::TearDown();
  }

  // The arrays of the lines, `counts[l]` elements each, written into the table's selection.
  int16_t Write(int16_t table, const std::vector<int32_t>& counts, bool images) {
    RecordFormServices form = RecordFormCodec();
    // Leaving out this one service is what sends the arrays through the record buffer writer; the
    // rest of the call is the same for both writers.
    if (!images) form.startRecordImage = nullptr;
    InstallHook<RecordFormServices>(form);
    std::vector<LangValue> arrays;
    // The counts repeat over the lines: {12} gives 12 elements to all of them, {5, 4} gives 5 to
    // the even lines and 4 to the odd ones.
    for (size_t l = 0; l < kLines.size(); ++l) arrays.push_back(ArrayOf(l, counts[l % counts.size()]));
    std::vector<ArrayColumn> columns;
    // The columns point into the vector, so it must be complete before the first address is taken:
    // a later push_back could move the values.
    for (size_t l = 0; l < kLines.size(); ++l) columns.push_back({int16_t(l + 1), table, &arrays[l]});
    const int16_t status = ArraysToSelection(table, columns, true);
    for (LangValue& a : arrays) DisposeValue(a);
    InstallHook<RecordFormServices>(RecordFormCodec());
    return status;
  }

  // Asks the reader for each slot of the table and copies the packed bytes it hands back, keyed by
  // record number. The end is a negative number, and a slot the reader does not return has no
  // entry, so the map's size is the number of records read.
  static std::map<int32_t, std::vector<uint8_t>> Stored(int16_t table) {
    std::map<int32_t, std::vector<uint8_t>> out;
    std::vector<int32_t> records;
    for (int32_t r = 0; r < DirectoryEntry(table)->slots; ++r) records.push_back(r);
    RecordReader reader(table, records.data(), int32_t(records.size()));
    const uint8_t* packed = nullptr;
    int32_t length = 0;
    for (int32_t r = reader.Next(&packed, &length); r >= 0; r = reader.Next(&packed, &length))
      out[r].assign(packed, packed + length);
    return out;
  }

  // The records an equality look-up on the indexed field finds.
  static std::vector<int32_t> Found(int16_t table, int16_t field, const LangValue& key) {
    CriterionLine line;
    line.field = field;
    line.table = table;
    line.op = kQueryEqual;
    line.kind = FieldType(GetTableDescriptor(table), field);
    line.value = key;
    RunQuery(table, {line}, false);
    std::vector<int32_t> found;
    // The result is read from the table's own selection, so a call replaces the selection the test
    // had before.
    for (int32_t p = 0; p < TableState(table)->selectionCount; ++p) found.push_back(SelectionGetRecord(p, table));
    // Sorted by record number, so that two look-ups compare equal whatever order their selections
    // are in.
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_F(RecordImageTest, BothWritersStoreTheSameRecordsAndKeys) {
  // Empty arrays write nothing; then records for every element, a longer run adding more.
  for (const int32_t count : {0, 9, 40}) {
    // Starting from an empty selection makes a run add records instead of reusing those of the run
    // before: 0 + 9 + 40 gives the 49 expected below.
    SelectionSetCount(1, 0);
    SelectionSetCount(2, 0);
    ASSERT_EQ(Write(1, {count}, false), 0) << count;
    ASSERT_EQ(Write(2, {count}, true), 0) << count;
  }
  const auto buffers = Stored(1), images = Stored(2);
  ASSERT_EQ(buffers.size(), 49u);
  ASSERT_EQ(images.size(), buffers.size());
  bool grew = false;
  for (const auto& [record, bytes] : buffers) {
    ASSERT_TRUE(images.count(record)) << record;
    EXPECT_EQ(images.at(record), bytes) << "record " << record;
    grew = grew || bytes.size() > 2048;
  }
  EXPECT_TRUE(grew) << "some records pass the image's first room";
  // What the records hold, read back: cut alphanumeric values, pictures and BLOBs among them.
  // Element 15 of the last run.
  ASSERT_TRUE(EngineLoadCurrentRecord(9 + 14, 2, false, false));
  TbHandle d = GetTableDescriptor(2);
  LangValue v;
  ASSERT_TRUE(GetBufferField(d, TableState(2)->recordData, 2, &v));
  // The first byte of the string is its length. The array held 15 characters for this element and
  // the field keeps 12 of them.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.fixed.string + 1), v.fixed.string[0]), Characters(15, 12));
  ASSERT_TRUE(GetBufferField(d, TableState(2)->recordData, 10, &v));
  // This string has 15 % 11 = 4 characters, which fit the field's 6, so nothing is cut.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.fixed.string + 1), v.fixed.string[0]), Characters(15, 4));
  ASSERT_TRUE(GetBufferField(d, TableState(2)->recordData, 15, &v));
  LangValue expected = ElementValue(14, 15);
  EXPECT_EQ(+v.sized.size, 3000);
  // The sizes must agree before memcmp, which would otherwise read past the shorter handle.
  ASSERT_EQ(+v.sized.size, +expected.sized.size);
  EXPECT_EQ(std::memcmp(*v.sized.handle, *expected.sized.handle, size_t(v.sized.size)), 0);
  DisposeValue(v);
  DisposeValue(expected);
  ReleaseCurrentRecord(2);
  for (size_t l = 0; l < kLines.size(); ++l) {
    if (!kLines[l].indexed) continue;
    // Elements 1, 3 and 7 were written by both the run of 9 and the run of 40, so their keys must
    // find more than one record; element 20 comes from the longer run.
    for (int32_t i : {1, 3, 7, 20}) {
      LangValue key = ElementValue(l, i);
      // The array element is a text, but the field holds alphanumeric values, so the key is built
      // again as one. Element 20 has 20 % 20 = 0 characters, which makes the look-up of an empty
      // key part of the test.
      if (kLines[l].type == kFieldAlpha) {
        LangValue cut = test_records::Alpha(Characters(i, i % 20).substr(0, size_t(kLines[l].length)));
        DisposeValue(key);
        key = cut;
      }
      const std::vector<int32_t> one = Found(1, int16_t(l + 1), key), two = Found(2, int16_t(l + 1), key);
      EXPECT_FALSE(one.empty()) << "field " << l + 1 << " element " << i;
      EXPECT_EQ(one, two) << "field " << l + 1 << " element " << i;
      DisposeValue(key);
    }
  }
  Reopen();
  EXPECT_EQ(Stored(2), images) << "kept in the file";
  ExpectAgrees();
}

TEST_F(RecordImageTest, InsideATransactionBothWritersStoreTheSameRecordsOnceValidated) {
  for (const bool images : {false, true}) {
    const int16_t table = images ? 2 : 1;
    // Each writer gets a transaction of its own, validated before the next one starts, so the
    // comparison below reads records whose transactions have ended.
    EngineStartTransaction(false);
    SelectionSetCount(table, 0);
    ASSERT_EQ(Write(table, {12}, images), 0);
    ASSERT_EQ(EngineValidateTransaction(false), 0);
  }
  const auto buffers = Stored(1);
  ASSERT_EQ(buffers.size(), 12u);
  EXPECT_EQ(Stored(2), buffers);
  // Element 7 is 7 * 37 = 259, 259 mod 11 = 6, less 5 = 1. No other element from 1 to 12 has that
  // value, so the key stands for a single record.
  LangValue key = ElementValue(0, 7);
  EXPECT_EQ(Found(2, 1, key), Found(1, 1, key));
  EXPECT_FALSE(Found(2, 1, key).empty());
  ExpectAgrees();
}

TEST_F(RecordImageTest, ArraysOfUnequalLengthsWriteNothingWithEitherWriter) {
  for (const bool images : {false, true}) {
    SelectionSetCount(1, 0);
    EXPECT_EQ(Write(1, {5, 4}, images), kArraysOfDifferentSizes);
    // No slot was taken, so not even the 4 elements the arrays have in common became records. That
    // also lets the second writer start from the same empty table.
    EXPECT_EQ(DirectoryEntry(1)->slots, 0);
  }
}

TEST_F(RecordImageTest, AFieldWrittenAgainMovesTheFieldsAfterIt) {
  TbHandle d = GetTableDescriptor(1);
  RecordImage image;
  ASSERT_TRUE(StartRecordImage(d, &image));
  EXPECT_GE(image.bytes.size(), 2048u);
  // The buffer is the reference: it is given the same values as the image, and packing it yields
  // the bytes the image must hold after each step.
  TbHandle buffer = NewRecordBuffer(d, true);
  struct Step {
    int16_t field;
    int32_t size;
  };
  // Longer and shorter values of the variable fields, one far beyond the first room.
  for (const Step& s : {Step{3, 10}, Step{17, 40}, Step{2, 12}, Step{3, 5000}, Step{11, 3}, Step{3, 0},
                        Step{2, 30}, Step{2, 1}, Step{17, 0}, Step{3, 7}, Step{1, 0}}) {
    // For field 1 the step's size is the number stored. For field 2 a size of 30 overruns the 12
    // characters, so both writers have to cut it alike.
    LangValue v = s.field == 1 ? test_records::Long(s.size) : s.field == 2 ? test_records::Alpha(Characters(s.field, s.size))
                                                            : Handled(kLangText, Characters(s.field, s.size));
    ASSERT_TRUE(SetRecordImageField(d, &image, s.field, v));
    ASSERT_TRUE(SetBufferField(d, buffer, s.field, v));
    DisposeValue(v);
    const int32_t length = PackedRecordLength(d, buffer);
    std::vector<uint8_t> packed(static_cast<size_t>(length));
    ASSERT_TRUE(PackRecordBuffer(d, buffer, packed.data(), length));
    // The image's vector is room, larger than the record, and used tells how much of it counts.
    // Checking it first also keeps the range below inside the vector.
    ASSERT_EQ(image.used, length) << "after field " << s.field << " of " << s.size;
    EXPECT_EQ(std::vector<uint8_t>(image.bytes.begin(), image.bytes.begin() + length), packed)
        << "after field " << s.field << " of " << s.size;
  }
  LangValue wrong = test_records::Long(4);
  EXPECT_FALSE(SetRecordImageField(d, &image, 15, wrong)) << "a number is no picture";
  EXPECT_FALSE(SetRecordImageField(d, &image, int16_t(kLines.size() + 1), wrong));
  TbHandle made = NewRecordFromImage(d, image);
  ASSERT_NE(made, nullptr);
  // Field 15 was refused by the image and never set in the buffer, so equal flags also show that
  // the refused write left no mark.
  for (int16_t f = 0; f <= int16_t(kLines.size()); ++f) {
    EXPECT_EQ(BufferFieldChanged(made, f), BufferFieldChanged(buffer, f)) << "field " << f;
    EXPECT_EQ(BufferFieldMarked(made, f), BufferFieldMarked(buffer, f)) << "field " << f;
  }
  DisposeRecordBuffer(d, made);
  DisposeRecordBuffer(d, buffer);
}

TEST_F(RecordImageTest, AFullTableTakesNoNewRecordFromArrays) {
  TableRuntime* r = Runtime(1);
  ASSERT_NE(r, nullptr);
  // The count alone makes the table look full; no record has to be stored for it.
  r->liveCount = kMaxRecordSlots;
  SelectionSetCount(1, 0);
  // Cleared first, so that finding it set afterwards can be put down to the refused write.
  CurrentEngineProcess().interrupted = false;
  EXPECT_EQ(Write(1, {3}, true), kEngineTableFull);
  EXPECT_TRUE(CurrentEngineProcess().interrupted) << "the process's error flag";
  EXPECT_EQ(PendingEngineError(), kEngineTableFull);
  EXPECT_EQ(DirectoryEntry(1)->slots, 0);
  CurrentEngineProcess().interrupted = false;
  // The false count must not stay behind for the teardown.
  r->liveCount = -1;
}

}  // namespace
