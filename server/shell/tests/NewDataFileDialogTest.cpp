// The save dialog of a new database's data file, through the system's own file dialogs: the name
// chosen there is the data file made; its "Segments..." button ends it without a name and asks for
// the segments instead, which, cancelled, bring the save dialog back; the open-database dialog's
// "Data File..." names a new data file the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "server/engine/DataFileSegments.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/OpenDatabaseDialog.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "tests/ModalDialogScreen.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/FileDialogs.h"

namespace {

struct Answer {
  std::string path;  // empty: the extra button
};
std::vector<Answer> gAnswers;
std::vector<FileDialogRequest> gAsked;

TbOSErr Scripted(const FileDialogRequest& request, FileDialogAnswer* answer) {
  gAsked.push_back(request);
  *answer = FileDialogAnswer{};
  if (gAnswers.empty()) return kFileDialogCancelled;
  const Answer next = gAnswers.front();
  gAnswers.erase(gAnswers.begin());
  if (next.path.empty()) {
    answer->extraChosen = true;
    return kFileDialogCancelled;
  }
  answer->path = next.path;
  return 0;
}

class NewDataFileDialog : public ServerShellFixture {
 protected:
  void SetUp() override {
    ServerShellFixture::SetUp();
    ClearModalDialogScreen();
    SetAlertsAllowed(true);
    fDialogs = Installed<FileDialogServices>();
    InstallHook<FileDialogServices>({.runSaveDialog = Scripted, .runOpenDialog = Scripted, .runFolderDialog = Scripted});
    gAnswers.clear();
    gAsked.clear();
  }
  void TearDown() override {
    InstallHook<FileDialogServices>(fDialogs);
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    ServerShellFixture::TearDown();
  }
  std::string DataName() const {
    const SegmentInfo* first = Segment(1);
    return first ? std::string(reinterpret_cast<const char*>(first->spec.name + 1), first->spec.name[0]) : std::string();
  }
  FileDialogServices fDialogs{};
};

TEST_F(NewDataFileDialog, TheNameChosenIsTheDataFileMade) {
  gAnswers = {{folder / "Chosen.Q9D"}};
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true, true), 0);
  ASSERT_EQ(gAsked.size(), 1u);
  EXPECT_EQ(gAsked[0].extraButton, "Segments...");
  EXPECT_EQ(gAsked[0].proposedName, "Base.Q9D");
  EXPECT_EQ(gAsked[0].initialFolder, folder.Path());
  EXPECT_EQ(DataName(), "Chosen.Q9D");
  EXPECT_TRUE(std::filesystem::exists(folder / "Chosen.Q9D"));
}

TEST_F(NewDataFileDialog, SegmentsCancelledBringTheSaveDialogBack) {
  gAnswers = {{""}, {folder / "Second.Q9D"}};
  TbPostEvent(kTbKeyDown, 0x1B);  // the segments dialog, cancelled
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true, true), 0);
  EXPECT_EQ(gAsked.size(), 2u) << "asked again after the segments were cancelled";
  EXPECT_EQ(DataName(), "Second.Q9D");
  EXPECT_FALSE(TbEventAvail(kTbEveryEvent, nullptr)) << "the segments dialog took the Escape";
  EXPECT_EQ(TbGetWindowList(), nullptr) << "no dialog left";
}

TEST_F(NewDataFileDialog, ACancelledSaveDialogMakesNoDatabase) {
  EXPECT_NE(CreateDatabase(SpecOf("Base.Q9B"), true, true), 0);
  EXPECT_EQ(gAsked.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder / "Base.Q9B")) << "the new structure is taken back";
}

// The open-database dialog's "Data File..." for a structure typed in its field: the open dialog's
// extra button ends it without a file and a save dialog names the new data file, which the next
// opening creates.
TEST_F(NewDataFileDialog, TheOpenDialogsNewDataFileButtonAsksForTheNewFilesName) {
  MakeDatabase();
  gAnswers = {{""}, {folder / "New.Q9D"}};
  // The dialog's content lies where its resource puts it: (150, 32) on the screen.
  const auto click = [](int16_t v, int16_t h) {
    const DisplayPoint at{int16_t(150 + v), int16_t(32 + h)};
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
  };
  click(228, 100);  // the path field
  for (char c : folder / "Base.Q9B") DisplayInjectKeyDown(uint8_t(c), 0);
  click(386, 220);  // "Data File..."
  click(300, 55);   // Cancel
  TbFileSpec structure{};
  RunOpenDatabaseDialog(0, 0, &structure);
  ASSERT_EQ(gAsked.size(), 2u);
  EXPECT_EQ(gAsked[0].extraButton, "New Data File...");
  EXPECT_EQ(gAsked[0].proposedName, "Base.Q9D");
  EXPECT_TRUE(gAsked[1].extraButton.empty()) << "the save dialog has no extra button";
  EXPECT_EQ(gAsked[1].prompt, "Create the data file");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(gNextOpening.pendingNewDataFile.name + 1),
                        gNextOpening.pendingNewDataFile.name[0]),
            "New.Q9D");
  EXPECT_EQ(TbGetWindowList(), nullptr);
}

}  // namespace
