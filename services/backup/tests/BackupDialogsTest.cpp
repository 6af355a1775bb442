// The backup's faces on the server, driven on the headless screen: the journal browser reached from
// the server window's menu, the backup gauge of the window, and the backup and restore dialogs run
// in a language process with their keys posted as the user types them.
#include <gtest/gtest.h>

#include <utility>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/HostDrawing.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "server/index/Journal.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/OpenDatabaseDialog.h"
#include "server/shell/ServerBackupPage.h"
#include "server/shell/ServerBackupServices.h"
#include "server/shell/ServerMenus.h"
#include "server/shell/ServerWindowProcess.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/VBackupJournal.h"
#include "services/backup/BackupPaths.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/values/LangValue.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupProgress.h"
#include "services/backup/BackupRestore.h"
#include "services/backup/xBackupPlugInDialog.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileFolderStream.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

std::string TitleOf(TbWindowPtr w) {
  unsigned char title[256] = {0};
  TbGetWTitle(w, title);
  return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

class BackupDialogsTest : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    ClearModalDialogScreen();
    ResetServerBackupPage();
    fSavedSystem = std::exchange(gVSystem, &fSystem);
    SetAlertsAllowed(true);
  }
  void TearDown() override {
    DisposeServerMenuBar();
    CloseJournal();
    ResetServerBackupPage();
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    gVSystem = fSavedSystem;  // the program's own, which maps extensions to file types
    LanguageProcessFixture::TearDown();
  }
  static void Type(const std::string& keys) {
    constexpr uint32_t kBackspace = 8, kBackspaceCode = 0x33;
    for (char c : keys) TbPostEvent(kTbKeyDown, uint8_t(c) == kBackspace ? kBackspace | kBackspaceCode << 8 : uint8_t(c));
  }
  // The body run in a language process until it ends; each time a new window shows, the next
  // keys are typed into it. The titles of the windows seen are kept.
  void RunWatching(std::function<void()> body, std::vector<std::string> keys = {}) {
    seen.clear();
    size_t windows = WindowCount();
    const int16_t n = Spawn([body](LanguageTask*) { body(); });
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t typed = 0;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
        if (!Saw(TitleOf(w))) seen.push_back(TitleOf(w));
      const size_t now = WindowCount();
      if (now > windows && typed < keys.size()) Type(keys[typed++]);
      windows = now;
    }
    ASSERT_FALSE(ProcessIsAlive(n)) << "the process did not end";
  }
  static size_t WindowCount() {
    size_t count = 0;
    for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) ++count;
    return count;
  }
  bool Saw(const std::string& title) const { return std::find(seen.begin(), seen.end(), title) != seen.end(); }
  void OpenTheJournal() {
    const std::string path = folder / "Data.Q9L";
    TbFileSpec spec{};
    TbPathToFileSpec(path.c_str(), &spec);
    SetJournalCurrentOperation(0);
    ASSERT_EQ(OpenJournal(&spec), 0);
  }
  // An archive of one file, as a backup writes it.
  std::string MakeArchive(const std::string& name, const std::string& contents) {
    const std::string source = folder / "source";
    std::filesystem::create_directories(source);
    std::ofstream(source + "/" + name) << contents;
    const std::string archive = folder / "Base[0001].Q9BK";
    VFileFolderStream stream;
    stream.SetArchiveFile(BackupPathText(archive));
    stream.SetBaseFolder(BackupPathText(source + "/"));
    stream.AddFile(new VFile(BackupPathText(source + "/" + name), 0, 0, kFileKeepsExtension), nullptr, BackupPathText(""));
    EXPECT_EQ(stream.Write(), 0);
    return archive;
  }

  VSystem fSystem;

  VSystem* fSavedSystem = nullptr;
  TempFolder folder;
  std::vector<std::string> seen;
};

// The window and its bar as the server window process makes them.
struct ServerBar {
  ServerBar() {
    const TbRect bounds{60, 40, 300, 600};
    window = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x06Server"), true, 0,
                          kTbInFrontOfAll, true, 0);
    SetUpServerMenuBar(TbGetWindowHWND(window));
  }
  ~ServerBar() {
    DisposeServerMenuBar();
    TbDisposeWindow(window);
  }
  TbWindowPtr window = nullptr;
};

const int32_t kJournalItem = ServerMenuItem(kServerFileMenu, kFileJournalBrowserItem);

TEST_F(BackupDialogsTest, TheServerMenuOpensTheJournalBrowserWhileAJournalIsInUse) {
  ServerBar bar;
  EXPECT_EQ(ServerMenuItemText(kJournalItem), "Journal Browser...");
  Type("\x1B");
  RunWatching([] { HandleServerMenuChoice(kJournalItem); });
  EXPECT_FALSE(ServerMenuItemEnabled(kJournalItem)) << "no journal is in use";
  EXPECT_FALSE(Saw("Journal")) << "the browser did not open";
  TbFlushEvents(kTbEveryEvent, 0);

  OpenTheJournal();
  Backup().scheduler = std::make_unique<VBackupScheduler>(Backup().settings);
  Backup().scheduler->Activate();
  RunWatching([] { HandleServerMenuChoice(kJournalItem); }, {"\x1B"});
  EXPECT_TRUE(ServerMenuItemEnabled(kJournalItem));
  EXPECT_TRUE(Saw("Journal")) << "the browser opened from the menu, titled by its text";
  EXPECT_TRUE(Backup().scheduler->IsActive()) << "the scheduler runs again after it";
}

TEST_F(BackupDialogsTest, TheServerMenusBackupOpensTheBackupDialogInAProcessOfItsOwn) {
  ServerBar bar;
  const int32_t item = ServerMenuItem(kServerFileMenu, kFileBackupItem);
  EXPECT_EQ(ServerMenuItemText(item), "Back Up...");
  std::vector<std::string> shown;
  // As at start-up: a database open, its backup objects not made yet by the first periodic pass.
  std::ofstream(folder / "Base.Q9B", std::ios::trunc) << "structure";
  TbPathToFileSpec((folder / "Base.Q9B").c_str(), &gDatabase.structureSpec);
  gDatabase.databaseOpen = gDatabase.dataFileOpen = true;
  ReleaseBackupObjects();
  Backup().place = BackupDatabasePlace{};
  RunWatching([&] {
    HandleServerMenuChoice(item);
    const int16_t n = BackupDialogs().dialogProcess;
    EXPECT_GT(n, 0) << "the dialog's process";
    while (n > 0 && ProcessIsAlive(n)) {
      if (DialogContext* c = BackupDialogs().backupDialog; c && shown.empty())
        for (const char* v : {"txt_LastSaveDate", "txt_LastSaveTime", "txt_Message", "txt_BackupFullName"}) {
          // A variable never set is a number, shown as 0.
          LangValue value;
          const bool text = GetDialogVariableValue(c, v, &value) && (value.tag == 0 || value.tag == 2);
          shown.push_back(text ? DialogVariableString(c, v) : "not a text");
        }
      YieldToScheduler();
    }
  }, {"\x1B"});
  EXPECT_TRUE(Saw("Backup"));
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3), (std::vector<std::string>{"", "", ""}))
      << "no backup yet: no date, time or message (not 0)";
  EXPECT_EQ(shown[3], Backup().settings.destinationFolder) << "the settings read before the dialog shows them";
  EXPECT_EQ(shown[3], folder.Path() + "/") << "the database's folder, the default destination";
  EXPECT_EQ(BackupDialogs().dialogProcess, 0) << "closed by Escape, its process ended";
  ReleaseBackupObjects();
  gDatabase.databaseOpen = gDatabase.dataFileOpen = false;
  gDatabase.structureSpec = TbFileSpec{};
}

// Each value of the backup dialog follows its label on its row: the last backup's date, the
// destination and the progress.
TEST_F(BackupDialogsTest, TheBackupDialogsValuesFollowTheirLabels) {
  struct Case { const char* label; const char* value; };
  const Case kCases[] = {{"Last backup:", "txt_LastSaveDate"}, {"Destination:", "txt_BackupFullName"},
                         {"Progress:", "thermo_Save"}};
  RunWatching([&] {
    DialogContext* c = OpenDialog("BackupPreferences", nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
    ASSERT_NE(c, nullptr);
    auto* form = static_cast<VFormContext*>(c->form);
    for (const Case& k : kCases) {
      VFormObject* value = form->FindFormObjectByVariable(k.value);
      ASSERT_NE(value, nullptr) << k.value;
      const ObjectRect at = value->GetRecord()->rect;
      bool labelled = false;
      for (VFormObject* o : form->CurrentObjects()) {
        const RuntimeObjectRecord& r = *o->GetRecord();
        labelled |= r.type == kRecordText && r.text == k.label && r.rect.top == at.top && r.rect.right <= at.left;
      }
      EXPECT_TRUE(labelled) << k.value << " after " << k.label;
    }
    CloseDialog(c, false);
  });
}

TEST_F(BackupDialogsTest, TheWindowsGaugeFollowsTheBackupAndGoesAtItsEnd) {
  ShowBackupProgressOnPage(false, 0, 0, 0);
  ShowBackupProgressOnPage(true, 0, 0, 0);
  EXPECT_TRUE(ServerBackupPage().gaugeShown) << "shown at the start";
  struct Case {
    uint64_t done, total;
    int32_t gauge;
  };
  const Case kCases[] = {{25, 100, 50}, {3ull << 33, 6ull << 33, 100}, {0, 0, 0}, {7, 5, 200}};
  for (const Case& c : kCases) {
    ShowBackupProgressOnPage(false, 1, c.done, c.total);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do ShowBackupProgressOnPage(true, 0, 0, 0);
    while (ServerBackupPage().gauge != c.gauge && std::chrono::steady_clock::now() < limit);
    EXPECT_EQ(ServerBackupPage().gauge, c.gauge) << c.done << " of " << c.total;
  }
  ShowBackupProgressOnPage(false, 2, 0, 0);
  ShowBackupProgressOnPage(true, 0, 0, 0);
  EXPECT_FALSE(ServerBackupPage().gaugeShown) << "hidden at the end";
}

TEST_F(BackupDialogsTest, TheStagesOfABackupReachTheWindowWithTheirMessages) {
  struct Case {
    BackupProgressStage stage;
    const char* message;
  };
  const Case kCases[] = {{kStageArchive, "Writing the archive..."},
                         {kStageLogBackup, "Writing the journal backup..."},
                         {kStageArchiveVerify, "Verifying the archive..."},
                         {kStageLogVerify, "Verifying the journal backup..."}};
  for (const Case& c : kCases) {
    uint8_t cancel = 0;
    ReportBackupProgress(c.stage, 0, 0, 10, &cancel);
    ShowBackupProgressOnPage(true, 0, 0, 0);
    EXPECT_EQ(ServerBackupPage().message, c.message);
    EXPECT_TRUE(ServerBackupPage().gaugeShown) << c.message;
    EXPECT_EQ(cancel, 0) << c.message;
  }
  EXPECT_EQ(ProgressPercent(uint64_t(1) << 40, uint64_t(1) << 41), 50) << "totals beyond 31 bits";
}

// The window's line tells the last backup with its date as the user's locale shows dates; the
// backup log, a file, keeps one fixed form whatever the locale.
TEST_F(BackupDialogsTest, TheWindowsLineTellsTheLastBackupInTheUsersDateOrder) {
  EXPECT_EQ(Installed<ServerBackupServices>().backupStatus(), "") << "before the first backup";
  Backup().settings.currentBackupSet = 3;
  Backup().settings.lastBackupDate = CivilDate{2026, 12, 28};
  Backup().settings.lastBackupTime = 14 * 3600 + 5 * 60 + 9;
  struct Case {
    const char* locale;
    const char* shown;
  };
  const Case kCases[] = {{"en_US.UTF-8", "12/28/2026"}, {"de_DE.UTF-8", "28.12.2026"}, {"ja_JP.UTF-8", "2026/12/28"}};
  VSystem* const saved = gVSystem;
  for (const Case& c : kCases) {
    ::setenv("LC_ALL", c.locale, 1);
    VSystem system;
    ::unsetenv("LC_ALL");
    gVSystem = &system;
    EXPECT_EQ(Installed<ServerBackupServices>().backupStatus(), std::string(c.shown) + " 14:05:09, set 3") << c.locale;
    Backup().backupState = 1409;
    EXPECT_EQ(BackupStatusLine(), std::string(c.shown) + " 14:05:09, set 3; the last one failed (1409)") << c.locale;
    Backup().backupState = 1407;
    Backup().settings.destinationFolder = "/a file/sets/";
    EXPECT_EQ(BackupStatusLine(), std::string(c.shown) +
                                      " 14:05:09, set 3; the last one failed (1407): the destination folder /a file/sets/ "
                                      "cannot be created")
        << c.locale;
    Backup().backupState = -1;
    EXPECT_EQ(VBackupJournal::MomentText(CivilMoment{CivilDate{2026, 12, 28}, 14 * 3600 + 5 * 60 + 9}),
              "2026-12-28 14:05:09")
        << c.locale;
  }
  gVSystem = saved;
}

TEST_F(BackupDialogsTest, TheQuestionsAnswerAsTheirButtonsAndRadiosAreSet) {
  struct Case {
    const char* keys;
    bool restore;
  };
  for (const Case& c : {Case{"\r", true}, Case{"\x1B", false}}) {
    bool answer = !c.restore;
    RunWatching([&] { answer = AskRestoreDamagedData(); }, {c.keys});
    EXPECT_EQ(answer, c.restore) << int(c.keys[0]);
    EXPECT_EQ(BackupDialogs().backupDialog, nullptr);
  }
  struct Integrate {
    const char* keys;
    int32_t answer;
  };
  // The accept button holds the focus; Tab reaches the radios, Space presses one, Tab comes back.
  for (const Integrate& c : {Integrate{"\r", 1}, Integrate{"\t\t \t\r", 2}}) {
    int32_t answer = 0;
    RunWatching([&] { answer = AskIntegrateJournal(); }, {c.keys});
    EXPECT_EQ(answer, c.answer) << c.keys;
    TbFlushEvents(kTbEveryEvent, 0);
  }
}

TEST_F(BackupDialogsTest, ARestoreToAChosenFolderUnpacksThereAndPutsTheSettingsAside) {
  const std::string archive = MakeArchive("Data.Q9D", "the records");
  std::string destination;
  int16_t result = -1;
  RunWatching([&] { result = RestoreArchiveTo(archive, "", &destination); }, {"\x1B"});
  EXPECT_EQ(result, 218) << "cancelled";
  EXPECT_EQ(destination, archive + "-Restore") << "the default folder";
  EXPECT_FALSE(std::filesystem::exists(archive + "-Restore")) << "nothing unpacked";
  TbFlushEvents(kTbEveryEvent, 0);

  // The focus is in the folder's entry; Tab moves it on to the restore button, Space presses it.
  RunWatching([&] { result = RestoreArchiveTo(archive, "", &destination); }, {"\t "});
  EXPECT_EQ(result, 0) << ::testing::PrintToString(seen);
  std::ifstream restored(archive + "-Restore/Data.Q9D");
  std::string text;
  std::getline(restored, text);
  EXPECT_EQ(text, "the records");
  EXPECT_EQ(BackupDialogs().dialogProcess, 0) << "the restore process ended";
}

// The folder's entry, focused as the restore dialog opens, shows the folder on white: its editor
// drew only the text, over a black buffer.
TEST_F(BackupDialogsTest, TheRestoreDialogsFolderEntryIsDrawnOnWhite) {
  const std::string archive = MakeArchive("Data.Q9D", "the records");
  const int16_t n = Spawn([&](LanguageTask*) { RestoreArchiveTo(archive, "", nullptr); });
  ASSERT_GT(n, 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int passes = 0, black = -1;
  constexpr ObjectRect kFolderEntry{44, 20, 64, 330};
  while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
    TbWindowPtr front = TbFrontWindow();
    if (!BackupDialogs().restorePathDialog || !front || black >= 0 || ++passes < 20) continue;
    HDC dc = TbGetPortHDCOf(&front->port);
    black = 0;
    for (int16_t v = kFolderEntry.top + 2; v < kFolderEntry.bottom - 2; ++v)
      for (int16_t h = kFolderEntry.left + 2; h < kFolderEntry.right - 2; ++h) black += GetPixel(dc, h, v) == RGB(0, 0, 0);
    Type("\x1B");
  }
  ASSERT_FALSE(ProcessIsAlive(n)) << "the dialog did not end";
  const int area = (kFolderEntry.bottom - kFolderEntry.top - 4) * (kFolderEntry.right - kFolderEntry.left - 4);
  EXPECT_GE(black, 0) << "the dialog was not seen";
  EXPECT_LT(black, area / 5) << black << " black pixels of " << area;
}

// The open-database dialog's restore of a recent backup: the outcome told (nothing when cancelled)
// with the folder restored into or the reason of the failure; a failed restore leaves no folder, and
// the server never starts the desktop's file manager.
TEST_F(BackupDialogsTest, TheOpenDatabaseDialogsRestoreTellsItsOutcomeWhereOrWhy) {
  const std::string archive = MakeArchive("Data.Q9D", "the records");
  const std::string damaged = folder / "Damaged.Q9BK";
  std::ofstream(damaged) << "not an archive";
  const std::string manager = folder / "manager", asked = folder / "asked";
  std::ofstream(manager) << "#!/bin/sh\necho \"$1\" >> '" << asked << "'\n";
  std::filesystem::permissions(manager, std::filesystem::perms::owner_all);
  ::setenv("Q9_FILE_MANAGER", manager.c_str(), 1);
  SetAlertsAllowed(false);  // the message then goes to the standard error
  struct Case {
    std::string archive, keys;
    int16_t result;
    std::string told;
  };
  const Case kCases[] = {
      {archive, "\x1B", 218, ""},
      {damaged, "\t ", 220, "The archive could not be restored. The archive is damaged."},
      {archive, "\t ", 0, "The archive is restored. " + archive + "-Restore"},
  };
  for (const Case& c : kCases) {
    int16_t result = -1;
    ::testing::internal::CaptureStderr();
    RunWatching([&] { result = RestoreArchive(c.archive); }, {c.keys});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.result) << c.archive << c.keys;
    if (c.told.empty()) EXPECT_EQ(err, "") << c.keys;
    else EXPECT_NE(err.find(c.told), std::string::npos) << err;
    TbFlushEvents(kTbEveryEvent, 0);
  }
  ::unsetenv("Q9_FILE_MANAGER");
  std::ifstream restored(archive + "-Restore/Data.Q9D");
  std::string text;
  std::getline(restored, text);
  EXPECT_EQ(text, "the records");
  EXPECT_FALSE(std::filesystem::exists(damaged + "-Restore")) << "a failed restore leaves no folder";
  EXPECT_FALSE(std::filesystem::exists(asked)) << "the server started the file manager";
  EXPECT_EQ(RestoreArchive(folder / "Missing.Q9BK"), kTbFnfErr) << "no archive, nothing asked";
}

// "Settings..." opens the settings pages over the backup dialog; both close by Escape.
TEST_F(BackupDialogsTest, TheBackupDialogsSettingsButtonOpensTheSettingsPages) {
  Backup().place.folder = folder.Path() + "/";
  RunWatching([] { RunBackupDialog(); }, {"\t ", "\x1B\x1B"});
  EXPECT_TRUE(Saw("Backup"));
  EXPECT_TRUE(Saw("Backup Settings")) << ::testing::PrintToString(seen);
  Backup().place = BackupDatabasePlace{};
}

// "Choose..." asks for the folder in the chooser (the request dialog): the folder typed there becomes
// the destination, and the restore unpacks into it. A folder that does not exist is not taken.
TEST_F(BackupDialogsTest, TheFolderChosenForARestoreIsWhereItUnpacks) {
  const std::string archive = MakeArchive("Data.Q9D", "chosen");
  const std::string chosen = folder / "chosen";
  std::filesystem::create_directories(chosen);
  const std::string clear(200, '\x08');
  // The focus is in the folder's entry: three Tabs reach "Choose...", Space presses it; after the
  // chooser, Tab twice reaches the restore button.
  struct Case {
    std::string typed;
    std::string destination;
  };
  const Case kCases[] = {{chosen, chosen + "/"}, {folder / "missing", archive + "-Restore"}};
  for (const Case& c : kCases) {
    std::string destination;
    int16_t result = -1;
    RunWatching([&] { result = RestoreArchiveTo(archive, "", &destination); }, {"\t\t\t ", clear + c.typed + "\r\t\t "});
    EXPECT_EQ(result, 0) << c.typed;
    EXPECT_EQ(destination, c.destination) << c.typed;
    std::ifstream restored(c.destination + "/Data.Q9D");
    std::string text;
    std::getline(restored, text);
    EXPECT_EQ(text, "chosen") << c.typed;
    TbFlushEvents(kTbEveryEvent, 0);
  }
}

}  // namespace
