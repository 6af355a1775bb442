// The backup's settings pages: the rules of what may be added to a backup, and the settings dialog
// run in a language process on the headless screen, clicked and typed into as a user does, its
// settings file read back from the disk.
#include <gtest/gtest.h>

#include <utility>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_ChoiceList.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/CurrentDatabase.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/VBackupPref.h"
#include "tests/DialogTitleFit.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/VSystem.h"

namespace {

BackupDatabasePlace PlaceIn(const std::string& folder) {
  BackupDatabasePlace place;
  place.folder = folder + "/";
  place.structureFile = folder + "/Base.Q9B";
  place.dataFile = folder + "/Base.Q9D";
  return place;
}

TEST(BackupSettingsRules, AFileInsideTheDatabaseFolderIsStoredRelativeAndDatabaseFilesAreRefused) {
  const BackupDatabasePlace place = PlaceIn("/db");
  const std::vector<std::string> listed = {"./Docs/listed.txt"};
  struct Case {
    const char* path;
    const char* entry;  // "" refused
  };
  const Case kCases[] = {{"/db/Docs/a.txt", "./Docs/a.txt"}, {"/other/b.txt", "/other/b.txt"},
                         {"/db/Base.Q9B", ""},               {"/db/base.q9r", ""},
                         {"/db/BASE.rsr", ""},               {"/db/Base.Q9D", ""},
                         {"/db/Docs/listed.txt", ""},        {"/db/Base.Q9D.old", "./Base.Q9D.old"}};
  for (const Case& c : kCases) EXPECT_EQ(IncludedFileEntry(c.path, place, listed), c.entry) << c.path;
}

TEST(BackupSettingsRules, TheDatabaseFolderWhatHoldsItAndItsPreferencesAreRefused) {
  const BackupDatabasePlace place = PlaceIn("/data/db");
  struct Case {
    const char* folder;
    bool accepted;
  };
  const Case kCases[] = {{"/data/db/", false},         {"/data/db", false},  {"/data/", false},
                         {"/data/db/Preferences/x/", false}, {"/other/", true}, {"/data/db/Docs/", true},
                         {"/data/dbx/", true}};
  for (const Case& c : kCases) EXPECT_EQ(FolderMayBeIncluded(c.folder, place), c.accepted) << c.folder;
  EXPECT_TRUE(IsNetworkPath("\\\\server\\share"));
  EXPECT_TRUE(IsNetworkPath("//server/share"));
  EXPECT_FALSE(IsNetworkPath("/home/backups/"));
}

TEST(BackupSettingsRules, RetryAfterIsShownInMinutesOrHours) {
  struct Case {
    int32_t seconds, count, unit;
  };
  const Case kCases[] = {{5400, 90, 1}, {7200, 2, 2}, {60, 1, 1}, {3600, 1, 2}, {0, 0, 2}};
  for (const Case& c : kCases) {
    const RetryShown shown = RetryAfterShown(c.seconds);
    EXPECT_EQ(shown.count, c.count) << c.seconds;
    EXPECT_EQ(shown.unit, c.unit) << c.seconds;
  }
}

// What the pages write ("Backup.xml") is whole after the writer is killed at any moment: a child
// writes the settings over and over, telling each write as it ends; it is killed after a chosen
// count, most likely in the middle of the next, and the file then reads as one of the writes.
TEST(BackupSettingsRules, TheSettingsFileSurvivesAWriterKilledMidWrite) {
  TempFolder folder;
  const BackupDatabasePlace place = PlaceIn(folder.Path());
  const std::string path = GetBackupSettingsPath(place);
  for (int round = 0; round < 8; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      BackupSettings settings;
      SetDefaultBackupSettings(settings, place);
      for (int32_t n = 1;; ++n) {
        settings.setNumberValue = n;
        settings.includesFiles.assign(size_t(n % 50), "./Docs/file.txt");
        std::string problem;
        if (WriteBackupSettings(path, place, settings, &problem) != 0) _exit(2);
        const char written = 1;
        if (write(pipeFds[1], &written, 1) != 1) _exit(3);
      }
    }
    close(pipeFds[1]);
    const int writes = 3 + round * 7;
    char byte = 0;
    for (int n = 0; n < writes; ++n) ASSERT_EQ(read(pipeFds[0], &byte, 1), 1) << "the writer stopped";
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeFds[0]);
    BackupSettings stored;
    std::string problem;
    ASSERT_EQ(ReadBackupSettings(path, place, stored, &problem), 0) << "round " << round;
    EXPECT_TRUE(problem.empty()) << "round " << round << ": " << problem;
    EXPECT_GE(stored.setNumberValue, writes) << "round " << round << ": a finished write is kept";
    EXPECT_EQ(stored.includesFiles.size(), size_t(stored.setNumberValue % 50)) << "round " << round << ": one write whole";
  }
}

class BackupSettingsPagesTest : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    ClearModalDialogScreen();
    fSavedSystem = std::exchange(gVSystem, &fSystem);
    SetAlertsAllowed(true);
    std::ofstream(folder / "Base.Q9B") << std::string(4096, 's');
    std::ofstream(folder / "Base.Q9D") << std::string(8192, 'd');
    Backup().place = PlaceIn(folder.Path());
    SetDefaultBackupSettings(Backup().settings, Backup().place);
  }
  void TearDown() override {
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    gVSystem = fSavedSystem;  // the program's own, which maps extensions to file types
    LanguageProcessFixture::TearDown();
  }

  // A step of the user, tried at each pass once the dialog is open and the input before it was
  // taken, until it answers that it is done (a click waits for its object to show).
  using Step = std::function<bool()>;
  void RunDialog(std::vector<Step> steps) {
    applied = false;
    const int16_t n = Spawn([this](LanguageTask*) { applied = RunBackupSettingsDialog(); });
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t next = 0;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      if (next < steps.size() && Dialog() && DisplayPendingInputCount() == 0 && !TbEventAvail(kTbEveryEvent, nullptr) &&
          steps[next]())
        ++next;
    }
    ASSERT_FALSE(ProcessIsAlive(n)) << "the dialog did not close; steps done: " << next;
    EXPECT_EQ(next, steps.size()) << "the dialog closed before every step was done";
  }
  static DialogContext* Dialog() { return BackupDialogs().settingsDialog; }
  static VFormObject* Object(const char* variable) {
    auto* form = static_cast<VFormContext*>(Dialog()->form);
    return form->FindFormObjectByVariable(variable);
  }
  // A click in the middle of the object bound to the variable (or `fromTop` below its top), once the
  // page that holds it shows.
  static Step Click(const char* variable, int16_t page = 1, int16_t fromTop = -1) {
    return [variable, page, fromTop] {
      if (GetDialogPage(Dialog()) != page) return false;
      VFormObject* object = Object(variable);
      if (!object) return false;
      TbRect content{};
      TbGetWindowContentRect(TbGetWindowList(), &content);
      const auto r = object->GetRecord()->rect;
      const DisplayPoint at{.v = int16_t(content.top + (fromTop >= 0 ? r.top + fromTop : (r.top + r.bottom) / 2)),
                            .h = int16_t(content.left + (r.left + r.right) / 2)};
      DisplayInjectMouseDown(at);
      DisplayInjectMouseUp(at);
      return true;
    };
  }
  static Step Keys(const std::string& keys) {
    return [keys] {
      constexpr uint8_t kBackspace = 8, kBackspaceCode = 0x33;
      for (char k : keys) DisplayInjectKeyDown(uint8_t(k), uint8_t(k) == kBackspace ? kBackspaceCode : 0);
      return true;
    };
  }
  // Waits until the dialog shows what `holds` looks for.
  static Step Until(std::function<bool(DialogContext*)> holds) {
    return [holds] { return holds(Dialog()); };
  }
  // Waits for a window over the dialog (an alert, a chooser), or for it to be gone.
  static Step WindowOver(bool shown) {
    return [shown] { return (TbGetNextWindow(TbGetWindowList()) != nullptr) == shown; };
  }
  // The keys typed into the window over the dialog, once it shows; done when it is gone. A return
  // typed after the chooser's own answers the alert that follows it in the same call.
  static std::vector<Step> Answer(const std::string& keys) {
    std::vector<Step> steps = {WindowOver(true)};
    for (size_t from = 0; from < keys.size();) {
      const size_t end = keys.find('\r', from);
      steps.push_back(Keys(keys.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from)));
      from = end == std::string::npos ? keys.size() : end + 1;
    }
    steps.push_back(WindowOver(false));
    return steps;
  }
  static std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }
  static Step Check(std::function<void(DialogContext*)> check) {
    return [check] {
      check(Dialog());
      return true;
    };
  }
  BackupSettings Stored() {
    BackupSettings stored;
    std::string problem;
    EXPECT_EQ(ReadBackupSettings(GetBackupSettingsPath(Backup().place), Backup().place, stored, &problem), 0)
        << problem;
    return stored;
  }

  VSystem fSystem;

  VSystem* fSavedSystem = nullptr;
  TempFolder folder;
  bool applied = false;
};

TEST_F(BackupSettingsPagesTest, ThePagesShowTheSettingsAndTheirEnabling) {
  BackupSettings& s = Backup().settings;
  s.retryAfter = 5400;
  s.segmentSizeMB = 700;
  s.frequency = kFrequencyDaily;
  s.dailyHour = 14 * 3600 + 30 * 60;
  s.includesFiles = {"./Docs/a.txt"};
  RunDialog({Check([](DialogContext* c) {
               unsigned char text[256] = {0};
               struct Case {
                 const char* name;
                 const char* text;
               };
               const Case kCases[] = {{"txt_StructFileName", "Base.Q9B"}, {"txt_StructFileSize", "4 KB"},
                                      {"txt_DataFileSize", "8 KB"},       {"txt_BkRetry", "90"},
                                      {"txt_AltStructFileName", ""}};
               for (const Case& k : kCases) {
                 GetDialogVariableText(c, k.name, text);
                 EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), k.text) << k.name;
               }
               EXPECT_EQ(GetDialogVariableLong(c, "brd_EveryDayBackup"), 1);
               EXPECT_EQ(GetDialogVariableLong(c, "brd_NeverBackup"), 0);
             }),
             Keys("\x1B")});
  EXPECT_FALSE(applied) << "Escape cancels";
  EXPECT_TRUE(Backup().settings.includesFiles == std::vector<std::string>{"./Docs/a.txt"}) << "nothing changed";
}

// Every label, box and button title of the three pages shows whole at the dialog's font.
TEST_F(BackupSettingsPagesTest, EveryTitleOfTheThreePagesFitsItsObject) {
  const auto fits = [](int16_t page) {
    return Check([page](DialogContext* c) {
      ASSERT_EQ(GetDialogPage(c), page);
      for (const std::string& cut : TitlesThatDoNotFit(c)) ADD_FAILURE() << "page " << page << ": " << cut;
    });
  };
  const auto shown = [](int16_t page) { return Until([page](DialogContext* c) { return GetDialogPage(c) == page; }); };
  RunDialog({fits(1), Click("b_PageScheduler"), shown(2), fits(2), Click("b_PageOptions", 2), shown(3), fits(3),
             Keys("\x1B")});
}

// Opened before the periodic pass made the backup objects, the pages still show the database's
// files: the structure's size is that of the file on the disk.
TEST_F(BackupSettingsPagesTest, PagesOpenedBeforeThePeriodicPassShowTheStructuresSize) {
  std::ofstream(folder / "Base.Q9B", std::ios::trunc) << std::string(18798, 's');
  TbPathToFileSpec((folder / "Base.Q9B").c_str(), &gDatabase.structureSpec);
  gDatabase.databaseOpen = gDatabase.dataFileOpen = true;
  Backup().place = BackupDatabasePlace{};
  Backup().open = false;
  RunDialog({Check([](DialogContext* c) {
               unsigned char text[256] = {0};
               GetDialogVariableText(c, "txt_StructFileSize", text);
               EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "18 KB");
               GetDialogVariableText(c, "txt_StructFileName", text);
               EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Base.Q9B");
             }),
             Keys("\x1B")});
  ReleaseBackupObjects();
  gDatabase.databaseOpen = gDatabase.dataFileOpen = false;
  gDatabase.structureSpec = TbFileSpec{};
}

// Weekly with no day checked keeps the dialog open with the alert; a day checked lets it apply, and
// the file on the disk holds what the pages showed.
TEST_F(BackupSettingsPagesTest, WeeklyWithoutADayIsRefusedAndAppliedOnceADayIsChecked) {
  for (bool& day : Backup().settings.weekdaySave) day = false;
  RunDialog(Join({{Click("b_PageScheduler"), Click("brd_EveryWeekBackup", 2), Click("Apply", 2)},
                  Answer("\r"),  // the alert
                  {Click("chk_Tuesday", 2), Click("Apply", 2)}}));
  EXPECT_TRUE(applied);
  const BackupSettings stored = Stored();
  EXPECT_EQ(stored.frequency, kFrequencyWeekly);
  EXPECT_TRUE(stored.weekdaySave[1]) << "Tuesday";
  EXPECT_FALSE(stored.weekdaySave[0]) << "Monday";
  EXPECT_EQ(Backup().settings.frequency, kFrequencyWeekly) << "the live record too";
}

TEST_F(BackupSettingsPagesTest, MonthlyWithAnEmptyWeekIsApplied) {
  RunDialog({Click("b_PageScheduler"), Click("brd_EveryMonthBackup", 2), Click("Apply", 2)});
  EXPECT_TRUE(applied);
  EXPECT_EQ(Stored().frequency, kFrequencyMonthly);
}

TEST_F(BackupSettingsPagesTest, TheDayBoxesAndTheirHoursFollowTheWeeklyChoice) {
  RunDialog({Click("b_PageScheduler"),
             Until([](DialogContext* c) { return GetDialogPage(c) == 2; }),
             Check([](DialogContext*) { EXPECT_TRUE(Object("chk_Monday")->IsDisabled()) << "never: disabled"; }),
             Click("brd_EveryWeekBackup", 2), Until([](DialogContext* c) { return GetDialogVariableLong(c, "brd_EveryWeekBackup") == 1; }),
             Click("chk_Friday", 2), Until([](DialogContext* c) { return GetDialogVariableLong(c, "chk_Friday") == 1; }),
             Check([](DialogContext*) {
               EXPECT_FALSE(Object("chk_Monday")->IsDisabled());
               EXPECT_FALSE(Object("pop_FridaySaveHour")->IsDisabled()) << "checked day";
               EXPECT_TRUE(Object("pop_MondaySaveHour")->IsDisabled()) << "unchecked day";
               EXPECT_TRUE(Object("txt_BkDays")->IsDisabled()) << "daily is not chosen";
             }),
             Keys("\x1B")});
  EXPECT_FALSE(applied);
}

// The folder chooser is the request dialog: the path typed over the one offered. The database folder
// is refused with the alert; another folder is listed once, and its entry goes into the file.
TEST_F(BackupSettingsPagesTest, FoldersAreAddedOnceAndTheDatabaseFolderIsRefused) {
  const std::string other = folder / "other";
  std::filesystem::create_directories(other);
  const std::string clear(200, '\x08');
  RunDialog(Join({{Click("b_AddFolder")}, Answer(clear + folder.Path() + "\r" "\r"),  // refused: the alert
                  {Click("b_AddFolder")}, Answer(clear + other + "\r"),                      // accepted
                  {Click("b_AddFolder")}, Answer(clear + other + "\r"),                      // already there
                  {Click("Apply")}}));
  EXPECT_TRUE(applied);
  EXPECT_TRUE(Stored().includesFiles == std::vector<std::string>{other + "/"});
}

TEST_F(BackupSettingsPagesTest, TheChosenEntryIsRemovedAndNothingWithoutAChoice) {
  Backup().settings.includesFiles = {"./Docs/a.txt", "./Docs/b.txt"};
  RunDialog({Click("b_Remove"),  // nothing chosen: nothing goes
             Click("lst_JointedFile", 1, 4), Until([](DialogContext* c) { return GetDialogVariableLong(c, "lst_JointedFile") == 1; }),
             Click("b_Remove"), Click("Apply")});
  EXPECT_TRUE(applied);
  EXPECT_TRUE(Stored().includesFiles == std::vector<std::string>{"./Docs/b.txt"});
}

TEST_F(BackupSettingsPagesTest, TheChosenDestinationShowsItsVolumeAndIsStored) {
  const std::string destination = folder / "sets";
  std::filesystem::create_directories(destination);
  const std::string clear(200, '\x08');
  RunDialog(Join({{Click("b_Choose_Bk")}, Answer(clear + destination + "\r"), {Check([](DialogContext* c) {
               unsigned char text[256] = {0};
               GetDialogVariableText(c, "txt_FreeSize", text);
               const std::string free(reinterpret_cast<char*>(text + 1), text[0]);
               EXPECT_NE(free.find(" MB"), std::string::npos) << free;
             }),
             Click("Apply")}}));
  EXPECT_TRUE(applied);
  EXPECT_EQ(Stored().destinationFolder, destination + "/");
}

}  // namespace

namespace {

bool Enabled(DialogContext* c, const char* name) {
  unsigned char pascal[64];
  pascal[0] = uint8_t(std::strlen(name));
  std::memcpy(pascal + 1, name, pascal[0]);
  return IsDialogObjectEnabled(c, pascal);
}

// The count of sets kept has one control, the text beside the box, which shows the stored count,
// follows the box's enabling and is what is written.
TEST_F(BackupSettingsPagesTest, TheSetCountIsTheTextBesideItsBox) {
  Backup().settings.setNumberEnable = true;
  Backup().settings.setNumberValue = 7;
  RunDialog({Click("b_PageOptions"), Check([](DialogContext* c) {
               unsigned char text[256] = {0};
               GetDialogVariableText(c, "txt_SetNumber", text);
               EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "7");
               EXPECT_TRUE(Enabled(c, "txt_SetNumber"));
               EXPECT_EQ(Object("pop_Setnumber"), nullptr) << "no pop-up offers the same count";
               SetDialogVariableString(c, "txt_SetNumber", "10");
             }),
             Click("chk_KeepLastBackup", 3), Check([](DialogContext* c) {
               EXPECT_FALSE(Enabled(c, "txt_SetNumber")) << "follows the box";
             }),
             Click("Apply", 3)});
  EXPECT_TRUE(applied);
  EXPECT_EQ(Stored().setNumberValue, 10) << "the count typed";
  EXPECT_FALSE(Stored().setNumberEnable);
}

// A value that no element of a pop-up's list holds (an hour) is its element 0, which the pop-up
// shows.
TEST_F(BackupSettingsPagesTest, ThePopUpsShowTheHoursTheyHoldNoElementFor) {
  Backup().settings.dailyHour = 14 * 3600 + 30 * 60;
  const auto shown = [](const char* name) {
    auto* popUp = dynamic_cast<VFormObject_ChoiceList*>(Object(name));
    LangValue array;
    EXPECT_TRUE(popUp && popUp->GetValue(array)) << name;
    if (!popUp || !popUp->GetValue(array)) return std::string();
    EXPECT_EQ(array.array.current, 0) << name;
    return popUp->GetArrayItemText(0);
  };
  const auto page = [](int16_t n) { return Until([n](DialogContext* c) { return GetDialogPage(c) == n; }); };
  RunDialog({Click("b_PageScheduler"), page(2), Check([&](DialogContext*) {
               EXPECT_NE(shown("pop_DailySaveHour").find("14"), std::string::npos) << "the daily hour is shown";
             }),
             Keys("\x1B")});
}

}  // namespace
