// The field pop-up menus through the entry, chosen with keys as a user would: the fields of one
// table, or one submenu per table, in structure order, with what a design dialog cannot take shown
// disabled.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "language/callback/CallBackServices.h"
#include "language/callback/EngineCallBack.h"
#include "language/callback/SelectorTable.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/StructureCounts.h"

namespace {

// Queues key presses before dispatching a pop-up selector, so that the menu the call opens finds
// its choice already waiting. The fixture registers three table descriptors and a string list; a
// case then fills an EngineBlock, dispatches it and compares the error, table, field and name
// written back into the same block. The event queue is shared by the cases, so it is flushed in
// the set-up, after a case and in the tear-down: a key left over would steer the next menu.
enum : char { kEscape = 0x1B, kRight = 0x1D, kDown = 0x1F, kReturn = 0x0D };

// Fields count from 1 and entries follow the descriptor's head, so field 3 starts two entries
// after it. An entry begins with its name, a length byte and then the characters; the name must
// fit the entry, as nothing here checks it.
void SetName(TbHandle d, int16_t field, const std::string& name) {
  char* entry = *d + kTableDescriptorHeadSize + (field - 1) * kFieldEntrySize;
  entry[0] = char(name.size());
  std::memcpy(entry + 1, name.data(), name.size());
}

void Field(TbHandle d, int16_t field, const std::string& name, uint8_t type, bool invisible = false) {
  SetFieldType(d, field, type);
  SetName(d, field, name);
  if (invisible) SetFieldWord(d, field, kFieldEntryFlags, int16_t(kFieldFlagInvisible));
}

// The keys are taken in the order posted, so a down and a return choose the first item and a
// second down moves to the next one shown.
void Keys(const std::string& keys) {
  for (char c : keys) TbPostEvent(kTbKeyDown, uint8_t(c));
}

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Table 1: Name (alpha), Secret (invisible), Photo (picture); table 2: only an invisible field;
// table 3: Notes (BLOB), Lines (subtable), Amount (real). Items 2 and 3 of the system strings are
// the marks of a table name.
class FieldMenus : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    TbHandle t1 = NewTableDescriptor(1, 3);
    Field(t1, 1, "Name", kFieldAlpha);
    Field(t1, 2, "Secret", kFieldLong, true);
    Field(t1, 3, "Photo", kFieldPicture);
    TbHandle t2 = NewTableDescriptor(2, 1);
    Field(t2, 1, "Hidden", kFieldLong, true);
    TbHandle t3 = NewTableDescriptor(3, 3);
    Field(t3, 1, "Notes", kFieldBlob);
    Field(t3, 2, "Lines", kFieldSubtable);
    Field(t3, 3, "Amount", kFieldReal);
    SetTableDescriptor(1, t1);
    SetTableDescriptor(2, t2);
    SetTableDescriptor(3, t3);
    SetStructureCounts({3, 0, 0});
    fFile = CreateOpenResFile(fFolder / "strings.rsrc");
    // The empty first item only moves the two marks to places 2 and 3.
    TbAddResource(MakeStringList({"", "[", "]"}), kTbTypeStringList, 104, nullptr);
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    TbCloseResFile(fFile);
    // The handles are found through the table descriptors, so they are disposed before the
    // descriptors are forgotten.
    for (int16_t t = 1; t <= 3; ++t) TbDisposeHandle(GetTableDescriptor(t));
    ForgetTableDescriptors();
    SetStructureCounts({});
    TbFlushEvents(kTbEveryEvent, 0);
    // An empty set of services replaces the one a test may have installed, whose environment
    // process would make invisible fields show in later tests.
    InstallHook<CallBackServices>(CallBackServices{});
    LanguageProcessFixture::TearDown();
  }
  TempFolder fFolder;
  int16_t fFile = -1;
};

TEST_F(FieldMenus, OneTablesMenuGivesTheChosenVisibleField) {
  const struct {
    int16_t table;
    std::string keys;
    int16_t error, field;
    const char* name;
  } cases[] = {
      {1, {kDown, kReturn}, 0, 1, "Name"},
      {1, {kDown, kDown, kReturn}, 0, 3, "Photo"},  // the invisible field is left out
      {3, {kDown, kDown, kReturn}, 0, 2, "Lines"},  // nothing disabled in this menu
      {1, {kEscape}, 0, 0, ""},
      {2, "", 0, 0, ""},                            // no visible field: no menu
      {9, "", kEngineBadTable, 0, ""},
  };
  for (const auto& c : cases) {
    Keys(c.keys);
    EngineBlock block;
    block.table = c.table;
    // A marker that no menu gives: the 0 expected after an escape must have been written by the
    // call. The stale length of 3 in the second text does the same for an empty name.
    block.field = -7;
    block.first = 40;
    block.second = 60;
    block.secondText[0] = 3;
    DispatchEngineCallBack(kSelPopupFieldMenu, &block);
    EXPECT_EQ(block.error, c.error) << c.table << " " << c.name;
    // With an unknown table only the error and the empty name are fixed; what the field place
    // holds is not compared.
    if (c.error == 0) {
      EXPECT_EQ(block.field, c.field) << c.table << " " << c.name;
    }
    EXPECT_EQ(Text(block.secondText), c.name);
    TbFlushEvents(kTbEveryEvent, 0);
  }
}

// The tables have no names here, so the combined name shows the two marks with nothing between
// them. Where the return falls on a disabled item nothing is chosen, and the two escapes that
// follow close the submenu and then the menu.
TEST_F(FieldMenus, TheTablesMenuGivesTableFieldAndCombinedName) {
  const struct {
    intptr_t flag;
    std::string keys;
    int16_t table, field;
    const char* name;
  } cases[] = {
      {0, {kDown, kRight, kReturn}, 1, 1, "[]Name"},
      {0, {kDown, kRight, kDown, kReturn}, 1, 3, "[]Photo"},
      {17272, {kDown, kRight, kDown, kReturn, kEscape, kEscape}, 0, 0, ""},  // pictures disabled
      {0, {kDown, kDown, kRight, kReturn, kEscape, kEscape}, 0, 0, ""},      // the second table shown is 3: its BLOB is disabled
      {0, {kDown, kDown, kRight, kDown, kDown, kReturn}, 3, 3, "[]Amount"},   // past the disabled subtable field
      {0, {kEscape}, 0, 0, ""},
  };
  for (const auto& c : cases) {
    Keys(c.keys);
    EngineBlock block;
    block.table = block.field = -7;
    // The field place carries the flag in and the chosen field out, so it loses the marker just
    // given and only the table keeps -7.
    block.field = int16_t(c.flag);
    DispatchEngineCallBack(kSelPopupTableFieldMenu, &block);
    EXPECT_EQ(block.error, 0) << c.name;
    EXPECT_EQ(block.table, c.table) << c.flag << " " << c.name;
    EXPECT_EQ(block.field, c.field) << c.flag << " " << c.name;
    EXPECT_EQ(Text(block.secondText), c.name);
    TbFlushEvents(kTbEveryEvent, 0);
  }
}

// The environment process sees every field and table.
TEST_F(FieldMenus, TheEnvironmentProcessSeesInvisibleFields) {
  CallBackServices services{};
  // The number is asked for when the service is called, so the process started below counts as the
  // environment process.
  services.environmentProcess = [] { return CurrentProcessNumber(); };
  InstallHook<CallBackServices>(services);
  RunInProcess([](LanguageTask*) {
    // The same keys gave Photo, field 3, to an ordinary process; here Secret is shown and takes
    // the second place.
    Keys({kDown, kDown, kReturn});
    EngineBlock block;
    block.table = 1;
    DispatchEngineCallBack(kSelPopupFieldMenu, &block);
    EXPECT_EQ(block.field, 2);
    EXPECT_EQ(Text(block.secondText), "Secret");
    // Two downs reached table 3 in the earlier test, as table 2 was left out; here table 2 is
    // shown with its invisible field.
    Keys({kDown, kDown, kRight, kReturn});
    EngineBlock tables;
    DispatchEngineCallBack(kSelPopupTableFieldMenu, &tables);
    EXPECT_EQ(tables.table, 2) << "a table with only invisible fields";
    EXPECT_EQ(Text(tables.secondText), "[]Hidden");
  });
}

// The selector table is asked directly, without a dispatch; the second argument tells whether the
// program is the server. The last check shows that the field menu's service is there for the other
// kind of program.
TEST(FieldMenusInTheServer, AnswerNotAvailable) {
  EXPECT_EQ(FindSelectorService(kSelPopupFieldMenu, true), nullptr);
  EXPECT_EQ(FindSelectorService(kSelPopupTableFieldMenu, true), nullptr);
  EXPECT_NE(FindSelectorService(kSelPopupFieldMenu, false), nullptr);
}

}  // namespace
