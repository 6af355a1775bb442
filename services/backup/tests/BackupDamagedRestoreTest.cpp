// The restore of the last set over a damaged data file of several segments, as the opening asks
// it: with AutomaticRestore and no desktop, at once; with AutomaticRestore on a desktop, in the
// manual-restore dialog, which starts by itself and closes at the end. Every segment of the set
// takes the place the damaged file lists for it, also outside the database folder, and each damaged
// one is kept beside it under its time-stamped name. A restore with no restore dialog open
// shows its progress in the plain window "Recovering...".
#include <gtest/gtest.h>

#include <utility>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbWindows.h"
#include "server/index/xBackupLogParser.h"
#include "server/index/JournalProgressServices.h"
#include "server/shell/CurrentDatabase.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/BackupPaths.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupProgress.h"
#include "services/backup/BackupRestore.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileFolderStream.h"
#include "toolbox/system/VSystem.h"

namespace {

// Runs restores and progress windows against real files in a temporary folder. The fixture lays
// down a damaged database of two segments and packs a set whose contents differ from it, so
// reading a file back tells which copy is in place. A restore test first stores its settings with
// WriteSettings, then calls RestoreDamagedData, either straight from the test or inside a spawned
// language process that the test drives pass by pass. The fixture and the journal test change
// program-wide state (the system object, the current structure, the alerts switch, a hook), which
// has to be put back for the tests that follow.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The title arrives as a Pascal string: byte 0 holds the length and the text follows without a
// terminator, so "Restore" comes as 7 and seven characters. The 256 bytes hold the longest one,
// 255 characters and the length.
std::string TitleOf(TbWindowPtr w) {
  unsigned char title[256] = {0};
  TbGetWTitle(w, title);
  return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

bool WindowTitled(const std::string& title) {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (TitleOf(w) == title) return true;
  return false;
}

class BackupDamagedRestore : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    ClearModalDialogScreen();
    // The previous pointer has to be kept: fSystem dies with the fixture, and gVSystem would be
    // left pointing at it if TearDown did not put the old one back.
    fSavedSystem = std::exchange(gVSystem, &fSystem);
    SetAlertsAllowed(true);
    std::ofstream(folder / "Base.Q9B") << "structure";
    std::ofstream(folder / "Base.Q9D") << "damaged data";
    std::ofstream(folder / "Base.Q9S") << "damaged segment";
    TbPathToFileSpec((folder / "Base.Q9B").c_str(), &gDatabase.structureSpec);
    archive = MakeSet();
  }
  void TearDown() override {
    gDatabase.structureSpec = TbFileSpec{};
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    gVSystem = fSavedSystem;  // the program's own, which maps extensions to file types
    LanguageProcessFixture::TearDown();
  }
  // The set as a backup writes it: both segments tagged as the data file's.
  std::string MakeSet() {
    // The sources carry the same names as the damaged files, so they need a folder of their own to
    // leave those untouched.
    const std::string source = folder / "source";
    std::filesystem::create_directories(source);
    std::ofstream(source + "/Base.Q9D") << "restored data";
    std::ofstream(source + "/Base.Q9S") << "restored segment";
    const std::string path = folder / "Base[0001].Q9BK";
    VFileFolderStream stream;
    stream.SetArchiveFile(BackupPathText(path));
    stream.SetBaseFolder(BackupPathText(source + "/"));
    // The tag ends in the segment number, padded with spaces to four places. The numbers follow
    // the order of Segments(): 1 for the .Q9D file, 2 for the .Q9S file.
    stream.AddFile(new VFile(BackupPathText(source + "/Base.Q9D"), 0, 0, kFileKeepsExtension), nullptr,
                   BackupPathText("Data-   1"));
    stream.AddFile(new VFile(BackupPathText(source + "/Base.Q9S"), 0, 0, kFileKeepsExtension), nullptr,
                   BackupPathText("Data-   2"));
    // EXPECT rather than ASSERT, because ASSERT works only in functions returning void and this
    // one returns the path.
    EXPECT_EQ(stream.Write(), 0);
    // With the sources gone, the archive alone holds the "restored ..." texts, so finding them
    // later proves that they came out of the set.
    std::filesystem::remove_all(source);
    return path;
  }
  // Needs `archive`, which SetUp fills last. It may be called again within a test to change the
  // flag. A failed ASSERT here leaves just this function, and the calling test goes on.
  void WriteSettings(bool automaticRestore) {
    BackupDatabasePlace place;
    place.folder = folder.Path() + "/";
    place.dataFile = folder / "Base.Q9D";
    place.structureFile = folder / "Base.Q9B";
    BackupSettings settings;
    SetDefaultBackupSettings(settings, place);
    // A set number other than 0 means the settings are not pristine, so the file does get written.
    settings.currentBackupSet = 1;
    settings.lastBackupPath = archive;
    settings.automaticRestore = automaticRestore;
    std::string problem;
    ASSERT_EQ(WriteBackupSettings(GetBackupSettingsPath(place), place, settings, &problem), 0) << problem;
  }
  std::vector<std::string> Segments() const { return {folder / "Base.Q9D", folder / "Base.Q9S"}; }
  // The one file of the folder named as the damaged `name`.`extension` set aside at some moment.
  static std::string StampedFile(const std::string& in, const std::string& name, const std::string& extension) {
    // The whole file name must match: "Base 0000-00-00 00h00m00.Q9D" does, plain "Base.Q9D" does
    // not. Name and extension go into the pattern as they are, so a special character in them
    // would act as regex syntax.
    const std::regex stamped(name + " [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}h[0-9]{2}m[0-9]{2}\\." + extension);
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(in))
      if (std::regex_match(entry.path().filename().string(), stamped)) {
        EXPECT_TRUE(found.empty()) << "two stamped copies: " << found << ", " << entry.path();
        found = entry.path().string();
      }
    // Empty when nothing matches, which callers use as proof that no file was set aside.
    return found;
  }
  void ExpectRestoredWithDamagedKept() {
    EXPECT_EQ(Contents(folder / "Base.Q9D"), "restored data");
    EXPECT_EQ(Contents(folder / "Base.Q9S"), "restored segment") << "the segment after the first";
    const std::string data = StampedFile(folder.Path(), "Base", "Q9D");
    const std::string segment = StampedFile(folder.Path(), "Base", "Q9S");
    // Checked before the contents are read, since an empty path would only yield an empty text and
    // a less clear failure.
    ASSERT_FALSE(data.empty()) << "the damaged data file under its time-stamped name";
    ASSERT_FALSE(segment.empty()) << "the damaged segment under its time-stamped name";
    EXPECT_EQ(Contents(data), "damaged data");
    EXPECT_EQ(Contents(segment), "damaged segment");
    EXPECT_FALSE(std::filesystem::exists(folder / "Damaged-Restore")) << "nothing left beside";
    EXPECT_NE(Contents(folder / kBackupLogFileName).find("*** Automatic Full Backup Restore"), std::string::npos)
        << Contents(folder / kBackupLogFileName);
  }

  VSystem fSystem;

  VSystem* fSavedSystem = nullptr;
  TempFolder folder;
  std::string archive;
};

TEST_F(BackupDamagedRestore, WithoutADesktopOnlyAnAutomaticRestoreIsMadeAndEverySegmentComesBack) {
  WriteSettings(false);
  // Called straight from the test, not from a spawned process. The refusal leaves both files as
  // they were, so the second half can start from the same damaged state.
  EXPECT_EQ(RestoreDamagedData(folder / "Base.Q9D", Segments()), 218) << "not automatic: nobody to ask";
  EXPECT_EQ(Contents(folder / "Base.Q9D"), "damaged data") << "left alone";
  EXPECT_EQ(Contents(folder / "Base.Q9S"), "damaged segment") << "left alone";

  WriteSettings(true);
  EXPECT_EQ(RestoreDamagedData(folder / "Base.Q9D", Segments()), 0);
  ExpectRestoredWithDamagedKept();
  EXPECT_FALSE(WindowTitled("Recovering...")) << "closed at the end";
}

TEST_F(BackupDamagedRestore, OnADesktopAnAutomaticRestoreRunsInItsDialogWithoutAQuestion) {
  WriteSettings(true);
  // Starts at a value other than success, so a process that never got to the restore cannot pass
  // for a good one.
  int16_t result = -1;
  bool dialogSeen = false;
  // The lambda writes to this test's locals by reference, so the test has to stay in scope while
  // the process runs.
  const int16_t n = Spawn([&](LanguageTask*) { result = RestoreDamagedData(folder / "Base.Q9D", Segments()); });
  ASSERT_GT(n, 0);
  // The limit turns a dialog that waits for an answer into a failure instead of an endless loop.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
    // Gathered after each pass, because the dialog closes by itself and would no longer be found
    // after the loop.
    dialogSeen |= WindowTitled("Restore");
    EXPECT_FALSE(WindowTitled("Damaged Data")) << "no question with AutomaticRestore";
  }
  ASSERT_FALSE(ProcessIsAlive(n)) << "the dialog did not close by itself";
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(dialogSeen);
  ExpectRestoredWithDamagedKept();
}

TEST_F(BackupDamagedRestore, ASegmentOutsideTheDatabaseFolderComesBackToItsPlace) {
  TempFolder elsewhere;
  // Removes the segment SetUp wrote, so that one found here afterwards could only have been put
  // there by the restore.
  std::filesystem::remove(folder / "Base.Q9S");
  std::ofstream(elsewhere / "Base.Q9S") << "damaged segment";
  WriteSettings(true);
  EXPECT_EQ(RestoreDamagedData(folder / "Base.Q9D", {folder / "Base.Q9D", elsewhere / "Base.Q9S"}), 0);
  EXPECT_EQ(Contents(folder / "Base.Q9D"), "restored data");
  EXPECT_EQ(Contents(elsewhere / "Base.Q9S"), "restored segment") << "back where the data file lists it";
  EXPECT_FALSE(std::filesystem::exists(folder / "Base.Q9S")) << "not put in the database folder";
  const std::string kept = StampedFile(elsewhere.Path(), "Base", "Q9S");
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(Contents(kept), "damaged segment");
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "Base.Q9S.restoring"));
}

TEST_F(BackupDamagedRestore, ASetWithoutEverySegmentOfTheDataFileTouchesNothing) {
  WriteSettings(true);
  const std::vector<std::string> three = {folder / "Base.Q9D", folder / "Base.Q9S", folder / "Base2.Q9S"};
  std::ofstream(folder / "Base2.Q9S") << "third";
  // Three segments are listed but the set holds two, so the restore must refuse before it renames
  // or replaces the first.
  EXPECT_EQ(RestoreDamagedData(folder / "Base.Q9D", three), 208);
  EXPECT_EQ(Contents(folder / "Base.Q9D"), "damaged data");
  EXPECT_EQ(Contents(folder / "Base.Q9S"), "damaged segment");
  EXPECT_EQ(Contents(folder / "Base2.Q9S"), "third");
  EXPECT_TRUE(StampedFile(folder.Path(), "Base", "Q9D").empty()) << "nothing renamed";
  EXPECT_FALSE(std::filesystem::exists(folder / "Damaged-Restore"));
}

TEST_F(BackupDamagedRestore, WithNoRestoreDialogOpenTheProgressShowsInARecoveringWindow) {
  // Starts at 1 so that the check for 0 shows the call really writes the flag.
  uint8_t cancel = 1;
  RecoverProgress(0, 0, 0, 1000, 0, &cancel);
  EXPECT_EQ(cancel, 0);
  EXPECT_TRUE(WindowTitled("Recovering...")) << "opened at the start";
  struct Case {
    uint64_t done, total;
    int32_t percent;
  };
  // The middle case has both low 32-bit halves at 0 and high halves of 6 and 12, so 50 percent
  // comes out only if the high halves are counted.
  const Case kCases[] = {{250, 1000, 25}, {3ull << 33, 6ull << 33, 50}, {1000, 1000, 100}};
  for (const Case& c : kCases) {
    RecoverProgress(1, uint32_t(c.done), uint32_t(c.done >> 32), uint32_t(c.total), uint32_t(c.total >> 32), &cancel);
    EXPECT_EQ(BackupDialogs().recover.percent, c.percent) << c.done << " of " << c.total;
  }
  // The first argument is the phase: 0 opened the window, 1 moved it on, 2 closes it.
  RecoverProgress(2, 0, 0, 1000, 0, &cancel);
  EXPECT_FALSE(WindowTitled("Recovering...")) << "closed at the end";

  // A real restore with no dialog open leaves no window behind.
  EXPECT_EQ(RestoreArchive(archive, folder / "elsewhere"), 0);
  EXPECT_FALSE(WindowTitled("Recovering..."));
  EXPECT_EQ(Contents(folder / "elsewhere/Base.Q9S"), "restored segment");
}

// The journal's analysis, run on an empty journal through the backup subsystem's window: "Parsing log
// file ..." shows from its start to its end where someone looks at the screen, and never without.
bool gJournalWindowSeen = false;

void ShowAndLook(const unsigned char* title, int32_t phase, uint64_t done, uint64_t total) {
  // The real display goes first, since it is what opens the window; looking before it would find
  // none.
  ShowJournalProgress(title, phase, done, total);
  if (phase == kJournalProgressOpen) gJournalWindowSeen = WindowTitled("Parsing log file ...");
}

TEST_F(BackupDamagedRestore, TheJournalsAnalysisShowsItsWindowOnlyOnADesktop) {
  const std::string journal = folder / "Base.Q9L";
  uint8_t header[kJournalHeaderSize];
  EncodeJournalHeader(JournalHeader{}, header);
  // The file holds a default header and no operations. The temporary stream closes at the end of
  // this statement, so the journal is complete on disk before the parser opens it.
  std::ofstream(journal, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
  InstallHook<JournalProgressServices>({.show = ShowAndLook});
  for (const bool desktop : {true, false}) {
    SetAlertsAllowed(desktop);
    // Cleared for each round, or the sighting from the desktop round would carry over into the one
    // without.
    gJournalWindowSeen = false;
    xBackupLogParser parser(journal);
    ASSERT_EQ(parser.Open(nullptr), 0);
    EXPECT_EQ(parser.Analyse(nullptr, false), 0);
    EXPECT_EQ(gJournalWindowSeen, desktop) << (desktop ? "on a desktop" : "without one");
    EXPECT_FALSE(WindowTitled("Parsing log file ...")) << "closed at the end";
  }
  // Takes ShowAndLook out again, so later tests do not run through it.
  InstallHook<JournalProgressServices>({});
  SetAlertsAllowed(true);
}

}  // namespace
