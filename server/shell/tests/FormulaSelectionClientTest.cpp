// A formula applied to a client's selection against a real server: each record the formula changes is
// saved on the server; a record another client holds loads read-only, is not saved and ends in the
// set "LockedSet"; the progress window's stop ends the run with OK at 0 and the later records as they
// were. The File menu's two formula items open the formula editor (keys typed on the headless screen)
// and then apply the formula or select the records it holds true for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/connection/RecordForm.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UserModeWindow.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientSearchServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/TokeniserServices.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "server/requests/ServerDispatch.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/InterruptRequest.h"
#include "toolbox/values/FormulaSelection.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int32_t kRecords = 6;

// Every table: a text field (the name) and a long integer (the amount).
const TestServerSettings kSettings{.fieldTypes = {kFieldText, kFieldLong}};

class FormulaSelectionClient : public ClientMethodFixture {
 protected:
  FormulaSelectionClient() : ClientMethodFixture(kSettings) {}

  void SetUp() override {
    ClientMethodFixture::SetUp();
    if (HasFatalFailure()) return;
    SetAlertsAllowed(false);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    // Records 0 to 5: "P1" to "P6", amounts 10 to 60.
    ASSERT_EQ(RunOnClientAs("Designer",
                            {"For($i;1;6)", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"P\"+%TO TEXT%($i)", "[1:2]:=$i*10",
                             "%STORE CURRENT RECORD%([1])", "End for"},
                            {})
                  .error,
              0);
  }
  void TearDown() override {
    InterruptRequested = 0;
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    ClientMethodFixture::TearDown();
  }

  // The formula's words name the fields of table 1, its default table.
  static void NameFields() {
    TbHandle d = GetTableDescriptor(kTable);
    const char* kNames[] = {"name", "amount"};
    for (int16_t f = 1; f <= 2; ++f) {
      unsigned char* at = reinterpret_cast<unsigned char*>(*d) + kTableDescriptorHeadSize + kFieldEntrySize * (f - 1);
      at[0] = uint8_t(std::strlen(kNames[f - 1]));
      std::memcpy(at + 1, kNames[f - 1], at[0]);
    }
    CurrentLanguageTask()->defaultTable = kTable;
  }

  static TbHandle Tokenised(const std::string& text) {
    TbHandle source = TbNewHandle(int32_t(text.size()));
    std::memcpy(*source, text.data(), text.size());
    TbHandle line = nullptr;
    Installed<TokeniserServices>().tokenise(nullptr, &line, source, int32_t(text.size()), 0);
    TbDisposeHandle(source);
    return line;
  }

  // The table's whole selection current, then the formula applied to it; OK as it was left.
  static int16_t ApplyToWholeTable(const std::string& formula) {
    NameFields();
    SelectEveryRecord(kTable);
    FinishSelectionChange(kTable);
    TbHandle line = Tokenised(formula);
    EXPECT_NE(line, nullptr) << formula;
    if (!line) return -1;
    ApplyFormulaToSelection(line, kTable, false);
    TbDisposeHandle(line);
    return CurrentLanguageTask()->okFlag;
  }

  // The amounts of records 0 to 5 as the server holds them, read by a client of the test's own.
  std::vector<int32_t> ServerAmounts() {
    std::vector<int32_t> amounts;
    TestClient observer;
    if (observer.Open(server) != 0 || observer.Session("Designer") != 0) return amounts;
    for (int32_t record = 0; record < kRecords; ++record) {
      const Reply loaded = observer.Load(kTable, record, true);
      TbHandle d = GetTableDescriptor(kTable);
      TbHandle buffer = loaded.data.size() > 10 ? UnpackRecordBuffer(d, loaded.data.data() + 10,
                                                                      int32_t(loaded.data.size() - 10))
                                                : nullptr;
      LangValue amount;
      if (buffer) GetBufferField(d, buffer, 2, &amount);
      amounts.push_back(buffer ? amount.longValue : -1);
      if (buffer) DisposeRecordBuffer(d, buffer);
    }
    return amounts;
  }

  static int32_t LockedSetCount(int32_t record, int16_t* member) {
    const ClientSearchServices& s = Installed<ClientSearchServices>();
    int16_t error = 0;
    *member = s.isInSet("LockedSet", record, &error);
    return s.countSet("LockedSet", &error);
  }
};

// The table is under entry for the run only: its bit of the process's table-state set is clear again
// after it, and set after it when it was set before.
TEST_F(FormulaSelectionClient, EachRecordTheFormulaChangesIsSavedOnTheServer) {
  int16_t ok = -1;
  bool underAfter = true, keptUnder = false;
  RunConnected([&] {
    const ClientSearchServices& s = Installed<ClientSearchServices>();
    ok = ApplyToWholeTable("amount:=amount+5");
    underAfter = s.tableUnderEntry(kTable);
    s.setTableUnderEntry(kTable, true);
    ApplyToWholeTable("amount:=amount");
    keptUnder = s.tableUnderEntry(kTable);
    s.setTableUnderEntry(kTable, false);
  });
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(underAfter);
  EXPECT_TRUE(keptUnder);
  EXPECT_EQ(ServerAmounts(), (std::vector<int32_t>{15, 25, 35, 45, 55, 65}));
}

TEST_F(FormulaSelectionClient, ARecordAnotherClientHoldsIsListedAndNotSaved) {
  TestClient holder;
  ASSERT_EQ(holder.Open(server), 0);
  ASSERT_EQ(holder.Session("other"), 0);
  ASSERT_EQ(holder.Load(kTable, 2).Word(8), 0) << "the other client holds record 2";
  int16_t ok = -1, member = -1;
  int32_t locked = -1;
  RunConnected([&] {
    ok = ApplyToWholeTable("amount:=amount*2");
    locked = LockedSetCount(2, &member);
  });
  EXPECT_EQ(ok, 1) << "a record held elsewhere does not interrupt the run";
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(member, 1) << "the held record is the one in \"LockedSet\"";
  EXPECT_EQ(ServerAmounts(), (std::vector<int32_t>{20, 40, 30, 80, 100, 120}));
}

// The stop button raises the program's interrupt flag while the gauge shows the third record: that
// record is finished, the later ones are left.
TEST_F(FormulaSelectionClient, AStoppedRunSetsOkToZeroAndLeavesTheLaterRecords) {
  static FormulaSelectionServices installed;
  installed = Installed<FormulaSelectionServices>();
  FormulaSelectionServices stopping = installed;
  stopping.updateProgress = [](int32_t current, int32_t total) {
    installed.updateProgress(current, total);
    if (current == 3) InterruptRequested = 1;
  };
  InstallHook<FormulaSelectionServices>(stopping);
  int16_t ok = -1;
  RunConnected([&] { ok = ApplyToWholeTable("amount:=amount+1"); });
  InstallHook<FormulaSelectionServices>(installed);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(InterruptRequested, 0) << "the stop is spent with the run";
  EXPECT_EQ(ServerAmounts(), (std::vector<int32_t>{11, 21, 31, 40, 50, 60}));
}

// The structure is fetched again before the run only when the last check is more than 600 ticks old.
TEST_F(FormulaSelectionClient, AStaleStructureIsFetchedBeforeTheRun) {
  struct Case {
    uint32_t age;
    bool fetched;
  };
  for (const Case& c : {Case{601, true}, Case{0, false}}) {
    uint32_t set = 0, after = 0;
    RunConnected([&] {
      set = TbTickCount() - c.age;
      SetLastStructureCheck(set);
      ApplyToWholeTable("amount:=amount");
      after = LastStructureCheck();
    });
    EXPECT_EQ(after != set, c.fetched) << c.age;
    if (c.fetched) EXPECT_GE(after - set, c.age) << "checked at the run";
  }
}

TEST_F(FormulaSelectionClient, AFormulaThatFailsStopsBeforeTheNextRecordUnsaved) {
  int16_t ok = -1;
  int16_t error = 0;
  RunConnected([&] {
    ok = ApplyToWholeTable("amount:=amount+nowhere");
    error = PendingRuntimeError();
    PendingRuntimeError() = 0;
  });
  EXPECT_NE(error, 0);
  EXPECT_EQ(ok, 1) << "an error is no interruption";
  EXPECT_EQ(ServerAmounts(), (std::vector<int32_t>{10, 20, 30, 40, 50, 60}));
}

// The File menu's items: the formula typed into the editor and confirmed with Return.
TEST_F(FormulaSelectionClient, TheFileMenusFormulaItemsAskForTheFormulaFirst) {
  struct Case {
    int16_t item;
    const char* keys;
    std::vector<int32_t> amounts;
    int32_t selected;
  };
  const Case kCases[] = {
      {kApplicationApplyFormulaItem, "amount:=amount-1\r", {9, 19, 29, 39, 49, 59}, kRecords},
      {kApplicationQueryByFormulaItem, "amount>30\r", {9, 19, 29, 39, 49, 59}, 3},
      {kApplicationApplyFormulaItem, "\x1B", {9, 19, 29, 39, 49, 59}, 3},  // cancelled: nothing runs
  };
  for (const Case& c : kCases) {
    bool chosen = false;
    int32_t selected = -1;
    RunConnected([&] {
      NameFields();
      if (c.item == kApplicationApplyFormulaItem && c.keys[0] != 0x1B) {
        SelectEveryRecord(kTable);
        FinishSelectionChange(kTable);
      }
      for (const char* k = c.keys; *k; ++k) TbPostEvent(kTbKeyDown, uint8_t(*k));
      chosen = DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | c.item);
      selected = SelectionSizeOf(kTable);
    });
    EXPECT_TRUE(chosen) << c.keys;
    EXPECT_EQ(ServerAmounts(), c.amounts) << c.keys;
    if (c.item == kApplicationQueryByFormulaItem) EXPECT_EQ(selected, c.selected) << c.keys;
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the editor is gone after " << c.keys;
  }
}

}  // namespace
