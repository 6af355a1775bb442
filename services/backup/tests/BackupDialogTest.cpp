// The backup dialog over a database open in this program: Space on its first button starts the
// backup, whose stages show in the dialog, and the dialog closes by itself when the set is whole.
// A data file found damaged at the opening is restored from the last set once the user agrees.
#include <gtest/gtest.h>

#include <utility>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Records.h"
#include "server/engine/Transactions.h"
#include "server/index/Journal.h"
#include "server/requests/tests/TestServer.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/TableLayout.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/BackupCodes.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupSettings.h"
#include "toolbox/dialogs/BackupPaths.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"
#include "tests/ModalDialogScreen.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VSystem.h"

namespace {

class BackupDialogOverADatabase : public ServerShellFixture {
 protected:
  void SetUp() override {
    ServerShellFixture::SetUp();
    ClearModalDialogScreen();
    fSavedSystem = std::exchange(gVSystem, &fSystem);
    SetAlertsAllowed(true);
  }
  void TearDown() override {
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    gVSystem = fSavedSystem;  // the program's own, which maps extensions to file types
    ServerShellFixture::TearDown();
  }
  static size_t WindowCount() {
    size_t count = 0;
    for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) ++count;
    return count;
  }

  // The body run in a language process with the keys waiting in the queue, read by the dialogs
  // it opens one after the other.
  void RunTyping(std::function<void()> body, const std::string& keys) {
    fBody = std::move(body);
    for (char c : keys) TbPostEvent(kTbKeyDown, uint8_t(c));
    const int16_t n = NewLanguageProcess(RunBody, 2, 512 * 1024, reinterpret_cast<const unsigned char*>("\x04Test"));
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    ASSERT_FALSE(ProcessIsAlive(n)) << "the process did not end";
  }
  // The same, each group of keys typed once its moment has come (a dialog that waits for a
  // process would otherwise take the keys meant for the one after it).
  struct Typing {
    std::function<bool()> when;
    std::string keys;
  };
  void RunTypingInStages(std::function<void()> body, const std::vector<Typing>& stages) {
    fBody = std::move(body);
    const int16_t n = NewLanguageProcess(RunBody, 2, 512 * 1024, reinterpret_cast<const unsigned char*>("\x04Test"));
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    size_t typed = 0;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      if (typed < stages.size() && stages[typed].when())
        for (char c : stages[typed++].keys) TbPostEvent(kTbKeyDown, uint8_t(c));
      RunSchedulerPass(true);
    }
    ASSERT_FALSE(ProcessIsAlive(n)) << "the process did not end; key groups typed: " << typed;
  }
  static void RunBody() { fBody(); }
  static void BackUpOnce() {
    const int16_t n = StartBackupProcess();
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (BackupProcessRuns() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    ASSERT_EQ(Backup().backupState, 0);
  }
  void PatchByte(const std::string& name, size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = Bytes(name);
    ASSERT_GT(bytes.size(), at);
    bytes[at] = value;
    Write(name, bytes);
  }

  static inline std::function<void()> fBody;
  VSystem fSystem;
  VSystem* fSavedSystem = nullptr;
};

// The structure keeps the path of its last backup and of its settings file as its own resources.
TEST_F(BackupDialogOverADatabase, TheStructureRemembersItsLastBackupAndItsSettingsFile) {
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  CreateBackupObjects();
  BackUpOnce();
  VText last;
  ASSERT_EQ(LoadLastBackupPath(&last), 0);
  unsigned char text[256] = {0};
  last.ToPString(text, sizeof text, kCharSetMac);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), Backup().settings.lastBackupPath);
  ReleaseBackupObjects();
  CreateBackupObjects();  // the settings file now exists, written by the backup
  VText settings;
  ASSERT_EQ(LoadBackupSettingsPath(&settings), 0);
  settings.ToPString(text, sizeof text, kCharSetMac);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), GetBackupSettingsPath(Backup().place));
  ReleaseBackupObjects();
  Close();
}

// Whether the damaged data file was set aside under its time-stamped name.
bool DamagedDataKept(const std::string& folder) {
  const std::regex stamped("Base [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}h[0-9]{2}m[0-9]{2}\\.Q9D");
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (std::regex_match(entry.path().filename().string(), stamped)) return true;
  return false;
}

TEST_F(BackupDialogOverADatabase, ADamagedDataFileIsRestoredFromTheLastSetWhenTheUserAgrees) {
  constexpr size_t kStateByte = 4;
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  CreateBackupObjects();
  BackUpOnce();
  ReleaseBackupObjects();
  Close();
  struct Case {
    const char* name;
    const char* keys;  // the question's, then the restore dialog's
    bool restored;
  };
  const Case kCases[] = {{"declined", "\x1B", false}, {"agreed", "\r\r", true}};
  SetAlertsAllowed(false);  // the damage is told as a line; the backup's questions are forms
  for (const Case& c : kCases) {
    PatchByte("Base.Q9D", kStateByte, 1);
    int16_t opened = -1;
    RunTyping([&] { opened = OpenDatabase(SpecOf("Base.Q9B")); }, c.keys);
    EXPECT_EQ(opened == 0, c.restored) << c.name << ": " << opened;
    EXPECT_EQ(gDatabase.dataFileOpen, c.restored) << c.name;
    EXPECT_EQ(DamagedDataKept(folder.Path()), c.restored) << c.name;
    EXPECT_EQ(Bytes("Base.Q9D").at(kStateByte), c.restored ? 0 : 1) << c.name << ": the set's data file is in place";
    EXPECT_FALSE(std::filesystem::exists(folder / "Damaged-Restore")) << c.name << ": nothing left beside";
    Close();
  }
}

// With a journal in use and its integration not automatic, the restore asks whether to integrate
// it: yes, the opening goes on in it (replaying what it holds beyond the set); no, it is kept aside
// and a new one begins at the restored data's last operation, so no number is given twice.
TEST_F(BackupDialogOverADatabase, AfterARestoreTheJournalIsIntegratedOrSetAsideAsTheUserAnswers) {
  constexpr size_t kStateByte = 4;
  struct Case {
    const char* name;
    const char* keys;  // the integration question's, after the damage question and the restore dialog
    bool setAside;
  };
  const Case kCases[] = {{"integrated", "\r", false}, {"not integrated", "\t\t \t\r", true}};
  for (const Case& c : kCases) {
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directories(folder.Path());
    ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0) << c.name;
    const TbFileSpec journal = SpecOf("Base.Q9L");
    ASSERT_EQ(OpenJournal(&journal), 0) << c.name;
    CreateBackupObjects();
    Backup().settings.automaticLogIntegration = false;
    std::string problem;
    ASSERT_EQ(WriteBackupSettings(GetBackupSettingsPath(Backup().place), Backup().place, Backup().settings, &problem), 0) << problem;
    BackUpOnce();
    ASSERT_FALSE(Backup().settings.lastBackupLogPath.empty()) << c.name << ": the set has a journal backup";
    ReleaseBackupObjects();
    Close();
    SetAlertsAllowed(false);
    PatchByte("Base.Q9D", kStateByte, 1);
    int16_t opened = -1;
    // The damage question, the restore dialog once it shows, the integration question once it is gone.
    bool restoreShown = false;
    const auto restoreShows = [&] { return restoreShown = BackupDialogs().manualRestoreDialog != nullptr; };
    const auto restoreEnded = [&] { return restoreShown && !BackupDialogs().manualRestoreDialog; };
    RunTypingInStages([&] { opened = OpenDatabase(SpecOf("Base.Q9B")); },
                      {{[] { return true; }, "\r"}, {restoreShows, "\r"}, {restoreEnded, c.keys}});
    EXPECT_EQ(opened, 0) << c.name;
    EXPECT_TRUE(JournalIsOn()) << c.name << ": journaling goes on";
    EXPECT_TRUE(std::filesystem::exists(folder / "Base.Q9L")) << c.name;
    EXPECT_EQ(std::filesystem::exists(folder / "Base.Q9L.not-integrated"), c.setAside) << c.name;
    EXPECT_EQ(CurrentJournalState().currentOperation, JournalCurrentOperation()) << c.name;
    Close();
    SetAlertsAllowed(true);
    TbFlushEvents(kTbEveryEvent, 0);
  }
}

TEST_F(BackupDialogOverADatabase, ItsButtonBacksUpAndTheDialogClosesAtTheEnd) {
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  CreateBackupObjects();
  const int16_t n = StartBackupDialogProcess();
  ASSERT_GT(n, 0);
  EXPECT_EQ(StartBackupDialogProcess(), n) << "one dialog process at a time";
  bool typed = false, stageShown = false;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
    if (!typed && WindowCount() > 0) {
      TbPostEvent(kTbKeyDown, ' ');
      typed = true;
    }
    stageShown |= !BackupDialogs().message.empty();
  }
  ASSERT_FALSE(ProcessIsAlive(n)) << "the dialog did not close";
  EXPECT_TRUE(stageShown) << "the backup's stages were shown";
  EXPECT_EQ(Backup().backupState, 0);
  EXPECT_EQ(Backup().settings.currentBackupSet, 1);
  EXPECT_TRUE(std::filesystem::exists(Backup().settings.lastBackupPath)) << Backup().settings.lastBackupPath;
  EXPECT_EQ(BackupDialogs().dialogProcess, 0);
  EXPECT_EQ(BackupDialogs().backupDialog, nullptr);
}

// The process showing the backup dialog ends when it is asked to, taking its window with it, and a
// dialog can be opened again after it.
TEST_F(BackupDialogOverADatabase, ItsProcessAskedToEndEndsAndTakesTheWindowAway) {
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  CreateBackupObjects();
  const int16_t n = StartBackupDialogProcess();
  ASSERT_GT(n, 0);
  const auto passUntil = [](const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    return done();
  };
  ASSERT_TRUE(passUntil([] { return WindowCount() > 0; })) << "the dialog is shown";
  GetProcessRecord(n)->fAbortRequested = 1;
  EXPECT_TRUE(passUntil([n] { return !ProcessIsAlive(n); })) << "the process ended";
  EXPECT_EQ(WindowCount(), 0u);
  EXPECT_EQ(BackupDialogs().dialogProcess, 0);
  EXPECT_EQ(BackupDialogs().backupDialog, nullptr);
  EXPECT_EQ(Backup().settings.currentBackupSet, 0) << "nothing was backed up";
}

// A process validating a transaction of new records, its slice over at each record, so that it
// holds the engine's write section across many passes of the scheduler.
constexpr int32_t kSlowRecords = 400;

void ValidateSlowly() {
  EngineStartTransaction(false);
  for (int32_t key = 0; key < kSlowRecords; ++key) {
    EngineLoadCurrentRecord(kNewRecord, 1, false, false);
    TableSelectionState* s = TableState(1);
    const std::string name = "item " + std::to_string(key);
    Fields f;
    f.W(1).W(2).L(key).L(int32_t(name.size())).Bytes(name);
    TbSetHandleSize(s->recordData, int32_t(f.bytes.size()));
    std::memcpy(*s->recordData, f.bytes.data(), f.bytes.size());
    s->changed = 1;
    SaveCurrentRecord(1, false);
  }
  SetProcessTimeSlice(CurrentProcessNumber(), 0);
  YieldToScheduler();  // the slice of 0 counts from the next turn
  EngineValidateTransaction(false);
}

// A backup that transactions keep from starting (1405) closes the backup dialog it was started from.
TEST_F(BackupDialogOverADatabase, TransactionsThatKeepTheBackupFromStartingCloseTheDialog) {
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  const std::vector<FieldDefinition> fields = {{"Key", kFieldLong, 0, 0}, {"Name", kFieldText, 0, 0}};
  ASSERT_EQ(DefineTable(1, "Items", GetTableDescriptor(1), fields), 0);
  CreateBackupObjects();
  BackupSettings settings = Backup().settings;
  settings.waitForEndOfTransaction = false;
  settings.transactionTimeout = 0;
  std::string problem;
  ASSERT_EQ(WriteBackupSettings(GetBackupSettingsPath(Backup().place), Backup().place, settings, &problem, true), 0)
      << problem;
  ReleaseBackupObjects();
  CreateBackupObjects();
  const int16_t dialog = StartBackupDialogProcess();
  ASSERT_GT(dialog, 0);
  const auto passUntil = [](const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    return done();
  };
  ASSERT_TRUE(passUntil([] { return BackupDialogs().backupDialog != nullptr && WindowCount() > 0; }));
  const int16_t validation = NewLanguageProcess(ValidateSlowly, 2, 512 * 1024, reinterpret_cast<const unsigned char*>("\x0aValidation"));
  ASSERT_GT(validation, 0);
  ASSERT_TRUE(passUntil([] { return WriteSectionOwner() >= 0; })) << "the validation holds the write section";
  // Held there, between two of its records, until the backup has tried.
  constexpr uint32_t kHeld = 3600 * 60;
  DelayProcess(validation, kHeld);
  TbPostEvent(kTbKeyDown, ' ');
  EXPECT_TRUE(passUntil([&] { return !ProcessIsAlive(dialog); })) << "the dialog did not close";
  EXPECT_EQ(Backup().backupState, kBackupTransactionsRunning);
  EXPECT_EQ(BackupDialogs().backupDialog, nullptr);
  EXPECT_EQ(Backup().settings.currentBackupSet, 0) << "no set was made";
  DelayProcess(validation, 0);
  EXPECT_TRUE(passUntil([&] { return !BackupProcessRuns() && !ProcessIsAlive(validation); }));
  EXPECT_EQ(WriteSectionOwner(), -1);
}

}  // namespace
