// The opening's loading of one table definition: its form list and, recursively, its subtables'
// definitions; a definition or a subtable that cannot be read stops the opening with message 3 of
// list 91 and the failure mark; an older structure's field options upgraded as they load.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/core/StructureCache.h"
#include "language/core/StructureTables.h"
#include "language/core/TableDescriptors.h"
#include "language/core/tests/LanguageFixture.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResFormat.h"

namespace {

// The offset of a field's 16-bit options word, counted from the start of the field's entry.
constexpr int32_t kOptionsAt = 60;

// Copies the handle's contents out, so the bytes stay valid after the handle is disposed.
std::vector<uint8_t> Bytes(TbHandle h) {
  std::vector<uint8_t> b(size_t(TbGetHandleSize(h)));
  std::memcpy(b.data(), *h, b.size());
  return b;
}

class TableDefinitions : public LanguageFixture {
 protected:
  // The messages become lines of the standard error, for the tests to read.
  void SetUp() override {
    // The alert setting is saved before it is changed, so that TearDown can put back what was
    // there.
    LanguageFixture::SetUp();
    fAlerts = AlertsAllowed();
    SetAlertsAllowed(false);
  }
  void TearDown() override {
    SetAlertsAllowed(fAlerts);
    // Beginning an opening clears the failure mark and the upgrade mode, which would otherwise
    // pass from one test to the next.
    BeginStructureOpening(false);
    LanguageFixture::TearDown();
  }
  bool fAlerts = false;
  // A definition of the fields' types, its form list number, a subtable field's definition number.
  void Define(int16_t number, std::vector<uint8_t> types, int16_t forms, int16_t subtable = 0,
              std::vector<uint16_t> options = {}) {
    // The table number 7 is there to be seen going away: loading must clear that word to 0.
    TbHandle d = NewTableDescriptor(7, int16_t(types.size()));
    std::memcpy(*d + kDescriptorFieldListNumber, &forms, 2);
    for (size_t f = 0; f < types.size(); ++f) {
      SetFieldType(d, int16_t(f + 1), types[f]);
      // A subtable field stores its definition's number and takes no options, so an options value
      // at its position is skipped. The subtable fields of one definition share the one number
      // given.
      if (types[f] == kFieldSubtable) {
        SetFieldWord(d, int16_t(f + 1), kFieldEntrySubtableNumber, subtable);
        (*d)[kDescriptorHasSubtables] = 1;
      } else if (f < options.size()) {
        SetFieldWord(d, int16_t(f + 1), kOptionsAt, int16_t(options[f]));
      }
    }
    // The definition is stored as plain bytes, and the handle used to build it can then go.
    Replace(kTableDescriptorType, number, Bytes(d));
    TbDisposeHandle(d);
  }
};

// Definition 101 leads to 201 and that to 301, two levels down. A form list number of 0, as in
// 201, asks for no list and is no failure.
TEST_F(TableDefinitions, ADefinitionLoadsWithItsFormListAndItsSubtablesRecursively) {
  Define(101, {kFieldLong, kFieldSubtable}, 40, 201);
  Define(201, {kFieldAlpha, kFieldSubtable}, 0, 301);
  Define(301, {}, 41);  // a table without fields
  Replace(kFieldListType, 40, std::vector<uint8_t>(6, 0));
  Replace(kFieldListType, 41, std::vector<uint8_t>(6, 0));
  BeginStructureOpening(false);
  TbHandle table = nullptr;
  ASSERT_EQ(LoadTableDefinition(&table, 101), 0);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(DescriptorTableNumber(table), 0) << "the word at 6 cleared on loading";
  // The handles themselves are compared: the table must refer to the resource the structure file
  // hands out, not to a copy of it.
  EXPECT_EQ(DescriptorFieldList(table), GetPseudoResource(kFieldListType, 40, false));
  TbHandle sub = DescriptorSubtable(table, 2);
  ASSERT_EQ(sub, GetPseudoResource(kTableDescriptorType, 201, false));
  EXPECT_EQ(DescriptorFieldList(sub), nullptr) << "list number 0: no forms";
  TbHandle deeper = DescriptorSubtable(sub, 2);
  ASSERT_EQ(deeper, GetPseudoResource(kTableDescriptorType, 301, false));
  EXPECT_EQ(DescriptorFieldCount(deeper), 0);
  EXPECT_EQ(DescriptorFieldList(deeper), GetPseudoResource(kFieldListType, 41, false)) << "its empty list";
  EXPECT_FALSE(OpeningFailed());
}

// Each failure must leave the same traces: the error returned and kept as the last one, a null
// table, the failure mark and one message that contains the code in parentheses.
TEST_F(TableDefinitions, ADefinitionOrSubtableThatCannotBeReadStopsTheOpeningWithMessageThree) {
  struct Case {
    const char* what;
    int16_t number;
    int16_t error;
  };
  Define(110, {kFieldLong, kFieldSubtable}, 0, 999);  // its subtable is missing
  // This definition names itself as its subtable, so loading has to notice the cycle or it would
  // never end.
  Define(111, {kFieldSubtable}, 0, 111);                // its own subtable
  // A head of zeros with no entries is a whole definition of a table without fields, and it is
  // among those that must load.
  Replace(kTableDescriptorType, 112, std::vector<uint8_t>(kTableDescriptorHeadSize, 0));
  {
    // The head claims three fields, but the block has room for one entry. The count is checked
    // against the block's size and refused, so entries past the end are not read.
    std::vector<uint8_t> shorter(kTableDescriptorHeadSize + kFieldEntrySize, 0);
    const int16_t three = 3;
    std::memcpy(shorter.data(), &three, 2);
    Replace(kTableDescriptorType, 113, shorter);
  }
  Define(114, {kFieldLong}, 55);  // a form list the structure never got
  const Case cases[] = {
      {"no such definition", 120, -5},
      {"a missing subtable", 110, -5},
      {"a subtable that is the table itself", 111, -1},
      {"three fields in the room of one", 113, -1},
  };
  for (const Case& c : cases) {
    BeginStructureOpening(false);
    // The variable starts with a value that is not null, so the null found later shows that a
    // failed load clears it.
    TbHandle table = reinterpret_cast<TbHandle>(&table);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadTableDefinition(&table, c.number), c.error) << c.what;
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(table, nullptr) << c.what;
    EXPECT_TRUE(OpeningFailed()) << c.what;
    EXPECT_EQ(LastOpeningError(), c.error) << c.what;
    EXPECT_NE(shown.find("(" + std::to_string(c.error) + ")"), std::string::npos) << c.what << ": " << shown;
    // The first line break is also the last character, so exactly one line was written. For 110
    // the fault lies in the subtable, and the outer table must not report it again.
    EXPECT_EQ(shown.find('\n'), shown.size() - 1) << c.what << ": one message: " << shown;
  }
  // ReadTableDefinition returns null for the same missing definition and missing subtable, but
  // writes no message and leaves the opening's failure mark alone.
  BeginStructureOpening(false);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadTableDefinition(120), nullptr) << "a reload after the opening";
  EXPECT_EQ(ReadTableDefinition(110), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "quietly";
  EXPECT_FALSE(OpeningFailed()) << "the opening is not marked";
  // Neither a table without fields nor a form list missing from the structure, number 55 here, is
  // a reason to stop the opening.
  for (int16_t fine : {112, 114}) {
    BeginStructureOpening(false);
    TbHandle table = nullptr;
    EXPECT_EQ(LoadTableDefinition(&table, fine), 0) << fine;
    EXPECT_NE(table, nullptr) << fine;
    EXPECT_FALSE(OpeningFailed()) << fine;
  }
}

TEST_F(TableDefinitions, InUpgradeModeTheFieldOptionsAreUpgradedAndTheDefinitionMarkedForWriting) {
  // The first two fields have the same options, 0xA123, but different types. The long's become
  // 0x6000 and the picture's stay, so the type takes part in the upgrade.
  Define(130, {kFieldLong, kFieldPicture, kFieldAlpha, kFieldSubtable}, 0, 131, {0xA123, 0xA123, 0x0001});
  Define(131, {kFieldDate}, 0, 0, {0x8000});
  // Defining the tables leaves them marked as changed. Writing the file clears those marks, so a
  // mark found after a load was set by that load.
  ASSERT_TRUE(UpdatePseudoResFile(CurPseudoResFile())) << "written: no change pending";
  // The plain opening goes first, since the upgrade alters the loaded definitions themselves: in
  // the other order the plain pass would meet words already upgraded.
  for (bool upgrade : {false, true}) {
    BeginStructureOpening(upgrade);
    TbHandle table = nullptr;
    ASSERT_EQ(LoadTableDefinition(&table, 130), 0) << upgrade;
    const uint16_t expected[] = {uint16_t(upgrade ? 0x6000 : 0xA123), 0xA123, uint16_t(upgrade ? 0x4000 : 0x0001)};
    for (int16_t f = 1; f <= 3; ++f)
      EXPECT_EQ(uint16_t(FieldWord(table, f, kOptionsAt)), expected[f - 1]) << upgrade << ", field " << f;
    EXPECT_EQ(FieldWord(table, 4, kFieldEntrySubtableNumber), 131) << "a subtable field keeps its number";
    EXPECT_EQ(uint16_t(FieldWord(DescriptorSubtable(table, 4), 1, kOptionsAt)), upgrade ? 0x4000 : 0x8000)
        << upgrade << ": the subtable's fields too";
    // The changed mark must be set in the upgrade pass and absent in the plain one, or an ordinary
    // opening would cause the structure to be written.
    EXPECT_EQ((GetPseudoResourceAttributes(kTableDescriptorType, 130) & kPseudoResChanged) != 0, upgrade)
        << upgrade << ": written back by the structure's update";
  }
}

// A field's entry is read from what the handle holds now: a changed type is read at once, and a head
// that claims more fields than the handle holds, or a handle cut short, reads as no field.
TEST_F(TableDefinitions, AFieldsEntryIsReadWithinWhatTheDescriptorHolds) {
  TbHandle d = NewTableDescriptor(1, 3);
  ASSERT_NE(d, nullptr);
  for (int16_t f = 1; f <= 3; ++f) SetFieldType(d, f, f == 2 ? kFieldReal : kFieldLong);
  // The count moves when a type is changed, which lets code that remembers descriptor contents
  // notice that they are out of date. The test asks for a different number, not for a step of one.
  const uint32_t before = DescriptorChangeCount();
  SetFieldType(d, 2, kFieldAlpha);
  EXPECT_NE(DescriptorChangeCount(), before);
  struct Case {
    int16_t field;
    uint8_t type;
  } cases[] = {{0, 255}, {1, kFieldLong}, {2, kFieldAlpha}, {3, kFieldLong}, {4, 255}, {-1, 255}};
  // Type 255 stands for no field. Numbers run from 1 to 3 here, so 0, 4 and -1 all give it.
  for (const Case& c : cases) EXPECT_EQ(FieldType(d, c.field), c.type) << "field " << c.field;
  // The head now claims 5 fields in a block made for 3. The count is held to the 3 entries that
  // fit, field 4 reads as no field and a word of field 5 reads as 0.
  const int16_t claimed = 5;
  std::memcpy(*d + kDescriptorFieldCount, &claimed, 2);
  EXPECT_EQ(DescriptorFieldCount(d), 3);
  EXPECT_EQ(FieldType(d, 3), kFieldLong);
  EXPECT_EQ(FieldType(d, 4), 255);
  EXPECT_EQ(FieldWord(d, 5, kFieldEntryIndex), 0);
  // The cut falls just before field 2's type byte. Field 1's entry is still whole and readable,
  // while field 2 has begun but counts as no field.
  TbSetHandleSize(d, kTableDescriptorHeadSize + kFieldEntrySize + kFieldEntryType);  // field 2 loses its type byte
  EXPECT_EQ(FieldType(d, 1), kFieldLong);
  EXPECT_EQ(FieldType(d, 2), 255);
  // One byte short of the head, so not even the field count can be trusted: the count is 0 and
  // field 1 is gone too.
  TbSetHandleSize(d, kTableDescriptorHeadSize - 1);
  EXPECT_EQ(FieldType(d, 1), 255);
  EXPECT_EQ(DescriptorFieldCount(d), 0);
  TbDisposeHandle(d);
}

}  // namespace
