// The entries of a table's form list: every field at its place in the 270 bytes, counts beyond their
// range brought into it, a short or damaged list read only as far as it holds entries, and the
// table's input form by the position the list's head names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include <string>

#include "design/formeditor/TableForms.h"
#include "language/core/TableDescriptors.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// StoreList files the list under this number and SetUp writes it into the descriptor of table 1;
// the two must agree for the table to find its list.
constexpr int16_t kListNumber = 31;

// Copies the bytes out instead of casting the pointer, so any offset will do, aligned or not. The
// signed word keeps -17 as -17 when widened.
int32_t WordAt(const uint8_t* bytes, int32_t at) {
  int16_t v;
  std::memcpy(&v, bytes + at, 2);
  return v;
}

// Neighbouring numbers differ, 12 to 16 in a row, so a field stored at another's place shows up.
// The byte order test also uses this entry, so a value that reads the same both ways would prove
// little there.
TableFormEntry EveryField() {
  TableFormEntry e;
  e.name = "Customers Input";
  e.formNumber = 12;
  e.printSettings = 13;
  e.methodNumber = 14;
  // Four different bytes: turned round they give 0x04030201, and a half turned on its own differs
  // again.
  e.helpNumber = 0x01020304;
  e.accessGroup = 15;
  e.ownerGroup = 16;
  e.menuBar = -17;
  e.formKind = 2;
  e.widthMarker = 480;
  e.rulerUnit = 1;
  e.display = 0xA1;
  e.printingOption = 3;
  // The value tells the index: the setting 18 bytes into the array is number 9 and must hold 109.
  for (int16_t i = 0; i < kFormEntryWindowSettingCount; ++i) e.windowSettings[size_t(i)] = int16_t(100 + i);
  // Only the two ends are marked, which is enough to show a template that starts late or runs on
  // into the flags.
  e.printTemplate[0] = 0x55;
  e.printTemplate[kFormEntryPrintTemplateSize - 1] = 0x66;
  e.flags = kFormEntryInTrash;
  e.breakCount = 2;
  e.headerCount = 1;
  for (int16_t i = 0; i < kFormMarkerCount; ++i) e.markers[size_t(i)] = int16_t(10 * i);
  e.automaticOrder = 1;
  return e;
}

TEST(TableFormEntry, EveryFieldIsWrittenAtItsPlaceAndReadBack) {
  uint8_t bytes[kFormListEntrySize];
  WriteTableFormEntry(EveryField(), bytes);
  // Array offsets count bytes, so an index is doubled: marker 22 lies 44 bytes in and holds 10 *
  // 22 = 220.
  struct Case {
    int32_t offset;
    int32_t expected;
    const char* field;
  } const kWords[] = {
      {kFormEntryNumber, 12, "form number"},         {kFormEntryPrintSettings, 13, "print settings"},
      {kFormEntryMethod, 14, "method"},              {kFormEntryAccessGroup, 15, "access group"},
      {kFormEntryOwnerGroup, 16, "owner group"},     {kFormEntryMenuBar, -17, "menu bar"},
      {kFormEntryKind, 2, "form kind"},              {kFormEntryWidthMarker, 480, "width marker"},
      {kFormEntryWindowSettings + 18, 109, "last window setting"},
      {kFormEntryBreakCount, 2, "break count"},      {kFormEntryHeaderCount, 1, "header count"},
      {kFormEntryMarkers + 2 * kMarkerDetail, 20, "detail marker"},
      {kFormEntryMarkers + 2 * 22, 220, "last marker"},
  };
  for (const Case& c : kWords) EXPECT_EQ(WordAt(bytes, c.offset), c.expected) << c.field;
  // The name is stored as a length byte and its characters; "Customers Input" has 15.
  EXPECT_EQ(bytes[0], 15);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 1), 15), "Customers Input");
  int32_t help;
  std::memcpy(&help, bytes + kFormEntryHelpNumber, 4);
  EXPECT_EQ(help, 0x01020304);
  EXPECT_EQ(bytes[kFormEntryRulerUnit], 1);
  EXPECT_EQ(bytes[kFormEntryDisplay], 0xA1);
  EXPECT_EQ(bytes[kFormEntryPrintTemplate], 0x55);
  EXPECT_EQ(bytes[kFormEntryFlags - 1], 0x66) << "the print template ends before the flags";
  EXPECT_EQ(bytes[kFormEntryFlags], kFormEntryInTrash);
  EXPECT_EQ(bytes[kFormListEntrySize - 1], 1) << "the automatic entry order in the last byte";

  TableFormEntry read;
  ASSERT_TRUE(ReadTableFormEntry(bytes, sizeof bytes, &read));
  const TableFormEntry e = EveryField();
  EXPECT_EQ(read.name, e.name);
  EXPECT_EQ(read.helpNumber, e.helpNumber);
  // Comparing whole arrays covers the elements between the ones the offset table samples.
  EXPECT_EQ(read.windowSettings, e.windowSettings);
  EXPECT_EQ(read.printTemplate, e.printTemplate);
  EXPECT_EQ(read.markers, e.markers);
  // The sign and the number are told apart: -17 means menu bar 17, not active.
  EXPECT_EQ(read.MenuBarNumber(), 17);
  EXPECT_FALSE(read.MenuBarActive());
  EXPECT_TRUE(read.InTrash());
  EXPECT_EQ(read.automaticOrder, 1);
}

TEST(TableFormEntry, ADamagedEntryIsBroughtIntoRangeAndAShortOneRefused) {
  uint8_t bytes[kFormListEntrySize] = {};
  bytes[0] = 200;  // a name longer than an entry keeps
  // Fills just the 31 places after the length byte. The length of 200 must be cut to 31, or the
  // name would take in the fields that follow it.
  std::memset(bytes + 1, 'x', 31);
  // One count too high and one below zero, to try both ends: 300 comes down to kMostBreakMarkers
  // and -4 comes up to 0.
  const int16_t breaks = 300, headers = -4;
  std::memcpy(bytes + kFormEntryBreakCount, &breaks, 2);
  std::memcpy(bytes + kFormEntryHeaderCount, &headers, 2);
  TableFormEntry e;
  ASSERT_TRUE(ReadTableFormEntry(bytes, sizeof bytes, &e));
  EXPECT_EQ(e.name.size(), 31u);
  EXPECT_EQ(e.breakCount, kMostBreakMarkers);
  EXPECT_EQ(e.headerCount, 0);
  // The first read left 0 here, so without this value the last check would pass even if a refused
  // read did not touch the entry.
  e.formNumber = 5;
  EXPECT_FALSE(ReadTableFormEntry(bytes, kFormListEntrySize - 1, &e));
  EXPECT_EQ(e.formNumber, 0) << "a refused read leaves the entry empty";
}

// Exchanges the two bytes: 0x0002 becomes 0x0200. The cast drops what the left shift pushes above
// 16 bits.
uint16_t Swapped(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }

// A list written on a machine of the other byte order: its head and each entry's numbers turned by
// the list's template, its texts and byte fields left as they are.
TEST(TableFormEntry, AListFromTheOtherByteOrderIsTurnedFieldByField) {
  ASSERT_EQ(LoadByteSwapTemplates(), 0);
  std::vector<uint8_t> list(kFormListHeadSize + 2 * kFormListEntrySize, 0);
  // The count is the only part of the head to turn; the rest is zero, which is the same in both
  // orders.
  const uint16_t count = Swapped(2);
  std::memcpy(list.data(), &count, 2);
  uint8_t bytes[kFormListEntrySize];
  WriteTableFormEntry(EveryField(), bytes);
  for (int32_t i = 0; i < 2; ++i) std::memcpy(list.data() + kFormListHeadSize + i * kFormListEntrySize, bytes, sizeof bytes);
  // The other machine's words: turn each one the entry's layout holds, as it would have stored it.
  auto turn = [&](int32_t entry, int32_t at, int32_t width) {
    // Entries follow the head without gaps, so entry 1 starts 270 bytes after entry 0.
    uint8_t* p = list.data() + kFormListHeadSize + entry * kFormListEntrySize + at;
    std::reverse(p, p + width);
  };
  // Single words only. The name, the print template and the byte fields are left out, because they
  // have no byte order.
  const int32_t kWordFields[] = {kFormEntryNumber, kFormEntryPrintSettings, kFormEntryMethod, kFormEntryAccessGroup,
                                 kFormEntryOwnerGroup, kFormEntryMenuBar, kFormEntryKind, kFormEntryWidthMarker};
  for (int32_t entry = 0; entry < 2; ++entry) {
    for (int32_t at : kWordFields) turn(entry, at, 2);
    turn(entry, kFormEntryHelpNumber, 4);
    for (int32_t i = 0; i < kFormEntryWindowSettingCount; ++i) turn(entry, kFormEntryWindowSettings + 2 * i, 2);
    // From the break count to the last marker the entry is one unbroken run of words, so stepping
    // by two turns them all.
    for (int32_t at = kFormEntryBreakCount; at < kFormEntryMarkers + 2 * kFormMarkerCount; at += 2) turn(entry, at, 2);
  }
  // Receives how many bytes the template covered, to be compared with the head plus two entries.
  int32_t length = 0;
  ASSERT_EQ(ByteSwapRecordByTemplate(15, list.data(), 0, &length, int32_t(list.size())), 0);
  EXPECT_EQ(length, int32_t(list.size())) << "the template walks whole 270-byte entries";
  // Comparing all 270 bytes also catches a text or byte field that was turned by mistake.
  for (int32_t entry = 0; entry < 2; ++entry)
    EXPECT_EQ(std::memcmp(list.data() + kFormListHeadSize + entry * kFormListEntrySize, bytes, sizeof bytes), 0)
        << "entry " << entry << " as written in host order";
}

// Gives each test a structure in which table 1 has a descriptor naming kListNumber. The test then
// stores a list and asks for it by table number, so the lookup through the descriptor is tried as
// well.
class TableFormList : public ::testing::Test {
 protected:
  void SetUp() override {
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    TbHandle d = NewTableDescriptor(1, 1);
    const int16_t list = kListNumber;
    std::memcpy(*d + kDescriptorFieldListNumber, &list, 2);
    SetTableDescriptor(1, d);
  }
  void TearDown() override {
    // SetUp keeps no copy of the handle, so it is fetched and disposed before the descriptors are
    // forgotten. The structure, made first, goes last.
    DisposeMemHandle(GetTableDescriptor(1));
    ForgetTableDescriptors();
    fStructure.reset();
  }

  // A list whose head counts `count` forms and names `input`, holding the entries given.
  void StoreList(int16_t count, int16_t input, const std::vector<TableFormEntry>& entries, int32_t cut = 0) {
    std::string list(kFormListHeadSize, '\0');
    std::memcpy(list.data(), &count, 2);
    std::memcpy(list.data() + kFormListInputPosition, &input, 2);
    for (const TableFormEntry& e : entries) {
      uint8_t bytes[kFormListEntrySize];
      WriteTableFormEntry(e, bytes);
      list.append(reinterpret_cast<char*>(bytes), sizeof bytes);
    }
    // Cuts bytes off the end but leaves the head's count alone, so the list can promise more than
    // it holds.
    list.resize(list.size() - size_t(cut));
    // A test may store several lists in turn; the earlier one is removed so that the new one is
    // the only list under this number.
    RemovePseudoResourceByID(kTableFormListType, kListNumber, true);
    TbHandle h = NewMemHandle(int32_t(list.size()));
    std::memcpy(*h, list.data(), list.size());
    // A failed assertion here leaves StoreList only; the calling test carries on.
    ASSERT_TRUE(AddPseudoResource(h, kTableFormListType, kListNumber));
  }

  static TableFormEntry Form(const char* name, int16_t number, bool trashed = false) {
    TableFormEntry e;
    e.name = name;
    e.formNumber = number;
    e.flags = trashed ? kFormEntryInTrash : 0;
    return e;
  }

  std::unique_ptr<TemporaryStructure> fStructure;
};

TEST_F(TableFormList, TheCountIsBoundedByTheEntriesTheListHolds) {
  StoreList(40, 0, {Form("One", 1), Form("Two", 2)});
  EXPECT_EQ(TableForms(1).size(), 2u) << "a count above the entries held";
  // One byte short of two entries leaves 539 bytes after the head, which is one whole entry and a
  // remainder to be ignored.
  StoreList(2, 0, {Form("One", 1), Form("Two", 2)}, 1);
  ASSERT_EQ(TableForms(1).size(), 1u) << "a second entry one byte short";
  EXPECT_EQ(TableForms(1)[0].name, "One");
  EXPECT_TRUE(TableForms(2).empty()) << "a table that does not exist";
}

TEST_F(TableFormList, TheInputFormIsTheOneTheHeadNamesAndNeverOneInTheTrash) {
  // Positions count from 1, so 2 names the second form and 0 names none.
  struct Case {
    int16_t input;
    bool secondTrashed;
    const char* expected;
  } const kCases[] = {
      {2, false, "Two"},  // named by the head
      {0, false, "One"},  // none named: the first
      {9, false, "One"},  // beyond the list: the first
      {2, true, "One"},   // the named one is in the trash
  };
  for (const Case& c : kCases) {
    StoreList(2, c.input, {Form("One", 1), Form("Two", 2, c.secondTrashed)});
    // Declared inside the loop so that a name left from the case before cannot satisfy the check.
    TableFormEntry input;
    ASSERT_TRUE(TableInputForm(1, &input)) << c.input;
    EXPECT_EQ(input.name, c.expected) << "input position " << c.input;
  }
  // The named form is also the first, so falling back to the first finds nothing usable either.
  StoreList(1, 1, {Form("Gone", 1, true)});
  TableFormEntry input;
  EXPECT_FALSE(TableInputForm(1, &input)) << "every form in the trash";
}

}  // namespace
