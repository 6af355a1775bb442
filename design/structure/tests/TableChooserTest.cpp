// The table chooser on the headless screen over a real structure: its rows are the tables, a click
// on a name (an injected press routed as the owning process's loop routes it) makes that table the
// process's default table, the scroll bar stops at the last page, a place off every screen gives way
// to the default one at the right of the main window, and the place is kept when it closes.
#include <gtest/gtest.h>

#include <string>

#include <cstring>
#include <utility>
#include <vector>

#include "design/formeditor/TableForms.h"
#include "design/structure/TableChooser.h"
#include "language/commands/CommandProcessState.h"
#include "language/core/ApplicationServices.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/streams/PseudoResources.h"
#include "design/structure/tests/StructureFixture.h"
#include "language/core/LanguageTask.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowTable.h"

namespace {

class TableChooser : public StructureFixture {
 protected:
  void SetUp() override {
    StructureFixture::SetUp();
    for (const char* name : {"Customers", "Orders", "Parts"}) Table(name);
    ASSERT_TRUE(CreateWindowTable());  // as the scheduler's start makes it
    ClearWindowKindTable();
    AddWindowKind(kUserWindowKind, nullptr, false, nullptr);  // index 0 stands for no kind
    AddWindowKind(kTableChooserKindCode, TableChooserWindowKindHook, false, nullptr);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    CloseTableChooser();
    ClearWindowKindTable();
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    StructureFixture::TearDown();
  }
  VTableChooser* Open() {
    ToggleChooser();
    VTableChooser* chooser = TheTableChooser();
    EXPECT_NE(chooser, nullptr);
    return chooser;
  }
  static TbRect Content(VTableChooser* chooser) {
    TbRect r{};
    TbGetWindowContentRect(chooser->Window(), &r);
    return r;
  }
  // A press and release at a point of the chooser's content, routed as the process's loop does.
  static void Click(VTableChooser* chooser, TbPoint local) {
    const TbRect content = Content(chooser);
    const DisplayPoint at{.v = int16_t(content.top + local.v), .h = int16_t(content.left + local.h)};
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    EXPECT_TRUE(TakeTableChooserEvent(event));
  }
  static TbPoint NameOfRow(VTableChooser* chooser, int32_t row) {
    const TbRect r = chooser->RowRect(row);
    return TbPoint{int16_t((r.top + r.bottom) / 2), int16_t(r.right - 10)};
  }
  // The table's form list made of these forms (name, 'FOQ9' number), the first in the trash when asked.
  static void GiveForms(int16_t table, const std::vector<std::pair<std::string, int16_t>>& forms, bool firstTrashed,
                        const std::vector<int16_t>& kinds = {}) {
    TbHandle d = GetTableDescriptor(table);
    int16_t id = 0;
    std::memcpy(&id, *d + kDescriptorFieldListNumber, 2);
    TbHandle list = GetPseudoResource(kTableFormListType, id, false);
    ASSERT_NE(list, nullptr);
    TbSetHandleSize(list, kFormListHeadSize + kFormListEntrySize * int32_t(forms.size()));
    std::memset(*list, 0, size_t(TbGetHandleSize(list)));
    const int16_t count = int16_t(forms.size()), input = 1;
    std::memcpy(*list, &count, 2);
    std::memcpy(*list + kFormListInputPosition, &input, 2);
    for (size_t n = 0; n < forms.size(); ++n) {
      TableFormEntry entry;
      entry.name = forms[n].first;
      entry.formNumber = forms[n].second;
      if (n == 0 && firstTrashed) entry.flags = kFormEntryInTrash;
      if (n < kinds.size()) entry.formKind = kinds[n];
      uint8_t bytes[kFormListEntrySize];
      WriteTableFormEntry(entry, bytes);
      std::memcpy(*list + kFormListHeadSize + kFormListEntrySize * int32_t(n), bytes, kFormListEntrySize);
    }
    ChangedPseudoResource(list);
  }
  // A press on a row's icon, released on the item of the forms menu that pops up at the row.
  static void ChooseFromIcon(VTableChooser* chooser, int32_t row, int16_t icon, int16_t item) {
    const TbRect r = chooser->RowRect(row), content = Content(chooser);
    const int16_t h = int16_t(icon == 1 ? r.left + 8 : r.left + 30);
    const DisplayPoint press{int16_t(content.top + (r.top + r.bottom) / 2), int16_t(content.left + h)};
    const DisplayPoint release{int16_t(content.top + r.top + (item - 1) * kTbPopUpItemHeight + kTbPopUpItemHeight / 2),
                               int16_t(content.left + r.left + 8)};
    DisplayInjectMouseDown(press);
    DisplayMoveMouse(release);
    DisplayInjectMouseUp(release);
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    EXPECT_TRUE(TakeTableChooserEvent(event));
  }
  LanguageTaskScope task;
};

TEST_F(TableChooser, TheRowsAreTheTablesAfterTheListsHiddenFirstItem) {
  VTableChooser* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(WindowKindCode(chooser->Window()), kTableChooserKindCode);
  EXPECT_EQ(chooser->Window()->windowKind, kTableChooserWindowKind);
  ASSERT_EQ(chooser->RowCount(), 3);
  for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(chooser->TableOfRow(row), row + 1);
  EXPECT_EQ(chooser->TableOfRow(3), 0) << "a row beyond the list";
  Table("Suppliers");
  chooser->Draw();
  ASSERT_EQ(chooser->RowCount(), 4) << "a table made while it is open gets its row";
  EXPECT_EQ(chooser->TableOfRow(3), 4);
  HierList* shared = AcquireTableFields();
  unsigned char first[256];
  GetHierListItemText(GetHierListLineItem(shared, 1), first);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first + 1), first[0]), kHiddenFirstItemText);
  ReleaseTableFields();
}

TEST_F(TableChooser, AClickOnANameMakesItsTableTheProcesssDefaultTable) {
  VTableChooser* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  CurrentLanguageTask()->defaultTable = 1;
  Click(chooser, NameOfRow(chooser, 1));
  EXPECT_EQ(CurrentLanguageTask()->defaultTable, 2);
  const TbRect content = Content(chooser), first = chooser->RowRect(0), second = chooser->RowRect(1);
  auto margin = [&](const TbRect& row) { return DisplayGetScreenPixel(content.left + row.left + 1, content.top + row.top + 2); };
  EXPECT_EQ(margin(first), 0xFFFFFFu) << "an ordinary row";
  EXPECT_NE(margin(second), 0xFFFFFFu) << "the default table's row in the highlight colours";
  Click(chooser, NameOfRow(chooser, 1));
  EXPECT_EQ(CurrentLanguageTask()->defaultTable, 2) << "the current default table's row changes nothing";
  const TbRect list = chooser->RowRect(2);
  Click(chooser, TbPoint{int16_t(list.bottom + 4 * chooser->RowHeight()), int16_t(list.right - 10)});
  EXPECT_EQ(CurrentLanguageTask()->defaultTable, 2) << "below the last row: nothing";
}

// The icons' menus list the table's forms out of the trash; the item chosen becomes the process's
// input form (first icon) or output form (second icon) of that table, and the table its default one.
TEST_F(TableChooser, AnIconsMenuChoosesTheTablesInputOrOutputFormForTheProcess) {
  GiveForms(2, {{"Old", 7}, {"Entry", 8}, {"Listing", 9}}, true);
  VTableChooser* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  CurrentLanguageTask()->defaultTable = 1;
  ChooseFromIcon(chooser, 1, 2, 2);
  const TableCommandState& state = CommandState().Table(2);
  EXPECT_EQ(state.outputForm.formNumber, 9) << "the second item of the menu: the trashed form is not listed";
  EXPECT_EQ(state.outputForm.name, "Listing");
  EXPECT_EQ(state.inputForm.formNumber, 0) << "the other form stays";
  EXPECT_EQ(CurrentLanguageTask()->defaultTable, 2);
  ChooseFromIcon(chooser, 1, 1, 1);
  EXPECT_EQ(CommandState().Table(2).inputForm.formNumber, 8);
}

// A form's usage keeps it out of the other icon's menu (1 and 3 the input form's, 2 and 4 the output
// form's, 0 and the two kind words with a help number both); the form set stays listed whatever its
// usage. A designer's choice becomes the table's own in its form list; anyone else's only the
// process's.
TEST_F(TableChooser, TheFormsMenuLeavesOutTheFormsOfTheOtherUsageAndADesignersChoiceIsTheTables) {
  static bool designer = true;
  const ApplicationServices kept = Installed<ApplicationServices>();
  ApplicationServices app = kept;
  app.hasDesignAccess = [] { return designer; };
  InstallHook<ApplicationServices>(app);
  GiveForms(2, {{"Entry", 7}, {"Listing", 8}, {"Both", 9}, {"Print", 10}, {"Old", 11}}, false, {1, 2, 0, 4, 2004});
  VTableChooser* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  struct Case {
    const char* what;
    bool designer;
    int16_t icon, item;
    int16_t form;         // the form set for the process
    int16_t inputAt, outputAt;  // the form list's positions afterwards
  };
  const Case cases[] = {
      {"output menu: Listing, Both, Print, Old", false, 2, 3, 10, 1, 0},
      {"output menu again, the set form listed", false, 2, 4, 11, 1, 0},
      {"input menu: Entry, Both, Old", true, 1, 2, 9, 3, 0},
      {"input menu: the set form Both stays", true, 1, 3, 11, 5, 0},
      {"a designer's output form", true, 2, 1, 8, 5, 2},
  };
  for (const Case& c : cases) {
    designer = c.designer;
    ChooseFromIcon(chooser, 1, c.icon, c.item);
    const TableCommandState& state = CommandState().Table(2);
    EXPECT_EQ((c.icon == 1 ? state.inputForm : state.outputForm).formNumber, c.form) << c.what;
    int16_t at[2] = {};
    TbHandle d = GetTableDescriptor(2);
    int16_t id = 0;
    std::memcpy(&id, *d + kDescriptorFieldListNumber, 2);
    TbHandle list = GetPseudoResource(kTableFormListType, id, false);
    ASSERT_NE(list, nullptr);
    std::memcpy(at, *list + kFormListInputPosition, 4);
    EXPECT_EQ(at[0], c.inputAt) << c.what << ": the table's input form";
    EXPECT_EQ(at[1], c.outputAt) << c.what << ": the table's output form";
  }
  // The process's input form of the other usage: listed all the same (Entry, Listing, Both, Old).
  designer = false;
  CommandState().Table(2).inputForm.formNumber = 8;
  ChooseFromIcon(chooser, 1, 1, 3);
  EXPECT_EQ(CommandState().Table(2).inputForm.formNumber, 9);
  InstallHook<ApplicationServices>(kept);
}

TEST_F(TableChooser, ScrollingStopsAtTheLastPage) {
  for (int n = 0; n < 30; ++n) Table("More" + std::to_string(n));
  VTableChooser* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  ASSERT_GT(chooser->VisibleRows(), 0);
  ASSERT_EQ(chooser->ScrollMaximum(), chooser->RowCount() - chooser->VisibleRows());
  chooser->ScrollTo(1000);
  EXPECT_EQ(chooser->FirstRow(), chooser->ScrollMaximum());
  const TbRect content = Content(chooser);
  const int16_t width = int16_t(content.right - content.left), height = int16_t(content.bottom - content.top);
  Click(chooser, TbPoint{int16_t(height - 4), int16_t(width - kChooserScrollBarWidth / 2)});  // the down arrow
  EXPECT_EQ(chooser->FirstRow(), chooser->ScrollMaximum()) << "not past the last row";
  Click(chooser, TbPoint{4, int16_t(width - kChooserScrollBarWidth / 2)});  // the up arrow
  EXPECT_EQ(chooser->FirstRow(), chooser->ScrollMaximum() - 1);
  chooser->ScrollTo(-5);
  EXPECT_EQ(chooser->FirstRow(), 0);
}

// The thumb dragged by the mouse: the rows follow it, to the last page at the track's end and back
// to the first at its top, and the thumb is drawn where it was dropped.
TEST_F(TableChooser, TheThumbDraggedSetsTheFirstRowWhereItIsDropped) {
  for (int n = 0; n < 40; ++n) Table("More" + std::to_string(n));
  VTableChooser* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  ASSERT_GT(chooser->ScrollMaximum(), 10);
  const TbRect content = Content(chooser);
  const int16_t width = int16_t(content.right - content.left), height = int16_t(content.bottom - content.top);
  const int16_t barMiddle = int16_t(width - kChooserScrollBarWidth / 2);
  auto drag = [&](int16_t fromV, int16_t toV) {
    const DisplayPoint press{int16_t(content.top + fromV), int16_t(content.left + barMiddle)};
    const DisplayPoint release{int16_t(content.top + toV), int16_t(content.left + barMiddle)};
    DisplayInjectMouseDown(press);
    DisplayMoveMouse(release);
    DisplayInjectMouseUp(release);
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    EXPECT_TRUE(TakeTableChooserEvent(event));
  };
  struct Case {
    const char* what;
    int16_t to;  // where the thumb's top is dropped, from the track's top
    int32_t first;
  };
  const int16_t track = int16_t(height - 2 * kChooserScrollBarWidth);
  const int32_t most = chooser->ScrollMaximum();
  const Case cases[] = {
      {"past the track's end: the last page", int16_t(track + 40), most},
      {"the middle of the track", int16_t(track / 2), int32_t((track / 2 * (most + 1) + track / 2) / track)},
      {"above the track: the first row", -30, 0},
  };
  for (const Case& c : cases) {
    const TbRect thumb = chooser->ThumbRect();
    ASSERT_GT(thumb.bottom, thumb.top) << c.what;
    const int16_t grip = 2;  // pressed 2 pixels into the thumb
    drag(int16_t(thumb.top + grip), int16_t(kChooserScrollBarWidth + c.to + grip));
    EXPECT_EQ(chooser->FirstRow(), c.first) << c.what;
    const TbRect now = chooser->ThumbRect();
    EXPECT_EQ(DisplayGetScreenPixel(content.left + (now.left + now.right) / 2, content.top + now.top + 1), 0x999999u)
        << c.what << ": the thumb drawn at its new place";
    EXPECT_EQ(chooser->TableOfRow(chooser->FirstRow()), chooser->FirstRow() + 1) << c.what;
  }
  // A press on the track beside the thumb still moves a page, not the thumb to the press.
  chooser->ScrollTo(0);
  const int32_t page = chooser->VisibleRows();
  drag(int16_t(height - kChooserScrollBarWidth - 3), int16_t(height - kChooserScrollBarWidth - 3));
  EXPECT_EQ(chooser->FirstRow(), page);
}

TEST_F(TableChooser, APlaceOffEveryScreenGivesWayToTheDefaultAndTheClosingPlaceIsKept) {
  VTableChooser* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  TbRect client{};
  GetMainClientBounds(&client, true);
  const TbRect first = Content(chooser);
  EXPECT_EQ(first.right, client.right - 10) << "the default place, at the right of the main window";
  EXPECT_EQ(first.bottom - first.top, 180);
  TbMoveWindow(chooser->Window(), int16_t(client.left + 40), int16_t(first.top + 20), false);
  ToggleChooser();
  EXPECT_EQ(TheTableChooser(), nullptr) << "toggled closed";
  chooser = Open();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(Content(chooser).left, client.left + 40) << "the place it closed at";
  TbMoveWindow(chooser->Window(), int16_t(client.right + 500), int16_t(client.bottom + 500), false);
  ToggleChooser();
  chooser = Open();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(Content(chooser).right, client.right - 10) << "off the screen: the default place again";
}

}  // namespace

namespace {

// The menu command shows or hides the chooser; minimised, it brings the chooser back instead.
TEST_F(TableChooser, TheToggleRestoresAMinimisedChooserAndClosesAShownOne) {
  ToggleChooser();
  VTableChooser* chooser = TheTableChooser();
  ASSERT_NE(chooser, nullptr);
  TbWindowPtr window = chooser->Window();
  TbMinimizeWindow(window);
  ASSERT_TRUE(TbIsWindowMinimized(window));
  EXPECT_FALSE(TbIsWindowVisible(window));
  ToggleChooser();
  EXPECT_EQ(TheTableChooser(), chooser) << "restored, not closed";
  EXPECT_TRUE(TbIsWindowVisible(window));
  EXPECT_FALSE(TbIsWindowMinimized(window));
  EXPECT_EQ(TbFrontWindow(), window);
  ToggleChooser();
  EXPECT_EQ(TheTableChooser(), nullptr);
}

}  // namespace

// The window's update handler, which the process's wait runs for it, answers the update whole: an
// update left pending would be handled again at every wait, and the process would never wait.
// A window closed with its process's windows (unregistered and disposed) leaves no chooser behind.
TEST_F(TableChooser, TheUpdateIsAnsweredWholeAndAWindowClosedWithItsProcessDropsTheChooser) {
  VTableChooser* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  TbWindowPtr window = chooser->Window();
  TbInvalWindowRect(window, &window->port.portRect);
  ASSERT_FALSE(TbEmptyRgn(window->updateRgn));
  WindowEntry entry{};
  ASSERT_TRUE(GetWindowEntry(window, &entry));
  ASSERT_NE(entry.updateHandler, nullptr);
  entry.updateHandler(window, entry.updateData);
  EXPECT_TRUE(TbEmptyRgn(window->updateRgn)) << "nothing left to update";
  EXPECT_TRUE(chooser->WindowAlive());
  UnregisterWindow(window);
  TbDisposeWindow(window);
  EXPECT_EQ(TheTableChooser(), nullptr) << "its window is gone";
}
