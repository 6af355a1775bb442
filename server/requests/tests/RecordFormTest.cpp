// The record form: buffers of every field kind packed and unpacked, fields read straight from the
// packed bytes, records packed before fields were added, packed bytes that do not hold what they
// claim refused, the other byte order turned around; and the data engine storing, finding and
// sorting records through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/connection/RecordForm.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/Queries.h"
#include "server/engine/Selections.h"
#include "server/engine/Sorting.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

using test_records::Long;
using test_records::Long8;
using test_records::Real;

LangValue Text(const std::string& s, uint8_t type = kLangText) {
  if (type == kLangFixedString) return test_records::Alpha(s);
  LangValue v;
  v.tag = type;
  TbHandle h = NewMemHandle(int32_t(s.size()));
  std::memcpy(*h, s.data(), s.size());
  if (type == kLangText) v.text = LangTextPayload{int16_t(s.size() > 32767 ? 32767 : s.size()), h};
  else v.sized = LangSizedPayload{int32_t(s.size()), h};
  return v;
}

std::string TextOf(const LangValue& v) {
  if (v.tag == kLangFixedString) return std::string(reinterpret_cast<const char*>(v.fixed.string + 1), v.fixed.string[0]);
  TbHandle h = v.tag == kLangText ? v.text.handle : v.tag == kLangPicture || v.tag == kLangBlob ? v.sized.handle : nullptr;
  return h ? std::string(*h, size_t(TbGetHandleSize(h))) : std::string();
}

// The value as its tag shows it: the characters of texts, the number of the others.
std::string Shown(const LangValue& v) {
  switch (v.tag) {
    case kLangFixedString: case kLangText: case kLangPicture: case kLangBlob: return TextOf(v);
    case kLangReal: return std::to_string(v.real);
    case kLangDate: return std::to_string(v.date.day) + "/" + std::to_string(v.date.month) + "/" + std::to_string(v.date.year);
    case kLangBoolean: return v.boolean ? "true" : "false";
    case kLangInteger: return std::to_string(v.integer);
    case kLangLong: case kLangTime: return std::to_string(v.longValue);
    case kLangLong8: return std::to_string(v.long8);
    default: return "undefined";
  }
}

LangValue Boolean(bool b) {
  LangValue v;
  v.tag = kLangBoolean;
  v.boolean = b ? 1 : 0;
  return v;
}

class RecordFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sub = NewTableDescriptor(0, 2);
    SetFieldType(sub, 1, kFieldLong);
    SetFieldType(sub, 2, kFieldAlpha);
    SetFieldWord(sub, 2, kFieldEntryAlphaLength, 10);
    SetSubtableDescriptor(901, sub);
    table = NewTableDescriptor(1, 9);
    const uint8_t types[9] = {kFieldAlpha, kFieldReal, kFieldText, kFieldDate, kFieldBoolean,
                              kFieldLong8, kFieldSubtable, kFieldBlob, kFieldTime};
    for (int16_t f = 1; f <= 9; ++f) SetFieldType(table, f, types[f - 1]);
    SetFieldWord(table, 1, kFieldEntryAlphaLength, 8);
    SetFieldWord(table, 7, kFieldEntryFlags, 901);
    ComputeRecordLayout(table);
  }
  void TearDown() override {
    SetSubtableDescriptor(901, nullptr);
    TbDisposeHandle(sub);
    TbDisposeHandle(table);
  }
  TbHandle Filled() {
    TbHandle b = NewRecordBuffer(table, true);
    EXPECT_TRUE(SetBufferField(table, b, 1, Text("a longer name", kLangFixedString))) << "cut to 8";
    EXPECT_TRUE(SetBufferField(table, b, 2, Real(-2.75)));
    LangValue text = Text(std::string(70000, 'x'));
    EXPECT_TRUE(SetBufferField(table, b, 3, text));
    DisposeValue(text);
    EXPECT_TRUE(SetBufferField(table, b, 4, test_records::Date(29, 2, 2024)));
    EXPECT_TRUE(SetBufferField(table, b, 5, Boolean(true)));
    EXPECT_TRUE(SetBufferField(table, b, 6, Long8(-(int64_t(1) << 50))));
    for (int32_t i = 0; i < 3; ++i) {
      TbHandle s = AddSubrecord(table, b, 7);
      EXPECT_TRUE(SetBufferField(sub, s, 1, Long(10 + i)));
      EXPECT_TRUE(SetBufferField(sub, s, 2, Text("sub " + std::to_string(i), kLangFixedString)));
    }
    LangValue blob = Text("\x01\x02\x03", kLangBlob);
    EXPECT_TRUE(SetBufferField(table, b, 8, blob));
    DisposeValue(blob);
    LangValue time = Long(3600);
    time.tag = kLangTime;
    EXPECT_TRUE(SetBufferField(table, b, 9, time));
    return b;
  }
  void DropSubrecords(TbHandle b) {
    for (TbHandle s = FirstSubrecordOf(table, b, 7); s;) {
      TbHandle next = NextSubrecordOf(s);
      DisposeRecordBuffer(sub, s);
      s = next;
    }
    EXPECT_TRUE(SetFirstSubrecordOf(table, b, 7, nullptr));
  }
  std::vector<uint8_t> Packed(TbHandle b) {
    std::vector<uint8_t> bytes(size_t(PackedRecordLength(table, b)));
    EXPECT_TRUE(PackRecordBuffer(table, b, bytes.data(), int32_t(bytes.size())));
    return bytes;
  }
  void ExpectFilled(TbHandle b) {
    LangValue v;
    ASSERT_TRUE(GetBufferField(table, b, 1, &v));
    EXPECT_EQ(TextOf(v), "a longer");
    ASSERT_TRUE(GetBufferField(table, b, 2, &v));
    EXPECT_EQ(+v.real, -2.75);
    ASSERT_TRUE(GetBufferField(table, b, 3, &v));
    EXPECT_EQ(TbGetHandleSize(v.text.handle), 70000) << "a text longer than 32767 characters keeps them all";
    DisposeValue(v);
    ASSERT_TRUE(GetBufferField(table, b, 4, &v));
    EXPECT_EQ(+v.date.year, 2024);
    ASSERT_TRUE(GetBufferField(table, b, 6, &v));
    EXPECT_EQ(+v.long8, -(int64_t(1) << 50));
    int32_t n = 0;
    for (TbHandle s = FirstSubrecordOf(table, b, 7); s; s = NextSubrecordOf(s), ++n) {
      ASSERT_TRUE(GetBufferField(sub, s, 1, &v));
      EXPECT_EQ(+v.longValue, 10 + n);
    }
    EXPECT_EQ(n, 3);
    ASSERT_TRUE(GetBufferField(table, b, 8, &v));
    EXPECT_EQ(TextOf(v), "\x01\x02\x03");
    DisposeValue(v);
  }
  TbHandle table = nullptr, sub = nullptr;
};

TEST_F(RecordFormTest, ABufferOfEveryKindComesBackFromItsPackedForm) {
  TbHandle b = Filled();
  const std::vector<uint8_t> bytes = Packed(b);
  TbHandle back = UnpackRecordBuffer(table, bytes.data(), int32_t(bytes.size()));
  ASSERT_NE(back, nullptr);
  ExpectFilled(back);
  EXPECT_FALSE(BufferFieldChanged(back, 2)) << "an unpacked record has no changes";
  EXPECT_EQ(Packed(back), bytes);
  TbHandle copy = DuplicateRecordBuffer(table, b);
  ExpectFilled(copy);
  for (TbHandle h : {b, back, copy}) DisposeRecordBuffer(table, h);
}

// A buffer emptied for the next new record is a fresh one's twin: nothing of its values or marks
// stays, it fills again as a fresh one does (a shorter text after a longer one); one that holds
// subrecords, or one of another form, is left as it was.
TEST_F(RecordFormTest, AnEmptiedBufferIsANewRecordAgainAndFillsAsAFreshOne) {
  TbHandle b = Filled();
  TbHandle fresh = NewRecordBuffer(table, true);
  const std::vector<uint8_t> before = Packed(b);
  EXPECT_FALSE(EmptyRecordBuffer(sub, b)) << "not a buffer of the subtable's form";
  EXPECT_FALSE(EmptyRecordBuffer(table, b)) << "its subrecords";
  EXPECT_EQ(Packed(b), before);
  DropSubrecords(b);
  ASSERT_TRUE(EmptyRecordBuffer(table, b));
  EXPECT_EQ(Packed(b), Packed(fresh));
  EXPECT_EQ(FirstSubrecordOf(table, b, 7), nullptr);
  for (int16_t f = 0; f <= 9; ++f) {
    EXPECT_EQ(BufferFieldMarked(b, f), BufferFieldMarked(fresh, f)) << f;
    EXPECT_EQ(BufferFieldChanged(b, f), BufferFieldChanged(fresh, f)) << f;
  }
  ClearFieldMarks(b);
  ClearFieldMarks(fresh);
  EXPECT_TRUE(BufferFieldMarked(b, 0)) << "still a new record";
  for (TbHandle h : {b, fresh}) {
    EXPECT_TRUE(SetBufferField(table, h, 1, Text("abc", kLangFixedString)));
    LangValue text = Text("short");
    EXPECT_TRUE(SetBufferField(table, h, 3, text));
    DisposeValue(text);
  }
  EXPECT_EQ(Packed(b), Packed(fresh));
  LangValue v;
  ASSERT_TRUE(GetBufferField(table, b, 1, &v));
  EXPECT_EQ(TextOf(v), "abc");
  ASSERT_TRUE(EmptyRecordBuffer(table, b));
  TbHandle again = Filled();
  DisposeRecordBuffer(table, b);
  b = NewRecordBuffer(table, true);
  DropSubrecords(again);
  ASSERT_TRUE(EmptyRecordBuffer(table, again));
  EXPECT_EQ(Packed(again), Packed(b)) << "emptied twice in a row";
  for (TbHandle h : {b, fresh, again}) DisposeRecordBuffer(table, h);
}

// A subrecord's two links are its own: the subselection's link leaves the field's chain as it was,
// a chain set from a new head marks the field changed, and a copy of the record links nothing of
// the original.
TEST_F(RecordFormTest, SubrecordLinksAndChainHeads) {
  TbHandle b = Filled();
  std::vector<TbHandle> chain;
  for (TbHandle s = FirstSubrecordOf(table, b, 7); s; s = NextSubrecordOf(s)) chain.push_back(s);
  ASSERT_EQ(chain.size(), 3u);
  for (TbHandle s : chain) EXPECT_EQ(SubrecordLinkOf(s, 0), NextSubrecordOf(s));
  SetSubrecordLinkOf(chain[2], 1, chain[0]);
  SetSubrecordLinkOf(chain[0], 1, nullptr);
  EXPECT_EQ(SubrecordLinkOf(chain[2], 1), chain[0]);
  EXPECT_EQ(SubrecordLinkOf(chain[2], 0), nullptr) << "the field's chain still ends with the last";
  EXPECT_EQ(SubrecordLinkOf(chain[0], 0), chain[1]);
  EXPECT_EQ(SubrecordLinkOf(chain[0], 2), nullptr) << "a subrecord has two links";
  TbHandle copy = DuplicateRecordBuffer(table, b);
  ASSERT_NE(copy, nullptr);
  for (TbHandle s = FirstSubrecordOf(table, copy, 7); s; s = NextSubrecordOf(s)) {
    EXPECT_EQ(SubrecordLinkOf(s, 1), nullptr);
    EXPECT_EQ(std::count(chain.begin(), chain.end(), s), 0) << "the copy holds subrecords of its own";
  }
  DisposeRecordBuffer(table, copy);
  TbHandle added = NewSubrecordBuffer(sub);
  ASSERT_NE(added, nullptr);
  SetSubrecordLinkOf(added, 0, chain[0]);
  ClearFieldMarks(b);
  ASSERT_TRUE(SetFirstSubrecordOf(table, b, 7, added));
  EXPECT_TRUE(BufferFieldChanged(b, 7));
  EXPECT_EQ(FirstSubrecordOf(table, b, 7), added);
  EXPECT_FALSE(SetFirstSubrecordOf(table, b, 6, added)) << "field 6 is no subtable field";
  int32_t n = 0;
  for (TbHandle s = FirstSubrecordOf(table, b, 7); s; s = NextSubrecordOf(s)) ++n;
  EXPECT_EQ(n, 4);
  DisposeRecordBuffer(table, b);
}

// Clearing the marks the modified test reads leaves the ones a save follows; a new record keeps
// reading modified as a whole.
TEST_F(RecordFormTest, ClearedMarksLeaveTheChangesTheSaveFollows) {
  for (bool isNew : {false, true}) {
    TbHandle b = NewRecordBuffer(table, isNew);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(BufferFieldMarked(b, 2), isNew);
    ASSERT_TRUE(SetBufferField(table, b, 2, Real(1.5)));
    ClearFieldMarks(b);
    EXPECT_EQ(BufferFieldMarked(b, 2), isNew) << "new " << isNew;
    EXPECT_TRUE(BufferFieldChanged(b, 2)) << "new " << isNew;
    EXPECT_EQ(BufferFieldChanged(b, 5), isNew) << "new " << isNew;
    ASSERT_TRUE(SetBufferField(table, b, 5, Boolean(true)));
    EXPECT_TRUE(BufferFieldMarked(b, 5)) << "new " << isNew;
    DisposeRecordBuffer(table, b);
  }
}

TEST_F(RecordFormTest, FieldsReadFromThePackedBytesAreTheBuffersFields) {
  TbHandle b = Filled();
  const std::vector<uint8_t> bytes = Packed(b);
  for (int16_t f : {1, 2, 3, 4, 5, 6, 8, 9}) {
    LangValue packed, buffer;
    ASSERT_TRUE(GetPackedField(table, bytes.data(), int32_t(bytes.size()), f, &packed)) << f;
    ASSERT_TRUE(GetBufferField(table, b, f, &buffer)) << f;
    EXPECT_EQ(packed.tag, buffer.tag) << f;
    EXPECT_EQ(Shown(packed), Shown(buffer)) << f;
    DisposeValue(packed);
    DisposeValue(buffer);
  }
  DisposeRecordBuffer(table, b);
}

TEST_F(RecordFormTest, ARecordPackedBeforeAFieldWasAddedReadsItEmpty) {
  TbHandle b = Filled();
  const std::vector<uint8_t> bytes = Packed(b);
  DisposeRecordBuffer(table, b);
  TbHandle wider = NewTableDescriptor(1, 10);
  std::memcpy(*wider + kTableDescriptorHeadSize, *table + kTableDescriptorHeadSize, 9 * kFieldEntrySize);
  SetFieldType(wider, 10, kFieldLong);
  ComputeRecordLayout(wider);
  std::swap(table, wider);
  TbHandle back = UnpackRecordBuffer(table, bytes.data(), int32_t(bytes.size()));
  ASSERT_NE(back, nullptr);
  ExpectFilled(back);
  LangValue v;
  ASSERT_TRUE(GetBufferField(table, back, 10, &v));
  EXPECT_EQ(v.tag, kLangLong);
  EXPECT_EQ(+v.longValue, 0) << "an empty number";
  LangValue packed;
  ASSERT_TRUE(GetPackedField(table, bytes.data(), int32_t(bytes.size()), 10, &packed));
  EXPECT_EQ(packed.tag, kLangLong) << "read from the packed bytes as from the unpacked record";
  EXPECT_EQ(+packed.longValue, 0);
  DisposeRecordBuffer(table, back);
  TbDisposeHandle(wider);
}

TEST_F(RecordFormTest, PackedBytesThatDoNotHoldWhatTheyClaimAreRefused) {
  TbHandle b = Filled();
  std::vector<uint8_t> bytes = Packed(b);
  DisposeRecordBuffer(table, b);
  for (size_t cut : {size_t(0), size_t(3), bytes.size() / 2, bytes.size() - 1}) {
    EXPECT_EQ(UnpackRecordBuffer(table, bytes.data(), int32_t(cut)), nullptr) << "cut at " << cut;
  }
  bytes[0] = 7;
  EXPECT_EQ(UnpackRecordBuffer(table, bytes.data(), int32_t(bytes.size())), nullptr) << "an unknown version";
}

TEST_F(RecordFormTest, TheOtherByteOrderIsTurnedAround) {
  TbHandle b = Filled();
  const std::vector<uint8_t> bytes = Packed(b);
  std::vector<uint8_t> swapped = bytes;
  ASSERT_TRUE(SwapPackedRecord(table, swapped.data(), int32_t(swapped.size())));
  EXPECT_NE(swapped, bytes);
  std::vector<uint8_t> back = swapped;
  ASSERT_TRUE(SwapPackedRecord(table, back.data(), int32_t(back.size())));
  EXPECT_EQ(back, bytes);
  DisposeRecordBuffer(table, b);
}

// The engine over the record form: saved records found by index and sorted.
class RecordFormEngineTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TbHandle d = GetTableDescriptor(1);
    SetFieldType(d, 1, kFieldLong);
    SetFieldType(d, 2, kFieldAlpha);
    SetFieldWord(d, 2, kFieldEntryAlphaLength, 12);
    SetFieldType(d, 3, kFieldText);
    ComputeRecordLayout(d);
    SetTableFieldList(1, d);
    MakeIndex(1, 1);
    MakeIndex(1, 2);
  }
  int32_t Save(int32_t number, const std::string& name) {
    EngineLoadCurrentRecord(kNewRecord, 1, false, false);
    TbHandle d = GetTableDescriptor(1);
    TbHandle b = TableState(1)->recordData;
    SetBufferField(d, b, 1, Long(number));
    SetBufferField(d, b, 2, Text(name, kLangFixedString));
    LangValue text = Text("a text of " + name);
    SetBufferField(d, b, 3, text);
    DisposeValue(text);
    TableState(1)->changed = 1;
    return SaveCurrentRecord(1, false) == 0 ? TableState(1)->currentRecord : -1;
  }
  static CriterionLine NameIs(const std::string& name) {
    CriterionLine line;
    line.field = 2;
    line.table = 1;
    line.op = kQueryEqual;
    line.kind = kFieldAlpha;
    line.value = Text(name, kLangFixedString);
    return line;
  }
};

TEST_F(RecordFormEngineTest, RecordsAreFoundByTheirKeysAndSortedByThem) {
  const char* names[] = {"delta", "alpha", "charlie", "bravo", "Alpha"};
  for (int32_t i = 0; i < 5; ++i) ASSERT_GE(Save(100 - i, names[i]), 0);
  const CriterionLine line = NameIs("ALPHA");
  EXPECT_EQ(RunQuery(1, {line}, false), 2);
  SelectAllRecords(1);
  SetSortCriteria(1, {SortCriterion{1, 1, 1, 0, nullptr}});
  ASSERT_TRUE(EngineSortSelection(1, false, false));
  std::vector<int32_t> order;
  for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) order.push_back(SelectionGetRecord(p, 1));
  EXPECT_EQ(order, (std::vector<int32_t>{4, 3, 2, 1, 0}));
  Reopen();
  EXPECT_EQ(RunQuery(1, {line}, false), 2);
  EngineLoadCurrentRecord(3, 1, false, false);
  LangValue text;
  ASSERT_TRUE(GetBufferField(GetTableDescriptor(1), TableState(1)->recordData, 3, &text));
  EXPECT_EQ(TextOf(text), "a text of bravo");
  DisposeValue(text);
  ExpectAgrees();
}

// Each new record is made in the buffer of the one before: what the one before held and the new
// one was not given reads empty, in the record and in its index keys, also once the file is
// opened again.
TEST_F(RecordFormEngineTest, ARecordMadeAfterAnotherHoldsOnlyWhatItWasGiven) {
  ASSERT_EQ(Save(7, "a long name"), 0);
  EngineLoadCurrentRecord(kNewRecord, 1, false, false);
  TbHandle d = GetTableDescriptor(1);
  ASSERT_TRUE(SetBufferField(d, TableState(1)->recordData, 1, Long(8)));
  TableState(1)->changed = 1;
  ASSERT_EQ(SaveCurrentRecord(1, false), 0);
  ASSERT_EQ(Save(9, "abc"), 2);
  for (bool reopened : {false, true}) {
    if (reopened) Reopen();
    const std::pair<int32_t, std::string> expected[] = {{7, "a long name"}, {8, ""}, {9, "abc"}};
    for (int32_t r = 0; r < 3; ++r) {
      EngineLoadCurrentRecord(r, 1, false, false);
      TbHandle b = TableState(1)->recordData;
      LangValue v;
      ASSERT_TRUE(GetBufferField(d, b, 1, &v));
      EXPECT_EQ(+v.longValue, expected[r].first);
      ASSERT_TRUE(GetBufferField(d, b, 2, &v));
      EXPECT_EQ(TextOf(v), expected[r].second) << r;
      ASSERT_TRUE(GetBufferField(d, b, 3, &v));
      EXPECT_EQ(TextOf(v), expected[r].second.empty() ? "" : "a text of " + expected[r].second) << r;
      DisposeValue(v);
    }
    EXPECT_EQ(RunQuery(1, {NameIs("")}, false), 1) << "one record has no name";
    ExpectAgrees();
  }
}

}  // namespace
