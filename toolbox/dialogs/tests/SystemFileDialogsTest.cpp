// The system object's dialogs over the file browser on the headless screen: the settings' filters
// shown and applied, the chosen filter and type read back, the save dialog's name and type, a
// shortcut answered by its target, the extra button closing as cancelled, and the folder dialog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/host/HostClock.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/FileBrowserDialog.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/SystemFileDialogs.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"

namespace {

VStr<255> Text(const char* text) {
  VStr<255> s;
  s.FromCString(text, kCharSetUtf8);
  return s;
}

// These three fix the browser's kind, which gives them the signature that the dialog hooks expect.
TbOSErr Open(const FileDialogRequest& r, FileDialogAnswer* a) { return BrowseForFile(FileBrowserKind::kOpen, r, a); }
TbOSErr Save(const FileDialogRequest& r, FileDialogAnswer* a) { return BrowseForFile(FileBrowserKind::kSave, r, a); }
TbOSErr Folder(const FileDialogRequest& r, FileDialogAnswer* a) {
  return BrowseForFile(FileBrowserKind::kFolder, r, a);
}

class SystemFileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    HostClockUseManualTime(true, 1000000000ull);
    ClearModalDialogScreen();
    // The global points into the fixture, so TearDown sets it back to null before fSystem is
    // destroyed.
    gVSystem = &fSystem;
    InstallHook<FileDialogServices>({.runSaveDialog = Save, .runOpenDialog = Open, .runFolderDialog = Folder});
    std::filesystem::create_directories(fFolder / "sub");
    for (const char* name : {"b.txt", "page.htm", "a.csv"}) std::ofstream(fFolder / name) << "x";
    // The link holds the full path of b.txt, so it resolves whatever the current directory is.
    symlink((fFolder / "b.txt").c_str(), (fFolder / "note.lnk").c_str());
    fStart = std::make_unique<VFolder>((fFolder.Path() + "/").c_str(), kCharSetUtf8);
  }
  void TearDown() override {
    InstallHook<FileDialogServices>(FileDialogServices{});
    gVSystem = nullptr;
    ClearModalDialogScreen();
    HostClockUseManualTime(false);
  }
  // The keys are queued before a dialog is opened. The dialog is modal and reads them while the
  // Show call is still running.
  static void Type(const std::string& keys) {
    for (char k : keys) DisplayInjectKeyDown(uint8_t(k), 0);
  }
  // The geometry is relative to the dialog, so the window's origin is added, and 4 pixels more to
  // land inside the field. The click is queued before the dialog exists, which works because its
  // bounds can be asked for in advance.
  static void ClickFilter() {
    const TbRect bounds = FileBrowserBounds();
    const TbRect& filter = GetFileBrowserGeometry().filter;
    const DisplayPoint where{.v = int16_t(bounds.top + filter.top + 4), .h = int16_t(bounds.left + filter.left + 4)};
    DisplayInjectMouseDown(where);
    DisplayInjectMouseUp(where);
  }
  // Texts (TXT and HTM), then every file.
  void Fill(VFileDialogFilter& settings) {
    // One filter can hold several types. That is why page.htm is found under the first filter and
    // still reported as HTML rather than as the filter's first type.
    auto* texts = new VFileFilter("Texts", TbFourCC("TEXT"));
    texts->AppendType(TbFourCC("HTML"), 0);
    settings.AppendFilter(texts);
    settings.AppendFilter(new VFileFilter("Every file", TbFourCC("????")));
    settings.SetInitialFolder(fStart.get());
  }

  VSystem fSystem;
  TempFolder fFolder;
  std::unique_ptr<VFolder> fStart;
};

TEST_F(SystemFileDialogs, OpeningAnswersTheFileWithTheTypeOfItsExtension) {
  struct Case {
    std::string keys;
    bool clickFilter;
    bool keepShortcuts;
    std::string path;  // empty: cancelled
    // 0 means that the type is not checked.
    TbTypeCode type;
    // Filters are counted from 1: "Texts" is 1 and "Every file" is 2.
    int16_t chosen;
  } const kCases[] = {
      {"page.htm\r", false, false, "page.htm", TbFourCC("HTML"), 1},
      {"note.lnk\r", false, false, "b.txt", TbFourCC("TEXT"), 1},
      {"note.lnk\r", false, true, "note.lnk", TbFourCC("LNK "), 1},
      {"a.csv\r", true, false, "a.csv", 0, 2},
      {"\x1b", false, false, "", 0, 0},
  };
  for (const Case& c : kCases) {
    // The dialog writes the chosen filter back into the settings, so each case starts with new
    // ones.
    VGetFileDialogFilter settings;
    Fill(settings);
    settings.SetNoShortcutResolution(c.keepShortcuts);
    // The click must come before the keys, because return closes the dialog. One click moves from
    // the first filter to the second.
    if (c.clickFilter) ClickFilter();
    Type(c.keys);
    std::vector<std::unique_ptr<VFile>> files;
    // The returned file and the entry in the list are separate objects for the same path, each
    // owned by the caller.
    std::unique_ptr<VFile> file(ShowOpenFileDialog(settings, &files));
    if (c.path.empty()) {
      EXPECT_EQ(file, nullptr) << c.keys;
      EXPECT_TRUE(files.empty());
      continue;
    }
    ASSERT_NE(file, nullptr) << c.keys;
    EXPECT_EQ(file->GetNativePath(), fFolder / c.path) << c.keys;
    EXPECT_EQ(settings.GetChosenFilter(), c.chosen) << c.keys;
    if (c.type != 0) EXPECT_EQ(file->GetFileType(), c.type) << c.keys;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->GetNativePath(), file->GetNativePath());
  }
}

TEST_F(SystemFileDialogs, SavingGivesTheChosenFiltersTypeAndItsExtension) {
  // The name field opens with the extension already added, so "report.TXT" takes ten backspaces to
  // clear: six for the name and four for ".TXT".
  struct Case {
    const char* defaultName;
    std::string keys;
    std::string path;
  } const kCases[] = {
      {"report", "\r", "report.TXT"},
      {"report", "\b\b\b\b\b\b\b\b\b\bnotes.TXT\r", "notes.TXT"},
      {"report", "\b\b\b\b\b\b\b\b\b\bnotes.txt\r", "notes.txt"},  // its case kept
      {"", "table.csv\r", "table.csv"},  // another extension typed stays
  };
  for (const Case& c : kCases) {
    VPutFileDialogFilter settings;
    settings.AppendFilter(new VFileFilter("Texts", TbFourCC("TEXT")));
    settings.SetInitialFolder(fStart.get());
    Type(c.keys);
    std::unique_ptr<VFile> file(ShowSaveFileDialog(Text(c.defaultName), settings));
    ASSERT_NE(file, nullptr) << c.keys;
    // The type comes from the chosen filter and not from the typed name, so even table.csv is
    // TEXT.
    EXPECT_EQ(file->GetFileType(), TbFourCC("TEXT"));
    EXPECT_EQ(file->GetNativePath(), fFolder / c.path) << c.keys;
  }
}

TEST_F(SystemFileDialogs, TheExtraButtonClosesAsCancelledAndSaysSo) {
  VPutFileDialogFilter settings;
  settings.AppendFilter(new VFileFilter("Texts", TbFourCC("TEXT")));
  settings.SetInitialFolder(fStart.get());
  const VStr<255> title = Text("Segments...");
  settings.SetExtraButtonTitles(&title, nullptr);
  // Tab moves the focus from the name to the extra button, and space presses it.
  Type("\t ");
  // The result is null, just as for a cancelled dialog. Only GetExtraButtonPressed() tells the two
  // apart.
  EXPECT_EQ(std::unique_ptr<VFile>(ShowSaveFileDialog(Text("Base"), settings)), nullptr);
  EXPECT_TRUE(settings.GetExtraButtonPressed());
}

TEST_F(SystemFileDialogs, TheFolderDialogAnswersTheFolder) {
  VGetFolderDialogFilter settings;
  settings.SetTitle(Text("Where to?"));
  settings.SetInitialFolder(fStart.get());
  Type("sub\r");
  std::unique_ptr<VFolder> folder(ShowFolderDialog(settings));
  ASSERT_NE(folder, nullptr);
  // The native path of a folder ends in a slash, unlike that of a file.
  EXPECT_EQ(folder->GetNativePath(), fFolder / "sub/");
  // The same settings serve a second run, where escape gives null.
  Type("\x1b");
  EXPECT_EQ(std::unique_ptr<VFolder>(ShowFolderDialog(settings)), nullptr);
}

}  // namespace
