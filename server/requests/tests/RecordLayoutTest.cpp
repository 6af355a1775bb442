// A table's record layout: read from its descriptor once however many records are saved, loaded and
// read through it, read again after a change of the descriptors (and only after one that can move a
// field), and a field added to the table found in the layout read after it, with records packed
// before it still reading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/connection/ConnectionState.h"
#include "app/connection/RecordForm.h"
#include "app/connection/RecordLayout.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

using test_records::Alpha;
using test_records::Long;

constexpr int16_t kTable = 1;
// The number ties the two descriptors together: sub is registered under it, and field 4 of the
// table carries it.
constexpr int16_t kSubtableId = 902;

// The tests compare two readings of this counter, so layouts computed earlier do not matter.
uint64_t Computed() { return CurrentConnectionState().recordLayouts.computed; }

class RecordLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sub = NewTableDescriptor(0, 1);
    SetFieldType(sub, 1, kFieldLong);
    SetSubtableDescriptor(kSubtableId, sub);
    table = NewTableDescriptor(kTable, 4);
    const uint8_t types[4] = {kFieldLong, kFieldAlpha, kFieldText, kFieldSubtable};
    for (int16_t f = 1; f <= 4; ++f) SetFieldType(table, f, types[f - 1]);
    SetFieldWord(table, 2, kFieldEntryAlphaLength, 12);
    // For a subtable field the flags word holds the number of the subtable, which is why changing
    // it counts as a change of layout further down.
    SetFieldWord(table, 4, kFieldEntryFlags, kSubtableId);
    SetTableDescriptor(kTable, table);
  }
  void TearDown() override {
    // The registered descriptors are forgotten before their handles are disposed of, so that no
    // registration is left pointing at freed memory.
    ForgetTableDescriptors();
    TbDisposeHandle(sub);
    TbDisposeHandle(table);
  }

  // What the client's save sends for a record of number n, with a subrecord.
  std::vector<uint8_t> Saved(int32_t n) {
    TbHandle b = NewRecordBuffer(table, true);
    EXPECT_TRUE(SetBufferField(table, b, 1, Long(n)));
    EXPECT_TRUE(SetBufferField(table, b, 2, Alpha("name " + std::to_string(n))));
    TbHandle s = AddSubrecord(table, b, 4);
    // The subrecord holds -n where the record holds n, so a value read from the wrong one of the
    // two is noticed.
    EXPECT_TRUE(s && SetBufferField(sub, s, 1, Long(-n)));
    const int32_t length = PackedRecordLength(table, b);
    std::vector<uint8_t> packed(static_cast<size_t>(length));
    EXPECT_TRUE(PackRecordBuffer(table, b, packed.data(), length));
    DisposeRecordBuffer(table, b);
    return packed;
  }

  TbHandle sub = nullptr;
  TbHandle table = nullptr;
};

TEST_F(RecordLayoutTest, EachTableIsLaidOutOnceForManySavesAndLoads) {
  // Read before the first layout is asked for, so that the table's own computation is counted.
  const uint64_t before = Computed();
  const RecordLayout* first = &RecordLayoutOf(table);
  for (int32_t n = 1; n <= 200; ++n) {
    const std::vector<uint8_t> packed = Saved(n);
    TbHandle back = UnpackRecordBuffer(table, packed.data(), int32_t(packed.size()));
    ASSERT_NE(back, nullptr) << "record " << n;
    LangValue v;
    ASSERT_TRUE(GetPackedField(table, packed.data(), int32_t(packed.size()), 1, &v));
    EXPECT_EQ(+v.longValue, n);
    // Reading the subrecord goes through the subtable's descriptor, which accounts for the second
    // of the two layouts counted below.
    TbHandle s = FirstSubrecordOf(table, back, 4);
    ASSERT_TRUE(s && GetBufferField(sub, s, 1, &v));
    EXPECT_EQ(+v.longValue, -n);
    DisposeRecordBuffer(table, back);
  }
  EXPECT_EQ(Computed() - before, 2u) << "the table's layout and its subtable's, each read once";
  EXPECT_EQ(&RecordLayoutOf(table), first) << "the same layout all along";
}

TEST_F(RecordLayoutTest, OnlyAChangeThatCanMoveAFieldLaysTheTablesOutAgain) {
  struct Case {
    const char* change;
    void (*apply)(TbHandle table);
    // Whether asking for the layout after the change must compute it once more.
    bool readAgain;
  };
  // The changes pile up, since the table is not rebuilt between cases: field 1 stays a real after
  // the first. The subtable number registered and the descriptor made for table 2 belong to no
  // field of this table, and still its layout is read again.
  const Case kCases[] = {
      {"a field's type", [](TbHandle t) { SetFieldType(t, 1, kFieldReal); }, true},
      {"an alphanumeric field's length", [](TbHandle t) { SetFieldWord(t, 2, kFieldEntryAlphaLength, 30); }, true},
      {"a subtable field's subtable", [](TbHandle t) { SetFieldWord(t, 4, kFieldEntryFlags, kSubtableId + 1); }, true},
      {"the table's descriptor set again", [](TbHandle t) { SetTableDescriptor(kTable, t); }, true},
      {"a subtable registered", [](TbHandle) { SetSubtableDescriptor(kSubtableId + 5, nullptr); }, true},
      {"a new descriptor made", [](TbHandle) { TbDisposeHandle(NewTableDescriptor(2, 1)); }, true},
      {"a change noted by code that wrote the bytes", [](TbHandle) { NoteDescriptorChange(); }, true},
      {"a field's index number", [](TbHandle t) { SetFieldWord(t, 1, kFieldEntryIndex, 7); }, false},
      {"the flags of a field that is not a subtable", [](TbHandle t) { SetFieldWord(t, 1, kFieldEntryFlags, 0x4000); },
       false},
      {"a field's type written as it was", [](TbHandle t) { SetFieldType(t, 3, kFieldText); }, false},
  };
  for (const Case& c : kCases) {
    // Brings the layout up to date first, so that the change made by the previous case is not
    // counted in this one.
    RecordLayoutOf(table);
    const uint64_t before = Computed();
    c.apply(table);
    RecordLayoutOf(table);
    EXPECT_EQ(Computed() - before, c.readAgain ? 1u : 0u) << c.change;
  }
}

// A field added to the table: by the descriptor read again in place (noted, or not noted and seen by
// its new field count), or by a new descriptor set for the table.
enum class Added { kInPlaceNoted, kInPlaceUnnoted, kNewDescriptor };

// Returns the descriptor to use from now on. In place it is the same handle; with kNewDescriptor
// it is another one, already registered for the table, and the old handle is left for the caller
// to dispose of.
TbHandle AddLongField(TbHandle table, Added how) {
  const int16_t count = int16_t(DescriptorFieldCount(table) + 1);
  TbHandle wider = table;
  if (how == Added::kNewDescriptor) {
    wider = NewTableDescriptor(kTable, count);
    // Copies the entries of the existing fields, one fewer than the new count, and leaves the head
    // that NewTableDescriptor made.
    std::memcpy(*wider + kTableDescriptorHeadSize, *table + kTableDescriptorHeadSize,
                size_t(kFieldEntrySize) * size_t(count - 1));
    SetFieldType(wider, count, kFieldLong);
    SetTableDescriptor(kTable, wider);
    return wider;
  }
  // Resizing may move the block, so the code below goes through *table each time instead of
  // keeping a pointer into it.
  TbSetHandleSize(table, kTableDescriptorHeadSize + kFieldEntrySize * count);
  std::memset(*table + kTableDescriptorHeadSize + kFieldEntrySize * (count - 1), 0, kFieldEntrySize);
  // The count and the type are written as bytes, not through SetFieldType, which would note the
  // change itself and leave the unnoted case untested.
  std::memcpy(*table + kDescriptorFieldCount, &count, 2);
  (*table)[kTableDescriptorHeadSize + kFieldEntrySize * (count - 1) + kFieldEntryType] = char(kFieldLong);
  // The structure as stored has the fixed part laid out already.
  const int16_t fixed = int16_t(RecordLayoutOf(table).FixedSize() + 4);
  // Both numbers are worked out before either is stored. A long takes 4 bytes, so with a fixed
  // part of 20 the new field would start at 20 and the fixed part would become 24.
  const int16_t offset = RecordLayoutOf(table).FixedSize();
  std::memcpy(*table + kTableDescriptorHeadSize + kFieldEntrySize * (count - 1) + kFieldEntryOffset, &offset, 2);
  std::memcpy(*table + kDescriptorFixedSize, &fixed, 2);
  if (how == Added::kInPlaceNoted) NoteDescriptorChange();
  return table;
}

TEST_F(RecordLayoutTest, AFieldAddedIsInTheLayoutReadAfterIt) {
  const struct {
    Added how;
    const char* name;
  } kCases[] = {{Added::kInPlaceNoted, "read again in place, noted"},
                {Added::kInPlaceUnnoted, "read again in place, not noted"},
                {Added::kNewDescriptor, "a new descriptor"}};
  for (const auto& c : kCases) {
    // The previous case widened the table, so each one starts again from fresh descriptors with
    // four fields.
    TearDown();
    SetUp();
    // Besides giving a record with four fields, this has the layout computed before the field is
    // added, so an outdated one is there to be noticed.
    const std::vector<uint8_t> before = Saved(5);
    // Kept as a number, because the layout itself is about to change.
    const int16_t fixedBefore = RecordLayoutOf(table).FixedSize();
    TbHandle wider = AddLongField(table, c.how);
    const RecordLayout& layout = RecordLayoutOf(wider);
    EXPECT_EQ(layout.FieldCount(), 5) << c.name;
    EXPECT_EQ(layout.Type(5), kFieldLong) << c.name;
    EXPECT_EQ(layout.Offset(5), fixedBefore) << c.name << ": after the fixed part it had";
    EXPECT_EQ(layout.FixedSize(), fixedBefore + 4) << c.name;

    LangValue v;
    // The record was packed with four fields, yet asking for the fifth succeeds and gives zero
    // instead of failing.
    ASSERT_TRUE(GetPackedField(wider, before.data(), int32_t(before.size()), 5, &v)) << c.name;
    EXPECT_EQ(+v.longValue, 0) << c.name << ": a record packed before the field reads it empty";
    ASSERT_TRUE(GetPackedField(wider, before.data(), int32_t(before.size()), 1, &v)) << c.name;
    EXPECT_EQ(+v.longValue, 5) << c.name;

    TbHandle b = NewRecordBuffer(wider, true);
    ASSERT_TRUE(SetBufferField(wider, b, 5, Long(77))) << c.name << ": a new buffer has the field";
    const int32_t length = PackedRecordLength(wider, b);
    std::vector<uint8_t> packed(static_cast<size_t>(length));
    ASSERT_TRUE(PackRecordBuffer(wider, b, packed.data(), length)) << c.name;
    int16_t packedCount = 0;
    // The packed record carries its field count in the two bytes at offset 2.
    std::memcpy(&packedCount, packed.data() + 2, 2);
    EXPECT_EQ(packedCount, 5) << c.name;
    ASSERT_TRUE(GetPackedField(wider, packed.data(), length, 5, &v)) << c.name;
    EXPECT_EQ(+v.longValue, 77) << c.name;
    DisposeRecordBuffer(wider, b);
    // After a new descriptor, the fixture takes it over for TearDown to dispose of, and the old
    // one is freed here. In the other cases both names are the same handle, and freeing it here
    // would make TearDown free it twice.
    if (wider != table) {
      std::swap(table, wider);
      TbDisposeHandle(wider);
    }
  }
}

}  // namespace
