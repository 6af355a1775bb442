// A movable dialog opens where it was last closed, kept in the preferences file under its form's name;
// a modal dialog is always centred and leaves no position; a position off the screen is brought back.
#include "toolbox/dialogs/DialogPositions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "tests/DialogTestForm.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/VSystem.h"

namespace {

const unsigned char kForm[] = "\x05" "Mover";

// The preferences file of the test: a resource file in its own folder, opened for each use.
class DialogPositions : public ::testing::Test {
 protected:
  // Static because the hooks below are lambdas without captures, which can't reach a member of the
  // fixture object.
  static inline std::string sPath;

  void SetUp() override {
    sPath = fFolder / "Preferences";
    // Creates the file and closes it at once, so that each later use opens it through the hook and
    // closes it again.
    TbCloseResFile(CreateOpenResFile(sPath));
    DialogPreferenceServices table{};
    table.openPreferences = [] {
      TbFileSpec spec{};
      TbPathToFileSpec(sPath.c_str(), &spec);
      return TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
    };
    table.closePreferences = [](int16_t refNum) { TbCloseResFile(refNum); };
    InstallHook<DialogPreferenceServices>(table);
  }
  // Puts an empty table back, so no later test reaches this test's file, whose folder goes with
  // the fixture. The test without preferences at the end depends on this.
  void TearDown() override { InstallHook<DialogPreferenceServices>(DialogPreferenceServices{}); }

  static DialogContext* Open(int16_t kind) {
    return BuildDialog(kForm, kForm, 1, 0, nullptr, kind, 5, false, NewDialogContext(true), false);
  }
  // The window's place on the screen: the top left corner of its port is turned into global
  // coordinates, then the port's height and width are added. A window moved to 40, 70 gives left
  // 40 and top 70. Points and rectangles name the vertical value first, while TbMoveWindow takes
  // the horizontal one first.
  static TbRect Global(DialogContext* context) {
    TbWindowPtr window = GetDialogWindow(context);
    TbPoint topLeft{window->port.portRect.top, window->port.portRect.left};
    TbPortLocalToGlobal(&window->port, &topLeft);
    return TbRect{topLeft.v, topLeft.h, int16_t(topLeft.v + window->port.portRect.bottom - window->port.portRect.top),
                  int16_t(topLeft.h + window->port.portRect.right - window->port.portRect.left)};
  }

  DialogTestForm fForms;
  TempFolder fFolder;
};

TEST_F(DialogPositions, AMovableDialogOpensWhereItWasClosed) {
  DialogContext* first = Open(kDialogMovable);
  // Taken before the move, to compare the width later: reopening must restore the place and leave
  // the size as it was.
  const TbRect centred = Global(first);
  TbMoveWindow(GetDialogWindow(first), 40, 70, false);
  CloseDialog(first, false);
  TbRect saved{};
  ASSERT_TRUE(FindSavedDialogPosition(kForm, &saved));
  EXPECT_EQ(saved.left, 40);
  EXPECT_EQ(saved.top, 70);
  DialogContext* second = Open(kDialogMovable);
  const TbRect reopened = Global(second);
  EXPECT_EQ(reopened.left, 40);
  EXPECT_EQ(reopened.top, 70);
  EXPECT_EQ(reopened.right - reopened.left, centred.right - centred.left);
  TbMoveWindow(GetDialogWindow(second), 60, 90, false);
  CloseDialog(second, false);
  ASSERT_TRUE(FindSavedDialogPosition(kForm, &saved));
  EXPECT_EQ(saved.left, 60) << "the saved resource is rewritten, not added again";
  const DialogPreferenceServices& table = Installed<DialogPreferenceServices>();
  // TbCount1Resources looks in the current resource file alone, so the preferences file is made
  // current for the count. The former file is made current again before the preferences are
  // closed. After two closes the count must still be 1.
  const int16_t current = TbCurResFile();
  const int16_t refNum = table.openPreferences();
  TbUseResFile(refNum);
  const int16_t count = TbCount1Resources(kDialogPositionType);
  TbUseResFile(current);
  table.closePreferences(refNum);
  EXPECT_EQ(count, 1);
}

TEST_F(DialogPositions, AModalDialogIsCentredAndSavesNothing) {
  // A movable dialog of the same form first leaves a position with left 10. The modal one then has
  // a saved position to ignore when it opens and one it could overwrite when it closes at 200,
  // 200.
  DialogContext* movable = Open(kDialogMovable);
  TbMoveWindow(GetDialogWindow(movable), 10, 30, false);
  CloseDialog(movable, false);
  DialogContext* modal = Open(kDialogModal);
  const TbRect place = Global(modal);
  EXPECT_NE(place.left, 10) << "centred in spite of the saved position";
  TbMoveWindow(GetDialogWindow(modal), 200, 200, false);
  CloseDialog(modal, false);
  TbRect saved{};
  ASSERT_TRUE(FindSavedDialogPosition(kForm, &saved));
  EXPECT_EQ(saved.left, 10) << "a modal dialog does not save its position";
}

TEST_F(DialogPositions, APositionOffTheScreenIsBroughtBack) {
  TbRect screen{};
  VSystem::GetScreenBounds(&screen);
  // This context never gets a window: it carries just the kind and the form name set here, and the
  // position is passed in directly. That is why it is discarded below instead of closed.
  DialogContext* unopened = NewDialogContext(true);
  unopened->windowKind = kDialogMovable;
  std::copy(kForm, kForm + sizeof kForm, unopened->formName);
  // A rectangle 100 high and 200 wide that starts 500 beyond the bottom right corner. On a screen
  // 1000 wide it would run from 1500 to 1700, so no part of it is visible.
  SaveDialogWindowPosition(unopened, TbRect{int16_t(screen.bottom + 500), int16_t(screen.right + 500),
                                            int16_t(screen.bottom + 600), int16_t(screen.right + 700)});
  DiscardDialogContext(unopened);
  DialogContext* reopened = Open(kDialogMovable);
  const TbRect place = Global(reopened);
  EXPECT_LE(place.right, screen.right);
  EXPECT_LE(place.bottom, screen.bottom);
  EXPECT_GE(place.left, screen.left);
  CloseDialog(reopened, false);
}

// Uses no fixture, so no preferences hooks are installed and the search has to answer false
// without a file to open.
TEST(DialogPositionsWithoutPreferences, NothingIsKept) {
  TbRect rect{};
  EXPECT_FALSE(FindSavedDialogPosition(kForm, &rect));
}

}  // namespace
