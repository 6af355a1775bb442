// Documents chosen through the open dialog (the path chooser, answered with keys on the headless
// screen): the type check of the chosen file against the type list, the folders remembered by
// number, and several documents chosen together in the file browser when the options allow it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/dataentry/DataEntryState.h"
#include "app/dataentry/DocumentSelection.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbWindows.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/FileBrowserDialog.h"
#include "toolbox/dialogs/PathChooser.h"
#include "toolbox/system/VSystem.h"

namespace {

// The tests queue keys and mouse clicks first and then call the selection functions, whose dialog
// runs and closes within the call, so input injected afterwards would come too late. The fixture
// changes state that the whole process shares: the clock, the alert switch, gVSystem, the dialog
// hook, the data entry state and the working directory. SetUp saves the system pointer and the
// directory before replacing them, and TearDown puts them back.
class DocumentSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    HostClockUseManualTime(true, 1000000000ull);
    ClearModalDialogScreen();
    SetAlertsAllowed(true);  // someone at the screen answers the dialog
    fSavedSystem = gVSystem;
    gVSystem = &fSystem;
    InstallHook<FileDialogServices>(FileDialogServices{
        .runSaveDialog = ChoosePathToSave,
        .runOpenDialog = ChoosePathToOpen,
    });
    ResetDataEntryState();
    for (const char* folder : {"first", "second"}) std::filesystem::create_directories(fFolder / folder);
    for (const char* file : {"first/notes.txt", "first/page.HTM", "second/list.txt", "second/image.png"})
      std::ofstream(fFolder / file) << "x";
    fWorking = std::filesystem::current_path();
    std::filesystem::current_path(fFolder.Path());  // the default folder a dialog starts in
  }
  void TearDown() override {
    // Leave the folder before the fixture's members, fFolder among them, are destroyed.
    std::filesystem::current_path(fWorking);
    // Empty services also remove the browser hook that the last test installs over SetUp's.
    InstallHook<FileDialogServices>(FileDialogServices{});
    ResetDataEntryState();
    gVSystem = fSavedSystem;  // the program's own, which maps extensions to file types
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    HostClockUseManualTime(false);
  }
  // The cast keeps a char above 127 from turning negative. In the tests "\r" accepts the dialog
  // and "\x1b" cancels it.
  static void Type(const std::string& keys) {
    for (char k : keys) DisplayInjectKeyDown(uint8_t(k), 0);
  }
  std::string In(const char* name) const { return fFolder / name; }

  VSystem fSystem;
  VSystem* fSavedSystem = nullptr;
  TempFolder fFolder;
  std::filesystem::path fWorking;
};

TEST_F(DocumentSelection, KnownTypesMatchTheirExtensionsAndUnknownOnesTheirCharacters) {
  // One list can mix a four-character type with a plain extension, separated by semicolons. Case
  // doesn't matter for either kind, and an empty extension matches neither.
  const std::vector<TbTypeCode> codes = DocumentTypeCodes("TEXT;.png");
  struct Case { const char* extension; bool matches; };
  const Case kCases[] = {{".txt", true}, {".TXT", true}, {".png", true}, {".PNG", true}, {".htm", false}, {"", false}};
  for (const Case& c : kCases) EXPECT_EQ(MatchesFileTypes(codes, c.extension), c.matches) << c.extension;
}

TEST_F(DocumentSelection, TheChosenFileIsCheckedAgainstTheTypes) {
  struct Case { const char* types; const char* keys; bool answer; const char* chosen; };
  // A refused file is still returned in the list, so a caller must go by the answer and not by
  // whether the list is empty.
  const Case kCases[] = {
      {"TEXT;.png", "notes.txt\r", true, "first/notes.txt"},
      {"TEXT", "page.HTM\r", false, "first/page.HTM"},      // another type: refused, yet listed
      {"TEXT;*", "page.HTM\r", true, "first/page.HTM"},     // "*" turns the check off
      {"HTML", "page.HTM\r", true, "first/page.HTM"},
      {"TEXT", "\x1b", false, ""},
  };
  for (const Case& c : kCases) {
    Type(c.keys);
    // The old entry shows that the list is replaced, not added to: after a cancel it must come
    // back empty.
    std::vector<std::string> chosen{"stale"};
    EXPECT_EQ(SelectDocumentsInFolder(In("first"), c.types, "Choose", 0, &chosen), c.answer) << c.types << " " << c.keys;
    const std::vector<std::string> expected =
        c.chosen[0] ? std::vector<std::string>{In(c.chosen)} : std::vector<std::string>{};
    EXPECT_EQ(chosen, expected) << c.types << " " << c.keys;
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
  }
}

TEST_F(DocumentSelection, AFolderIsRememberedPerKeyAfterAChoice) {
  std::vector<std::string> chosen;
  // Typed relative to the working directory, which SetUp made fFolder.
  Type("second/list.txt\r");
  EXPECT_TRUE(SelectDocumentsRememberingFolder(7, "TEXT", "", 0, &chosen)) << "a key never used starts in the default";
  EXPECT_EQ(RememberedDocumentFolder(7), In("second"));
  // From the default folder this name would find nothing, as list.txt exists only in second.
  Type("list.txt\r");  // typed relative to where the dialog starts
  EXPECT_TRUE(SelectDocumentsRememberingFolder(7, "TEXT", "", 0, &chosen));
  EXPECT_EQ(chosen, std::vector<std::string>{In("second/list.txt")}) << "the next choice starts in that folder";
  Type("\x1b");
  EXPECT_FALSE(SelectDocumentsRememberingFolder(8, "TEXT", "", 0, &chosen));
  EXPECT_EQ(RememberedDocumentFolder(8), "") << "a cancelled choice remembers nothing";
  Type("second/image.png\r");
  EXPECT_FALSE(SelectDocumentsRememberingFolder(9, "TEXT", "", 0, &chosen));
  EXPECT_EQ(RememberedDocumentFolder(9), "") << "a refused file remembers nothing";
  // Key 7 still remembers second when it is deleted. The path typed next exists only when taken
  // from the default folder, and its choice moves key 7 on to first.
  std::filesystem::remove_all(fFolder / "second");
  Type("first/notes.txt\r");
  EXPECT_TRUE(SelectDocumentsRememberingFolder(7, "TEXT", "", 0, &chosen)) << "a folder gone starts in the default";
  EXPECT_EQ(RememberedDocumentFolder(7), In("first"));
}

TEST_F(DocumentSelection, SeveralDocumentsAreChosenTogetherOnlyWhenTheOptionsAllowIt) {
  InstallHook<FileDialogServices>(FileDialogServices{
      .runOpenDialog = [](const FileDialogRequest& request, FileDialogAnswer* answer) {
        return BrowseForFile(FileBrowserKind::kOpen, request, answer);
      },
  });
  const TbRect bounds = FileBrowserBounds();
  const FileBrowserGeometry& g = GetFileBrowserGeometry();
  const auto clickRow = [&](int row, uint16_t modifiers) {
    // The vertical coordinate comes first. The list's rectangle is relative to the dialog, so the
    // dialog's own corner is added; row 1 lies one rowHeight below row 0.
    const DisplayPoint at{int16_t(bounds.top + g.list.top + 1 + row * g.rowHeight + 6), int16_t(bounds.left + g.list.left + 40)};
    DisplayInjectMouseDown(at, modifiers);
    DisplayInjectMouseUp(at);
  };
  struct Case { int32_t options; std::vector<std::string> chosen; };
  const Case kCases[] = {
      {1, {"first/notes.txt", "first/page.HTM"}},
      {0, {"first/page.HTM"}},  // one document: the row clicked last
  };
  for (const Case& c : kCases) {
    clickRow(0, 0);  // every file is listed: notes.txt, then page.HTM
    // With the command key the second click adds to the selection under option 1, giving both
    // files; under option 0 it replaces the first, leaving page.HTM alone.
    clickRow(1, kDisplayCmdKey);
    Type("\r");
    std::vector<std::string> chosen;
    // "*" keeps the type check from refusing either file, so the option alone decides the result.
    EXPECT_TRUE(SelectDocumentsInFolder(In("first"), "*", "Choose", c.options, &chosen)) << c.options;
    std::vector<std::string> expected;
    for (const std::string& name : c.chosen) expected.push_back(In(name.c_str()));
    EXPECT_EQ(chosen, expected) << c.options;
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
  }
}

}  // namespace
