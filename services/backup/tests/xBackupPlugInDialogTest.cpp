// The journal browser's dialog run in a language process on the headless screen, clicked and typed
// into as the user does: the form lists the operations of the open journal, a row clicked chooses the
// operation, Escape closes it without a rollback, and a chosen operation whose confirmation is
// declined rolls nothing back. The backups' scheduler is held while it is open and runs again afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbWindows.h"
#include "server/index/Journal.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/xBackupPlugInDialog.h"
#include "services/backup/xBackupPlugin.h"
#include "toolbox/views/VWindow.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class BackupBrowserDialogTest : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    ClearModalDialogScreen();
    fSavedSystem = std::exchange(gVSystem, &fSystem);
    SetAlertsAllowed(true);  // the confirmation is a dialog the keys answer
    path = folder / "Data.Q9L";
    TbPathToFileSpec(path.c_str(), &spec);
    SetJournalCurrentOperation(0);
    ASSERT_EQ(OpenJournal(&spec), 0);
    Backup().scheduler = std::make_unique<VBackupScheduler>(Backup().settings);
    Backup().scheduler->Activate();
  }
  void TearDown() override {
    Backup().scheduler.reset();
    Backup().settings.lastBackupPath.clear();
    CloseJournal();
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    gVSystem = fSavedSystem;  // the program's own, which maps extensions to file types
    LanguageProcessFixture::TearDown();
  }
  static void Type(const std::string& keys) {
    for (char c : keys) TbPostEvent(kTbKeyDown, uint8_t(c));
  }
  // The body run in a language process; `once` acts once its first window shows.
  void RunWithEvents(std::function<void()> body, std::function<void()> once = {}) {
    const int16_t n = Spawn([body](LanguageTask*) { body(); });
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      if (once && TbGetWindowList()) std::exchange(once, nullptr)();
    }
    ASSERT_FALSE(ProcessIsAlive(n)) << "the process did not end";
  }
  // A click on the first row of the grid (below its column titles, right of the row numbers) of the
  // front dialog.
  static void ClickFirstRow() {
    constexpr int16_t kAreaTop = 28, kAreaLeft = 20;
    TbRect content{};
    TbGetWindowContentRect(TbGetWindowList(), &content);
    const DisplayPoint at{.v = int16_t(content.top + kAreaTop + xBackupPlugInCellView::kHeaderHeight + xBackupPlugInCellView::kRowHeight / 2),
                          .h = int16_t(content.left + kAreaLeft + xBackupPlugInCellView::kRowHeaderWidth + 40)};
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
  }
  static void Saves(int count) {
    for (int i = 1; i <= count; ++i) {
      const std::string data = "saved " + std::to_string(i);
      ASSERT_EQ(JournalWrite(kJournalNewRecord, 0, i, data.data(), int32_t(data.size())), 0);
    }
  }

  VSystem fSystem;

  VSystem* fSavedSystem = nullptr;
  TempFolder folder;
  std::string path;
  TbFileSpec spec{};
};

TEST_F(BackupBrowserDialogTest, TheFormHasItsListHeaderAndButtons) {
  RunWithEvents([&] {
    DialogContext* context =
        OpenDialog("BackupLogReader", nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
    ASSERT_NE(context, nullptr) << "the form is in the server's resources";
    ASSERT_EQ(context->closed, 0) << "it loads";
    auto* form = static_cast<VFormContext*>(context->form);
    struct Case {
      const char* variable;
      int16_t kind;
      int16_t action;
    };
    const Case kCases[] = {{"xBackupPlugin", kActivePluginArea, 0}, {"b_Integrate", kActiveDefaultButton, kActionAccept},
                           {"bCancel", kActiveButton, kActionCancel}, {"mHeader", kActiveDisplay, 0}};
    for (const Case& c : kCases) {
      VFormObject* object = form->FindFormObjectByVariable(c.variable);
      ASSERT_NE(object, nullptr) << c.variable;
      EXPECT_EQ(object->GetRecord()->kind, c.kind) << c.variable;
      EXPECT_EQ(object->GetRecord()->action, c.action) << c.variable;
    }
    const auto list = form->FindFormObjectByVariable("xBackupPlugin")->GetRecord()->rect;
    const auto header = form->FindFormObjectByVariable("mHeader")->GetRecord()->rect;
    EXPECT_LE(header.bottom, list.top) << "the columns' titles lie above the rows";
    CloseDialog(context, false);
  });
}

TEST_F(BackupBrowserDialogTest, EscapeClosesItWithoutARollbackAndTheSchedulerRunsAgain) {
  Saves(3);
  Type("\x1B");
  int16_t answer = -1;
  RunWithEvents([&] { answer = OpenJournalBrowser(); });
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(Backup().scheduler->IsActive()) << "the scheduler is started again";
}

// The engine's backup is begun (443) while the browser is open, so no backup cuts the journal under
// it, and ended (444) once it closes.
TEST_F(BackupBrowserDialogTest, TheEnginesBackupSpansTheBrowser) {
  Saves(2);
  int16_t heldWhileOpen = -1;
  int16_t answer = -1;
  RunWithEvents([&] { answer = OpenJournalBrowser(); }, [&] {
    heldWhileOpen = Backup().engineBackups;
    DisplayInjectKeyDown(0x1B, 0);
  });
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(heldWhileOpen, 1) << "begun while the dialog shows";
  EXPECT_EQ(Backup().engineBackups, 0) << "ended when it closed";
}

// The operation is chosen by clicking its row. Without a backup to restore, or with no row chosen,
// the integration stays disabled: Return does not press it, and the dialog ends only by Escape.
// With both, Return presses it and the confirmation follows: declined, it rolls nothing back;
// accepted, the rollback runs (and fails here, with no database open).
TEST_F(BackupBrowserDialogTest, AChosenOperationIsRolledBackToOnlyWithABackupAndAConfirmation) {
  Saves(5);
  const std::string backup = folder / "Data[0001].Q9BK";
  enum class Answer { kNone, kRollbackRan };
  struct Case {
    const char* name;
    bool backupExists;
    bool rowClicked;  // the first row, operation 1
    const char* keys;
    Answer answer;
  };
  const Case kCases[] = {{"no backup", false, true, "\r\r\x1B", Answer::kNone},
                         {"no row chosen", true, false, "\r\r\x1B", Answer::kNone},
                         {"declined", true, true, "\r\x1B", Answer::kNone},
                         {"confirmed", true, true, "\r\r", Answer::kRollbackRan}};
  for (const Case& c : kCases) {
    Backup().settings.lastBackupPath = c.backupExists ? backup : std::string();
    if (c.backupExists) std::ofstream(backup) << "set";
    int16_t answer = -1;
    RunWithEvents([&] { answer = OpenJournalBrowser(); }, [&] {
      if (c.rowClicked) ClickFirstRow();
      for (const char* k = c.keys; *k; ++k) DisplayInjectKeyDown(uint8_t(*k), 0);
    });
    if (c.answer == Answer::kNone) {
      EXPECT_EQ(answer, 1) << c.name;
    } else {
      EXPECT_NE(answer, 1) << c.name << ": the rollback was asked for";
      EXPECT_NE(answer, 0) << c.name << ": and refused without a database";
    }
    EXPECT_EQ(CurrentJournalState().currentOperation, 5) << c.name << ": the journal is as it was";
    TbFlushEvents(kTbEveryEvent, 0);
  }
}

// The form's window holds the plug-in panel over the area, its grid the journal's rows; a row
// clicked is the operation chosen, and "b_Integrate" follows the choice once a backup exists.
TEST_F(BackupBrowserDialogTest, ThePanelOverTheAreaShowsTheJournalsOperationsAndTheClickedRowIsChosen) {
  Saves(3);
  const std::string backup = folder / "Data[0001].Q9BK";
  std::ofstream(backup) << "set";
  Backup().settings.lastBackupPath = backup;
  int32_t rows = -1, children = 0;
  std::string firstCell, header;
  int64_t chosen = -1;
  bool enabledBefore = true, enabledAfter = false;
  int16_t answer = -1;
  xBackupPlugin* panel = nullptr;
  xBackupPlugInDialog* dialog = nullptr;
  const auto integrateEnabled = [](xBackupPlugInDialog* d) {
    return IsDialogObjectEnabled(d->GetContext(), reinterpret_cast<const unsigned char*>("\x0b" "b_Integrate"));
  };
  const int16_t n = Spawn([&](LanguageTask*) { answer = OpenJournalBrowser(); });
  ASSERT_GT(n, 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool escaped = false;
  while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
    if (!panel && TbGetWindowList()) {
      VWindow* window = VWindow::FromMacWindow(TbGetWindowList());
      for (int32_t i = 1; window && i <= window->CountChildren(); ++i)
        if (window->GetChild(i)->GetFrameKind() == VPlugIn::kFrameKind) {
          panel = static_cast<xBackupPlugin*>(window->GetChild(i));
          ++children;
        }
      if (!panel) continue;
      EXPECT_EQ(panel->GetWindowX(), 20);
      EXPECT_EQ(panel->GetWindowY(), 28);
      EXPECT_EQ(panel->GetGrid().GetWidth(), panel->GetWidth()) << "the grid fills the panel";
      rows = panel->GetGrid().GetRowCount();
      firstCell = panel->GetGrid().CellText(1, 1);
      header = panel->GetGrid().RowHeader(1);
      dialog = static_cast<xBackupPlugInDialog*>(panel->GetDialog());
      enabledBefore = integrateEnabled(dialog);
      ClickFirstRow();
      panel->InvalidateChildFrame(&panel->GetGrid());
    } else if (panel && !escaped && panel->GetSelectedOperation() != 0 && panel->GetPendingRegion().IsEmpty()) {
      chosen = panel->GetSelectedOperation();
      enabledAfter = integrateEnabled(dialog);
      DisplayInjectKeyDown(0x1B, 0);
      escaped = true;
    }
  }
  ASSERT_FALSE(ProcessIsAlive(n)) << "the process did not end";
  EXPECT_EQ(children, 1);
  EXPECT_EQ(rows, 3) << "a row per operation";
  EXPECT_EQ(firstCell, "New record");
  EXPECT_EQ(header, "1");
  EXPECT_FALSE(enabledBefore) << "no row chosen yet";
  EXPECT_EQ(chosen, 1) << "the first row is the first operation";
  EXPECT_TRUE(enabledAfter);
  EXPECT_TRUE(escaped) << "the collected refresh was flushed by the panel's idle events";
  EXPECT_EQ(answer, 1) << "closed by Escape: no rollback";
}

// The header menu's choices keep the grid's columns and the list of columns one: a field column
// appended, a column made a simple one of another kind, a column deleted, the last one kept.
TEST_F(BackupBrowserDialogTest, TheColumnChoicesKeepTheGridsColumnsWithItsList) {
  Saves(4);
  const VRect place(0, 0, 600, 200);
  xBackupPlugInCellView grid(nullptr, &place);
  ASSERT_EQ(grid.ReadJournalFile(path), 0);
  EXPECT_EQ(grid.GetRowCount(), 4) << "a row per operation";
  EXPECT_EQ(grid.GetColumnCount(), kBackupGridColumns);
  struct Step {
    const char* what;
    int32_t column;
    int16_t item, kind;
    std::vector<int16_t> kinds;  // the columns' kinds after it
  };
  const Step kSteps[] = {
      {"a field column added", 1, xBackupPlugInCellView::kMenuAddField, 0, {1, 2, 3, 4, 5, 9}},
      {"the field column made a simple one", 6, xBackupPlugInCellView::kMenuKind, 7, {1, 2, 3, 4, 5, 7}},
      {"a kind beyond the simple ones refused", 2, xBackupPlugInCellView::kMenuKind, 9, {1, 2, 3, 4, 5, 7}},
      {"the first column deleted", 1, xBackupPlugInCellView::kMenuDelete, 0, {2, 3, 4, 5, 7}},
      {"a field column added back", 3, xBackupPlugInCellView::kMenuAddField, 0, {2, 3, 4, 5, 7, 9}},
  };
  for (const Step& s : kSteps) {
    grid.ApplyColumnChoice(s.column, s.item, s.kind);
    std::vector<int16_t> kinds;
    for (int32_t c = 1; c <= grid.CountColumns(); ++c) kinds.push_back(grid.GetColumn(c)->GetKind());
    EXPECT_EQ(kinds, s.kinds) << s.what;
    EXPECT_EQ(grid.GetColumnCount(), grid.CountColumns()) << s.what;
  }
  EXPECT_EQ(grid.ColumnTitle(6), "Field");
  grid.ApplyColumnChoice(6, xBackupPlugInCellView::kMenuKind, 2);
  EXPECT_EQ(grid.GetColumn(6)->GetKind(), 2) << "a field column made a simple one";
  grid.ApplyColumnChoice(1, xBackupPlugInCellView::kMenuAddField, 0);
  grid.SetColumnField(7, 1, 1);
  EXPECT_EQ(static_cast<const xBackupColTableField*>(grid.GetColumn(7))->GetTable(), 0)
      << "no such table in this structure: the column waits for a choice";
  EXPECT_EQ(grid.ColumnTitle(7), "Field");
  EXPECT_EQ(grid.CellText(7, 1), "") << "the operations wrote no record of that table";
  grid.ApplyColumnChoice(7, xBackupPlugInCellView::kMenuDelete, 0);
  EXPECT_EQ(grid.ColumnTitle(5), "Record");
  while (grid.CountColumns() > 1) grid.ApplyColumnChoice(1, xBackupPlugInCellView::kMenuDelete, 0);
  grid.ApplyColumnChoice(1, xBackupPlugInCellView::kMenuDelete, 0);
  EXPECT_EQ(grid.GetColumnCount(), 1) << "the last column stays";
  EXPECT_EQ(grid.GetSelectedRow(), 0) << "no row chosen by the columns' changes";
}

}  // namespace
