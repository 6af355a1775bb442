// The file browser on the headless screen, answered with injected keys and clicks: entering and
// climbing folders, the type filters, a typed name with completion, double clicks, the save
// dialog's replacement question, the folder chooser, the extra button, several files chosen
// together, the folder remembered, and a name that is not UTF-8 chosen from the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/HostClock.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/FileBrowserDialog.h"

namespace {

// Runs the real file browser without a user: keys and clicks are injected first, then
// BrowseForFile opens the dialog, which works through them and returns an answer. The input has to
// be queued beforehand because the call does not return until the dialog ends. The fixture builds
// a small folder for each test, and its helpers turn rows and controls into screen points using
// the browser's own geometry. Tests then compare the error code and the paths in the answer, where
// a cancel gives kFileDialogCancelled and an empty path.
constexpr uint8_t kDown = 0x1F;
constexpr uint8_t kLeft = 0x1C;
constexpr uint8_t kTab = 0x09;

class FileBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    // Manual time keeps the speed of the machine out of anything the dialog times, such as double
    // clicks.
    HostClockUseManualTime(true, 1000000000ull);
    ClearModalDialogScreen();
    // This creates the test folder's "sub" before the loop below writes a file into it.
    std::filesystem::create_directories(fFolder / "sub");
    for (const char* name : {"b.txt", "a.csv", "c.txt", ".hidden.txt", "sub/inner.txt"}) std::ofstream(fFolder / name) << "x";
  }
  void TearDown() override {
    ClearModalDialogScreen();
    // The clock setting is shared by the whole program, so later tests need the real clock back.
    HostClockUseManualTime(false);
  }
  // Sends one key down for each byte, with no modifiers and no key up. Control characters in the
  // string act as keys: "\r" is Return, "\x1b" Escape and "\b" Backspace.
  static void Type(const std::string& keys) {
    for (char k : keys) DisplayInjectKeyDown(uint8_t(k), 0);
  }
  // Adds the window's origin, the control's corner and a small offset, 4 by default, so that the
  // point falls inside the control and not on its edge.
  static DisplayPoint At(const TbRect& local, int16_t dv = 4, int16_t dh = 4) {
    const TbRect bounds = FileBrowserBounds();
    return DisplayPoint{.v = int16_t(bounds.top + local.top + dv), .h = int16_t(bounds.left + local.left + dh)};
  }
  static void Click(DisplayPoint where) {
    DisplayInjectMouseDown(where);
    DisplayInjectMouseUp(where);
  }
  // Row r of the list (from 0), clicked once or twice.
  static void ClickRow(int r, int times = 1) {
    const FileBrowserGeometry& g = GetFileBrowserGeometry();
    // The list has a one-pixel top edge, and 6 more pixels reach into the row. If rows were 18
    // high, row 2 would be clicked 1 + 36 + 6 = 43 pixels below the list's top.
    for (int i = 0; i < times; ++i) Click(At(g.list, int16_t(1 + r * g.rowHeight + 6), 40));
  }
  // The first filter is the one in force when the dialog opens, so tests see the texts unless they
  // click the filter. The initial folder is set each time, which keeps a folder remembered from an
  // earlier dialog out of the result.
  FileDialogRequest Request() const {
    FileDialogRequest request;
    request.initialFolder = fFolder.Path();
    request.filters = {{.description = "Texts", .extension = "TXT"}, {.description = "Tables", .extension = "CSV"}};
    return request;
  }
  // Tests go through this wrapper so that each dialog is also checked to have closed its window,
  // whether it was answered or cancelled.
  TbOSErr Browse(FileBrowserKind kind, const FileDialogRequest& request, FileDialogAnswer* answer) {
    const TbOSErr err = BrowseForFile(kind, request, answer);
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
    return err;
  }
  TempFolder fFolder;
};

TEST_F(FileBrowser, KeysEnterClimbAndOpen) {
  // The list starts with the folder "sub", then the texts the first filter takes.
  struct Case {
    // In the second case Down and Return enter "sub" and Left climbs back out. No row is chosen
    // after the climb, so the first Down lands on "sub" and the second on b.txt. For the missing
    // name, Return is refused and the dialog stays open, which is why an Escape must follow to end
    // it.
    std::string keys;
    std::string path;  // under the folder; empty for a cancel
  } const kCases[] = {
      {std::string(1, char(kDown)) + "\r" + "inner.txt\r", "sub/inner.txt"},
      {std::string(1, char(kDown)) + "\r" + char(kLeft) + char(kDown) + char(kDown) + "\r", "b.txt"},
      {"c.txt\r", "c.txt"},
      {"missing.txt\r\x1b", ""},
      {"sub\rinner.txt\r", "sub/inner.txt"},
      {"sub/inner.txt\r", "sub/inner.txt"},
  };
  for (const Case& c : kCases) {
    Type(c.keys);
    FileDialogAnswer answer;
    const TbOSErr err = Browse(FileBrowserKind::kOpen, Request(), &answer);
    EXPECT_EQ(err, c.path.empty() ? kFileDialogCancelled : 0) << c.keys;
    EXPECT_EQ(answer.path, c.path.empty() ? "" : fFolder / c.path) << c.keys;
  }
}

TEST_F(FileBrowser, TheFilterChoosesWhatIsListedAndTabCompletes) {
  const FileBrowserGeometry& g = GetFileBrowserGeometry();
  Click(At(g.filter));  // Tables: a.csv is the first file, after "sub"
  // Under Tables, a.csv is the one name that begins with "a", so Tab can complete it in full and
  // Return opens it.
  Type("a");
  DisplayInjectKeyDown(kTab, 0);
  Type("\r");
  FileDialogAnswer answer;
  ASSERT_EQ(Browse(FileBrowserKind::kOpen, Request(), &answer), 0);
  EXPECT_EQ(answer.path, fFolder / "a.csv");

  ClickRow(1, 2);  // under Texts: sub, b.txt, c.txt
  ASSERT_EQ(Browse(FileBrowserKind::kOpen, Request(), &answer), 0);
  EXPECT_EQ(answer.path, fFolder / "b.txt") << "a double click opens";

  Click(At(g.hiddenBox));  // the hidden text comes first among the files
  ClickRow(1, 2);
  ASSERT_EQ(Browse(FileBrowserKind::kOpen, Request(), &answer), 0);
  EXPECT_EQ(answer.path, fFolder / ".hidden.txt");
}

TEST_F(FileBrowser, ThePathBarClimbsToTheRoot) {
  const FileBrowserGeometry& g = GetFileBrowserGeometry();
  // The left end of the path bar stands for the root, however deep the dialog starts; Return then
  // answers the folder being shown.
  Click(At(g.pathBar, 6, 6));
  FileDialogRequest request = Request();
  request.initialFolder = fFolder / "sub";
  Type("\r");
  FileDialogAnswer answer;
  ASSERT_EQ(Browse(FileBrowserKind::kFolder, request, &answer), 0);
  EXPECT_EQ(answer.path, "/");
}

TEST_F(FileBrowser, SavingProposesTheNameAndAsksBeforeReplacing) {
  struct Case {
    std::string proposed;
    // In the replacement question Return accepts and Escape only goes back to the dialog, so
    // refusing and leaving takes two Escapes. "new" is proposed as "new.TXT", seven characters,
    // hence seven backspaces to empty the field. A path into a folder that does not exist is
    // refused and the dialog stays open.
    std::string keys;
    std::string path;
  } const kCases[] = {
      {"report.txt", "\r", "report.txt"},
      {"report", "\r", "report.TXT"},  // proposed with the type's extension
      {"b.txt", "\r\r", "b.txt"},           // the replacement accepted
      {"b.txt", "\r\x1b\x1b", ""},          // refused, then the dialog cancelled
      {"new", std::string(7, '\b') + "sub/new.txt\r", "sub/new.txt"},
      {"x.txt", "\b\b\b\b\bnowhere/x.txt\r\x1b", ""},
  };
  for (const Case& c : kCases) {
    FileDialogRequest request = Request();
    // Only the text filter is left, so the extension added to a bare name is TXT.
    request.filters.resize(1);
    request.proposedName = c.proposed;
    Type(c.keys);
    FileDialogAnswer answer;
    EXPECT_EQ(Browse(FileBrowserKind::kSave, request, &answer), c.path.empty() ? kFileDialogCancelled : 0) << c.keys;
    EXPECT_EQ(answer.path, c.path.empty() ? "" : fFolder / c.path) << c.keys;
  }
}

TEST_F(FileBrowser, ChoosingAnotherTypeToSaveGivesTheNameItsExtension) {
  FileDialogRequest request = Request();
  request.proposedName = "report.txt";
  // One click moves from the first filter to the second. The name's old extension is replaced, not
  // added to, and the new one is spelled as the filter spells it.
  Click(At(GetFileBrowserGeometry().filter));
  Type("\r");
  FileDialogAnswer answer;
  ASSERT_EQ(Browse(FileBrowserKind::kSave, request, &answer), 0);
  EXPECT_EQ(answer.path, fFolder / "report.CSV");
}

TEST_F(FileBrowser, TheFolderChooserAnswersTheFolderWithItsSlash) {
  struct Case {
    // With nothing chosen, Return answers the folder being shown. A folder chosen with Down or
    // completed with Tab is answered itself, without being entered first. The answer ends in a
    // slash in each accepted case.
    std::string keys;
    std::string path;
  } const kCases[] = {
      {"\r", fFolder.Path() + "/"},
      {std::string(1, char(kDown)) + "\r", fFolder / "sub/"},
      {"su\t\r", fFolder / "sub/"},
      {"none\r\x1b", ""},
  };
  for (const Case& c : kCases) {
    Type(c.keys);
    FileDialogAnswer answer;
    EXPECT_EQ(Browse(FileBrowserKind::kFolder, Request(), &answer), c.path.empty() ? kFileDialogCancelled : 0) << c.keys;
    EXPECT_EQ(answer.path, c.path) << c.keys;
  }
}

TEST_F(FileBrowser, TheExtraButtonEndsTheDialogWithoutAFileAndSaysSo) {
  FileDialogRequest request = Request();
  request.filters = {{.description = "Data files", .extension = "Q9D"}};
  request.extraButton = "Segments...";
  struct Case {
    std::string proposed;
    std::string keys;  // before the click; empty keys and no click: Tab to the button and Space
    bool click;
  } const kCases[] = {
      {"Base.Q9D", "", true},
      {"", "", true},  // no name is needed
      {"Base.Q9D", "\t ", false},
  };
  for (const Case& c : kCases) {
    request.proposedName = c.proposed;
    Type(c.keys);
    if (c.click) Click(At(GetFileBrowserGeometry().extra));
    FileDialogAnswer answer;
    // The extra button gives the same result code as a cancel, so a caller must look at
    // extraChosen to tell the two apart.
    EXPECT_EQ(Browse(FileBrowserKind::kSave, request, &answer), kFileDialogCancelled) << c.keys;
    EXPECT_TRUE(answer.extraChosen) << c.keys;
    EXPECT_EQ(answer.path, "") << c.keys;
  }
}

TEST_F(FileBrowser, SeveralFilesAreChosenWithCtrlAndShiftWhereTheCallerAllowsIt) {
  // A third text gives the Shift range from row 3 back to row 1 a row in between.
  std::ofstream(fFolder / "d.txt") << "x";  // under Texts: sub, b.txt, c.txt, d.txt
  struct Case {
    // A range picked upwards is still answered in list order, b, c, d. A second Ctrl click on row
    // 1 takes b.txt out again and leaves c.txt alone. Where several files are not allowed, the
    // Ctrl click simply chooses its row, so the last click counts.
    std::vector<std::pair<int, uint16_t>> clicks;  // rows with the keys held
    bool several;
    std::vector<std::string> paths;  // the answer first, then the others
  } const kCases[] = {
      {{{1, 0}, {3, kDisplayCmdKey}}, true, {"b.txt", "d.txt"}},
      {{{3, 0}, {1, kDisplayShiftKey}}, true, {"b.txt", "c.txt", "d.txt"}},
      {{{1, 0}, {2, kDisplayCmdKey}, {1, kDisplayCmdKey}}, true, {"c.txt"}},
      {{{0, 0}, {2, kDisplayShiftKey}}, true, {"b.txt", "c.txt"}},  // the folder is not chosen
      {{{1, 0}, {3, kDisplayCmdKey}}, false, {"d.txt"}},
  };
  for (const Case& c : kCases) {
    for (const auto& [row, keys] : c.clicks) {
      const FileBrowserGeometry& g = GetFileBrowserGeometry();
      const DisplayPoint where = At(g.list, int16_t(1 + row * g.rowHeight + 6), 40);
      // The held keys travel with the mouse down, which is why the plain Click helper cannot be
      // used here.
      DisplayInjectMouseDown(where, keys);
      DisplayInjectMouseUp(where);
    }
    Type("\r");
    FileDialogRequest request = Request();
    request.severalFiles = c.several;
    FileDialogAnswer answer;
    ASSERT_EQ(Browse(FileBrowserKind::kOpen, request, &answer), 0);
    // Path and morePaths are joined into one list, so the comparison covers both the order and
    // which file comes first.
    std::vector<std::string> paths{answer.path};
    paths.insert(paths.end(), answer.morePaths.begin(), answer.morePaths.end());
    std::vector<std::string> expected;
    for (const std::string& name : c.paths) expected.push_back(fFolder / name);
    EXPECT_EQ(paths, expected) << c.clicks.size();
  }
  // A name completed after the clicks is the one answered.
  ClickRow(1);
  DisplayInjectMouseDown(At(GetFileBrowserGeometry().list, int16_t(1 + 3 * GetFileBrowserGeometry().rowHeight + 6), 40),
                         kDisplayCmdKey);
  DisplayInjectMouseUp(At(GetFileBrowserGeometry().list, int16_t(1 + 3 * GetFileBrowserGeometry().rowHeight + 6), 40));
  // The names clicked are five characters long, so five backspaces empty the field before the new
  // beginning is typed.
  Type(std::string(5, '\b') + "c");
  DisplayInjectKeyDown(kTab, 0);
  Type("\r");
  {
    FileDialogRequest several = Request();
    several.severalFiles = true;
    FileDialogAnswer completed;
    ASSERT_EQ(Browse(FileBrowserKind::kOpen, several, &completed), 0);
    EXPECT_EQ(completed.path, fFolder / "c.txt");
    EXPECT_TRUE(completed.morePaths.empty());
  }
  // A name typed after the clicks is the one answered.
  ClickRow(1);
  const DisplayPoint third = At(GetFileBrowserGeometry().list, int16_t(1 + 2 * GetFileBrowserGeometry().rowHeight + 6), 40);
  DisplayInjectMouseDown(third, kDisplayCmdKey);
  DisplayInjectMouseUp(third);
  // d.txt is not among the clicked rows, b.txt and c.txt, so an answer taken from the selection
  // would be noticed.
  Type(std::string(5, '\b') + "d.txt\r");
  FileDialogRequest request = Request();
  request.severalFiles = true;
  FileDialogAnswer answer;
  ASSERT_EQ(Browse(FileBrowserKind::kOpen, request, &answer), 0);
  EXPECT_EQ(answer.path, fFolder / "d.txt");
  EXPECT_TRUE(answer.morePaths.empty());
}

TEST_F(FileBrowser, TheNextDialogStartsInTheFolderLastBrowsed) {
  FileDialogRequest request = Request();
  request.initialFolder = fFolder / "sub";
  // Escape cancels this dialog, and the folder it showed is remembered all the same.
  Type("\x1b");
  FileDialogAnswer answer;
  Browse(FileBrowserKind::kOpen, request, &answer);
  // An empty initial folder lets the remembered one apply; "inner.txt" can be found only if the
  // dialog starts in "sub".
  request.initialFolder.clear();
  Type("inner.txt\r");
  ASSERT_EQ(Browse(FileBrowserKind::kOpen, request, &answer), 0);
  EXPECT_EQ(answer.path, fFolder / "sub/inner.txt");
}

TEST_F(FileBrowser, ANameThatIsNotUtf8IsOpenedByItsBytes) {
  // The bytes FF and FE never occur in UTF-8, so this name cannot survive a conversion to text and
  // back.
  const std::string odd = "odd\xFF\xFE.txt";
  std::ofstream(fFolder / odd) << "x";
  ClickRow(3, 2);  // sub, b.txt, c.txt, then the odd name
  FileDialogAnswer answer;
  ASSERT_EQ(Browse(FileBrowserKind::kOpen, Request(), &answer), 0);
  EXPECT_EQ(answer.path, fFolder / odd);
  // The first Down chooses row 0, so it takes four to reach row 3.
  Type(std::string(1, char(kDown)) + char(kDown) + char(kDown) + char(kDown) + "\r");
  ASSERT_EQ(Browse(FileBrowserKind::kOpen, Request(), &answer), 0);
  EXPECT_EQ(answer.path, fFolder / odd) << "chosen with the keys, its name in the field stands for its bytes";
}

}  // namespace
