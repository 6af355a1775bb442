// The relation marks of the loaded tables: each field a relation ends on, through a subtable path
// too, is marked once the old marks are cleared, and an automatic relation gives its target the
// automatic mark in place of the manual one; a subtable field's descriptor number is left alone.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "language/core/TableDescriptors.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Field numbers start at 1, so field 1's entry begins right after the head. The result refers into
// the handle's own block: use it at once, and do not keep it across a resize or disposal of the
// handle.
uint8_t& Byte(TbHandle d, int16_t field, int32_t offset) {
  return reinterpret_cast<uint8_t&>((*d)[kTableDescriptorHeadSize + kFieldEntrySize * (field - 1) + offset]);
}

// Writes a whole relation into one field's entry. The path length is a count of steps, not of
// bytes, and each step is a 16-bit word after the one before: a path of {1} stores the length 1
// and one word, 1.
void Relate(TbHandle d, int16_t field, int16_t table, int16_t target, std::initializer_list<int16_t> path,
            uint8_t attributes) {
  SetFieldWord(d, field, kFieldEntryRelatedTable, table);
  SetFieldWord(d, field, kFieldEntryRelatedField, target);
  SetFieldWord(d, field, kFieldEntryPathLength, int16_t(path.size()));
  int32_t at = kFieldEntryPath;
  for (int16_t step : path) {
    SetFieldWord(d, field, at, step);
    at += 2;
  }
  Byte(d, field, kFieldEntryAttributes) = attributes;
}

TEST(RelationMarks, EveryRelationMarksTheFieldItEndsOn) {
  ClearDescriptorArray();
  TbHandle sources = NewTableDescriptor(1, 4);
  TbHandle sourceLines = NewTableDescriptor(0, 1);
  TbHandle targets = NewTableDescriptor(2, 2);
  TbHandle deep = NewTableDescriptor(3, 1);
  TbHandle deepLines = NewTableDescriptor(0, 2);
  for (int16_t f = 1; f <= 3; ++f) SetFieldType(sources, f, kFieldLong);
  // Field 4 leads to a descriptor of its own, so the relation set in sourceLines is found by going
  // down from table 1.
  SetFieldType(sources, 4, kFieldSubtable);
  SetDescriptorSubtable(sources, 4, sourceLines);
  SetFieldWord(sources, 4, kFieldEntrySubtableNumber, 0x1234);
  SetFieldType(deep, 1, kFieldSubtable);
  SetDescriptorSubtable(deep, 1, deepLines);
  Relate(sources, 1, 2, 1, {}, 0);
  Relate(sources, 2, 2, 1, {}, kAttributeAutomaticRelation);
  Relate(sources, 3, 0, 0, {}, 0);
  // The target is resolved step by step: table 3 is deep, path step 1 goes through its field 1
  // into deepLines, and field 2 there receives the mark.
  Relate(sourceLines, 1, 3, 2, {1}, 0);
  // Field 1 starts with the manual mark so that the automatic relation has something to replace.
  // One relation to it is automatic and one is not, and the automatic one decides.
  Byte(targets, 1, kFieldEntrySecondAttributes) = kSecondAttributeManual;
  Byte(targets, 2, kFieldEntryAttributes) = kAttributeRelationTarget | 0x01;  // a mark no relation keeps
  // The two line descriptors are not entered in the array; they are reached through the subtable
  // fields that hold them.
  SetTableDescriptor(1, sources);
  SetTableDescriptor(2, targets);
  SetTableDescriptor(3, deep);

  RecomputeRelationMarks();

  EXPECT_EQ(Byte(targets, 1, kFieldEntryAttributes), kAttributeRelationTarget) << "two relations end here";
  EXPECT_EQ(Byte(targets, 1, kFieldEntrySecondAttributes), kSecondAttributeAutomatic) << "one of them automatic";
  EXPECT_EQ(Byte(targets, 2, kFieldEntryAttributes), 0x01) << "the old mark cleared, the other bits kept";
  EXPECT_EQ(Byte(deepLines, 2, kFieldEntryAttributes), kAttributeRelationTarget) << "through the subtable path";
  EXPECT_EQ(Byte(deepLines, 1, kFieldEntryAttributes), 0);
  EXPECT_EQ(Byte(sources, 3, kFieldEntryAttributes), 0) << "no related table, no mark";
  EXPECT_EQ(FieldWord(sources, 4, kFieldEntrySubtableNumber), 0x1234) << "a subtable field's number stays";

  // The array is emptied before the handles are disposed, so it is not left holding descriptors
  // that are gone.
  ClearDescriptorArray();
  for (TbHandle d : {sources, sourceLines, targets, deep, deepLines}) DisposeMemHandle(d);
}

// One relation is rewritten for each case and the marks are computed again. The target's attribute
// byte starts at 0 and must still be 0 after each bad relation.
TEST(RelationMarks, APathThatLeavesTheDescriptorsMarksNothing) {
  ClearDescriptorArray();
  TbHandle source = NewTableDescriptor(1, 1);
  TbHandle target = NewTableDescriptor(2, 1);
  SetFieldType(source, 1, kFieldLong);
  SetFieldType(target, 1, kFieldLong);
  SetTableDescriptor(1, source);
  SetTableDescriptor(2, target);
  struct Case {
    const char* what;
    int16_t table, field;
    std::initializer_list<int16_t> path;
  };
  // Tables 1 and 2 are the ones set, so 9 names no table. Table 2 has one field, so field 5 is
  // past its end, and that field is a long, so a path step has no subtable to enter.
  const Case kCases[] = {
      {"a table past the structure", 9, 1, {}},
      {"a field past the table", 2, 5, {}},
      {"a path through a field that is no subtable", 2, 1, {1}},
  };
  for (const Case& c : kCases) {
    Relate(source, 1, c.table, c.field, c.path, 0);
    RecomputeRelationMarks();
    EXPECT_EQ(Byte(target, 1, kFieldEntryAttributes), 0) << c.what;
  }
  ClearDescriptorArray();
  DisposeMemHandle(source);
  DisposeMemHandle(target);
}

}  // namespace
