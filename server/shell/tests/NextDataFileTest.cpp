// Another data file named from the server's data menu: checked, kept for the next opening of the same
// structure with a reopening asked, forgotten when the quit is cancelled, and opened (or made) when the
// database opens again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "server/shell/CurrentDatabase.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/NextDataFile.h"
#include "server/shell/OpenDatabaseSequence.h"
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/FileDialogs.h"

namespace {

// Plays the user in both file dialogs: whatever path a test puts in answered is what the save and
// the open dialog return. Each test starts with Base.Q9B open on its own Base.Q9D.
class NextDataFile : public ServerShellFixture {
 protected:
  void SetUp() override {
    ServerShellFixture::SetUp();
    SetAlertsAllowed(false);
    InstallHook<FileDialogServices>(FileDialogServices{.runSaveDialog = Answer, .runOpenDialog = Answer});
    ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  }
  void TearDown() override {
    // The asked reopening and the recorded choice are global, so they are dropped here before they
    // can reach the next test.
    CancelServerQuit();
    InstallHook<FileDialogServices>(FileDialogServices{});
    ServerShellFixture::TearDown();
  }
  // Installed as a plain function, so it can take its path only from static storage. It reports
  // success each time; a cancelled dialog is not played here.
  static TbOSErr Answer(const FileDialogRequest&, FileDialogAnswer* answer) {
    answer->path = answered;
    return 0;
  }
  static std::string NameOf(const TbFileSpec& spec) {
    return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
  }
  // The reopening: the same structure taken from the next opening.
  void OpenAgain() {
    Close();
    // A count of 0 is raised to 1 and a higher one is kept.
    gDatabase.openCount = std::max(gDatabase.openCount, int32_t(1));
    // A failure here returns from this helper only; the calling test goes on to its own checks.
    ASSERT_TRUE(ChooseAndOpenDatabase());
  }
  static inline std::string answered;
};

TEST_F(NextDataFile, ANewDataFileIsKeptForTheRestartAndMadeWhenTheDatabaseOpensAgain) {
  answered = folder / "Second.Q9D";
  RestartWithAnotherDataFile(true);
  EXPECT_TRUE(gServerWindow.reopenAsked);
  EXPECT_EQ(NameOf(gNextOpening.pendingStructure), "Base.Q9B");
  EXPECT_EQ(NameOf(gNextOpening.pendingNewDataFile), "Second.Q9D");
  EXPECT_FALSE(SpecIsSet(gNextOpening.pendingDataFile));
  // Copied before the quit is cancelled, because the cancelling clears the original.
  const TbFileSpec chosen = gNextOpening.pendingNewDataFile;
  CancelServerQuit();
  EXPECT_FALSE(gServerWindow.reopenAsked);
  EXPECT_FALSE(SpecIsSet(gNextOpening.pendingNewDataFile)) << "a cancelled quit keeps no choice";
  EXPECT_FALSE(SpecIsSet(gNextOpening.pendingStructure));
  // Puts the choice back directly, with no dialog and no quit asked, so that the reopening has
  // something to take.
  RecordNextDataFile(chosen, true);
  OpenAgain();
  EXPECT_EQ(NameOf(gDatabase.dataFileSpec), "Second.Q9D");
  EXPECT_TRUE(std::filesystem::exists(folder / "Second.Q9D"));
  EXPECT_TRUE(std::filesystem::exists(folder / "Base.Q9D")) << "the data file left stays as it was";
}

// The argument tells the two requests apart: false opens an existing data file, true creates one.
// A refusal must leave both the reopening flag and the recorded choice unset.
TEST_F(NextDataFile, AnotherDataFileOpensAndARefusedOneChangesNothing) {
  answered = folder / "Base.Q9B";  // the structure: no data file
  RestartWithAnotherDataFile(false);
  EXPECT_FALSE(gServerWindow.reopenAsked);
  EXPECT_FALSE(SpecIsSet(gNextOpening.pendingDataFile));
  answered = folder / "Base.Q9D";  // an existing name to create
  RestartWithAnotherDataFile(true);
  EXPECT_FALSE(gServerWindow.reopenAsked);
  EXPECT_FALSE(SpecIsSet(gNextOpening.pendingNewDataFile));
  // Moves the database to a second data file first, so that Base.Q9D becomes another file than the
  // open one.
  RecordNextDataFile(SpecOf("Second.Q9D"), true);
  OpenAgain();
  ASSERT_EQ(NameOf(gDatabase.dataFileSpec), "Second.Q9D");
  // The answer is still Base.Q9D: the name refused above for a new file is accepted here for an
  // existing one.
  RestartWithAnotherDataFile(false);
  EXPECT_TRUE(gServerWindow.reopenAsked);
  EXPECT_EQ(NameOf(gNextOpening.pendingDataFile), "Base.Q9D");
  // The flags are reset by hand because CancelServerQuit would also forget the data file just
  // chosen, which the reopening needs.
  gServerWindow.reopenAsked = false;
  gServerWindow.quit.quitting = false;
  OpenAgain();
  EXPECT_EQ(NameOf(gDatabase.dataFileSpec), "Base.Q9D") << "the first data file again";
}

}  // namespace
