// A sort that asks for its criteria, or has none, opens the order-by editor over the table's
// fields: what the user chooses there (injected keys on the headless screen) is what the selection
// is sorted by, and cancelling sorts nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/commands/SelectionSorting.h"
#include "language/core/LanguageTask.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// Each test queues its keys and clicks before it calls SortSelection, because the editor runs
// inside that call and reads them from there. The selection starts as all 200 records of table 1,
// and a record number indexes rows directly.
class SortOrderEditor : public TypedTableFixture {
 protected:
  void SetUp() override {
    // The server switch is set before the base fixture starts and taken back after it has ended,
    // so it holds for the whole life of the table.
    SetProgramIsServer(true);  // the engine's road, as the server sorts
    TypedTableFixture::SetUp();
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    TbHandle d = GetTableDescriptor(1);
    const char* names[kFieldCount] = {"Number", "Amount", "Name", "Day", "Big", "Plain", "Code", "Small"};
    for (int16_t f = 1; f <= kFieldCount; ++f) {
      // A name is a length byte followed by its characters, without a terminating zero: field 6
      // gets 5 and then "Plain". The tests choose fields by typing the start of these names.
      char* entry = *d + kTableDescriptorHeadSize + kFieldEntrySize * (f - 1);
      entry[0] = char(std::strlen(names[f - 1]));
      std::memcpy(entry + 1, names[f - 1], std::strlen(names[f - 1]));
    }
    AddRows(200, 3);
    SelectAllRecords(1);
  }
  // Windows and unread input are dropped here, so that a failed test cannot leave keys for the
  // next test's editor.
  void TearDown() override {
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    TypedTableFixture::TearDown();
    SetProgramIsServer(false);
  }
  static void Type(const char* text) {
    for (const char* p = text; *p; ++p) DisplayInjectKeyDown(uint8_t(*p), 0);
  }
  static void Return() { DisplayInjectKeyDown(13, 0x24); }
  std::vector<int32_t> Selection() const {
    std::vector<int32_t> out;
    for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) out.push_back(SelectionGetRecord(p, 1));
    return out;
  }
};

TEST_F(SortOrderEditor, TheAskFlagSortsByWhatTheEditorReturns) {
  Type("pl");
  Return();  // Plain, ascending
  Return();  // OK
  // The last argument opens the editor although a criterion is given. What is chosen there ranks
  // behind the given one, so Plain only decides between rows with equal numbers.
  const std::vector<SortCriterion> given = {SortCriterion{1, 1, kNumber, 1, nullptr}};
  ASSERT_TRUE(SortSelection(1, given, false, false, true));
  const std::vector<int32_t> after = Selection();
  ASSERT_EQ(after.size(), 200u);
  for (size_t n = 1; n < after.size(); ++n) {
    const TypedRow& a = rows[after[n - 1]];
    const TypedRow& b = rows[after[n]];
    ASSERT_TRUE(a.number < b.number || (a.number == b.number && a.plain <= b.plain))
        << "the given number first, then the plain field chosen, at " << n;
  }
}

TEST_F(SortOrderEditor, NoCriteriaOpenTheEditorAndCancellingSortsNothing) {
  const std::vector<int32_t> before = Selection();
  // A field is already chosen when Esc comes, so the check covers a cancel that has a choice to
  // throw away.
  Type("number");
  Return();
  DisplayInjectKeyDown(27, 0x35);  // Esc
  EXPECT_FALSE(SortSelection(1, {}, false, false, false));
  EXPECT_EQ(Selection(), before);
  EXPECT_EQ(TbGetWindowList(), nullptr);
  // Chosen descending this time.
  Type("sm");
  // The click falls between typing the name and the Return that takes it.
  DisplayInjectMouseDown(DisplayPoint{.v = 60 + 80 + 5, .h = 60 + 290 + 5});  // Descending
  DisplayInjectMouseUp(DisplayPoint{.v = 60 + 80 + 5, .h = 60 + 290 + 5});
  Return();
  ASSERT_TRUE(SortSelection(1, {}, false, false, false));
  const std::vector<int32_t> after = Selection();
  for (size_t n = 1; n < after.size(); ++n) ASSERT_GE(rows[after[n - 1]].small, rows[after[n]].small) << n;
}

TEST_F(SortOrderEditor, ACancelledEditorLeavesOkAtZeroAndTheProcessCancelFlagCleared) {
  // OK starts at the opposite of the expected value, so a sort that left it alone would fail in
  // both cases.
  const struct {
    bool cancel;
    int16_t okBefore;
    int16_t ok;
  } cases[] = {{true, 1, 0}, {false, 0, 1}};
  for (const auto& c : cases) {
    CurrentLanguageTask()->okFlag = c.okBefore;  // the sort sets OK when it is called
    CurrentLanguageTask()->sortCancelled = 1;  // left over: the sort's entry clears it
    Type("plain");
    Return();
    if (c.cancel) DisplayInjectKeyDown(27, 0x35);  // Esc
    else Return();
    EXPECT_EQ(SortSelection(1, {}, false, false, false), !c.cancel);
    EXPECT_EQ(CurrentLanguageTask()->okFlag, c.ok) << (c.cancel ? "cancelled" : "accepted");
    EXPECT_EQ(CurrentLanguageTask()->sortCancelled, 0) << (c.cancel ? "cancelled" : "accepted");
  }
}

}  // namespace
