// The code-page diagnostics tool's project and resource files: records written to a project file and
// read back; the dialog saving its checked dialects (with a pair set aside), opening the project again
// (its dialects checked and built, the pair kept out), and taking a table set's four tables from a
// resource file. The file dialogs answer the test's paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/UnicodeProject.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogProcess.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/UnicodeDebugDial.h"
#include "toolbox/dialogs/UnicodeProjectFiles.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/ConversionTableBuilder.h"
#include "toolbox/system/DialectTable.h"

namespace {

// The path the next file dialog answers. A step sets it just before clicking a button that asks
// for a file; empty means the user cancelled.
std::string gAnswerPath;
// Stands in for the save, open and folder dialogs alike and looks at nothing in the request.
TbOSErr AnswerPath(const FileDialogRequest&, FileDialogAnswer* answer) {
  answer->path = gAnswerPath;
  return gAnswerPath.empty() ? kFileDialogCancelled : 0;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(UnicodeProjectFile, RecordsComeBackAsWritten) {
  TempFolder folder;
  const std::string path = folder / "unicode.xml";
  // No records, then two that differ in every field: each flag is seen as 0 and as 1, and each
  // trash text both filled and empty, so a swapped or dropped field shows up.
  const std::vector<UnicodeProjectRecord> kCases[] = {
      {},
      {{.platform = 1, .dialectCode = 0x0409, .dialectName = "English", .macCodePage = 10000, .winCodePage = 1252,
        .macTrash = "8364;128;8218;130", .winTrash = "", .autoCheck = 1, .patchEuro = 0},
       {.platform = 0, .dialectCode = 0x0419, .dialectName = "Russian", .macCodePage = 10007, .winCodePage = 1251,
        .macTrash = "", .winTrash = "196;128", .autoCheck = 0, .patchEuro = 1}},
  };
  for (const std::vector<UnicodeProjectRecord>& records : kCases) {
    ASSERT_TRUE(SaveUnicodeProject(path, records));
    // Starts with one blank record, so the empty case passes only if loading replaces what the
    // vector held.
    std::vector<UnicodeProjectRecord> read{UnicodeProjectRecord{}};
    ASSERT_TRUE(LoadUnicodeProject(path, &read)) << FileText(path);
    ASSERT_EQ(read.size(), records.size()) << FileText(path);
    for (size_t i = 0; i < records.size(); ++i) {
      const UnicodeProjectRecord& a = records[i];
      const UnicodeProjectRecord& b = read[i];
      EXPECT_EQ(std::tie(a.platform, a.dialectCode, a.dialectName, a.macCodePage, a.winCodePage, a.macTrash, a.winTrash,
                         a.autoCheck, a.patchEuro),
                std::tie(b.platform, b.dialectCode, b.dialectName, b.macCodePage, b.winCodePage, b.macTrash, b.winTrash,
                         b.autoCheck, b.patchEuro))
          << i;
    }
  }
  // The loop writes each case over the same path, so the file now holds the two records of the
  // last one.
  const std::string text = FileText(path);
  for (const char* name : {"Converter", "UNICODE_SETTING", "Platform", "MAC", "WIN", "DialectCode", "UMacTrash", "PatchEuro"})
    EXPECT_NE(text.find(name), std::string::npos) << name << " in " << text;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(path) << "<not xml";
  std::vector<UnicodeProjectRecord> read;
  EXPECT_FALSE(LoadUnicodeProject(path, &read)) << "a damaged file is refused";
  EXPECT_TRUE(read.empty());
}

// The dialog's steps, taken when the user closes it (after Build).
class ProjectWatch : public UnicodeDebugDial {
 public:
  // Runs the test's steps while the dialog is still open, with its arrays and buttons in reach,
  // then lets it close.
  bool CanCancel(const std::string&, int16_t page) override {
    if (steps) steps(*this, page);
    return true;
  }
  using UnicodeDebugDial::GetArrayElementBoolean;
  using UnicodeDebugDial::GetArrayElementNumber;
  using UnicodeDebugDial::GetArraySize;
  using UnicodeDebugDial::SetArrayElementBoolean;
  std::function<void(ProjectWatch&, int16_t)> steps;
};

// Puts the test's file dialogs and the real project reader and writer in place of the installed
// services for the length of one test.
class UnicodeProjectDialog : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    // The services in place are kept before the hooks are replaced, as TearDown has to put these
    // same ones back.
    fDialogs = Installed<FileDialogServices>();
    fProjects = Installed<UnicodeProjectFileServices>();
    InstallHook<FileDialogServices>({.runSaveDialog = AnswerPath, .runOpenDialog = AnswerPath, .runFolderDialog = AnswerPath});
    InstallHook<UnicodeProjectFileServices>({.save = SaveUnicodeProject, .load = LoadUnicodeProject});
  }
  void TearDown() override {
    InstallHook<FileDialogServices>(fDialogs);
    InstallHook<UnicodeProjectFileServices>(fProjects);
    // The path is a global and would otherwise still answer the dialogs of the next test.
    gAnswerPath.clear();
    DialogProcessFixture::TearDown();
  }
  // Posts the keys as key-down events. The tests call it before opening the dialog, so the keys
  // are already waiting when the dialog starts to take events.
  static void Type(const std::string& keys) {
    for (char c : keys) TbPostEvent(kTbKeyDown, uint8_t(c));
  }
  FileDialogServices fDialogs{};
  UnicodeProjectFileServices fProjects{};
  TempFolder fFolder;
};

TEST_F(UnicodeProjectDialog, TheCheckedDialectsAreSavedAndOpenedAgainWithTheirTrash) {
  const std::string path = fFolder / "unicode.xml";
  std::vector<UnicodeProjectRecord> saved;
  std::vector<int32_t> checkedAfterOpen;
  bool trashKept = false, builtAgain = false;
  // An ASSERT that fails inside the steps leaves only the steps, not the test. The results
  // therefore live outside, starting from values that fail the checks made after the run.
  RunWithEvents([&] {
    Type(" \x1B");  // Build, then Close
    ProjectWatch dialog;
    dialog.SetTableFolder(std::string());
    dialog.steps = [&](ProjectWatch& d, int16_t page) {
      const int32_t rows = d.GetArraySize("udd_dca_code");
      // Rows count from 1. Just the first two are checked, so two records are expected in the
      // project.
      for (int16_t row = 1; row <= rows; ++row) d.SetArrayElementBoolean("udd_dca_check", row, row <= 2);
      // Entries are looked up by dialect code, not by row, so the code is read from the row first.
      _DCMapEntry* first = d.GetEntry(d.GetArrayElementNumber("udd_dca_code", 1));
      ASSERT_NE(first, nullptr);
      ASSERT_NE(first->GetMacIndex(), nullptr);
      // Sets aside the pair of UTF-16 unit 0x00C4 and Mac byte 0x80. The project writes it in
      // decimal, unit first: "196;128".
      first->GetMacIndex()->MoveToTrash(0x00C4, 0x80);
      gAnswerPath = path;
      d.ClickObject("bSaveProject", page);
      // Reads the file directly, before the dialog opens it, so that saving is checked apart from
      // opening.
      ASSERT_TRUE(LoadUnicodeProject(path, &saved));
      // Every row checked, then the project: only its dialects stay checked, built again.
      for (int16_t row = 1; row <= rows; ++row) d.SetArrayElementBoolean("udd_dca_check", row, true);
      // Empties the entry built earlier. Without this, the index and its trash could be the old
      // ones still in memory, and the checks below would prove nothing about opening.
      first->Clear();
      d.ClickObject("bOpenProject", page);
      for (int16_t row = 1; row <= rows; ++row)
        if (d.GetArrayElementBoolean("udd_dca_check", row)) checkedAfterOpen.push_back(row);
      _DCMapEntry* again = d.GetEntry(d.GetArrayElementNumber("udd_dca_code", 1));
      builtAgain = again && again->GetMacIndex() != nullptr;
      if (builtAgain) {
        // The units listed for byte 0x80 must not include 0x00C4, and the trash must not be empty:
        // the pair was moved again, not merely lost.
        const _XU_NonUnique& units = again->GetMacIndex()->GetList(0x80);
        trashKept = std::find(units.begin(), units.end(), 0x00C4) == units.end() && !again->GetMacIndex()->Trash().empty();
      }
    };
    dialog.Open(0, 1);
  });
  ASSERT_EQ(saved.size(), 2u) << FileText(path);
  // The dialog's rows follow the order of kDialectTable, so rows 1 and 2 are its elements 0 and 1.
  EXPECT_EQ(saved[0].dialectCode, kDialectTable[0].lcid);
  EXPECT_EQ(saved[0].platform, 1);
  EXPECT_EQ(saved[0].macTrash, "196;128");
  EXPECT_EQ(saved[1].dialectCode, kDialectTable[1].lcid);
  EXPECT_EQ(checkedAfterOpen, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(builtAgain) << "opening a project builds its dialects";
  EXPECT_TRUE(trashKept) << "the pair set aside stays out of the built index";
}

// A resource file of one table set's four flat tables, as the builder makes them.
// The set's tables as resources, the first `count` of 'MACU', 'UMAC', 'WINU' and 'UWIN'.
void WriteTableResources(const std::string& path, int32_t lcid, int16_t set, int count = 4) {
  // Kept in the order of kTypes below: Mac to UTF-16, UTF-16 to Mac, then the same two for
  // Windows. A count of 1 thus writes the Mac to-UTF-16 table alone.
  std::vector<uint8_t> tables[4];
  std::string report;
  // The builder takes the from-UTF-16 table first, hence index 1 before 0. The true here asks for
  // the Mac side, the false in the next call for the Windows side.
  ASSERT_TRUE(BuildFlatTables(lcid, &tables[1], &tables[0], -1, -1, true, false, false, &report));
  ASSERT_TRUE(BuildFlatTables(lcid, &tables[3], &tables[2], -1, -1, false, false, false, &report));
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  TbCreateResFileSpec(&spec, TbFourCC("Q9Q9"), TbFourCC("rsrc"), -1);
  // The current resource file is remembered because the added resources need the new file to be
  // current, and the caller's choice is put back at the end.
  const int16_t saved = TbCurResFile();
  const int16_t file = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  ASSERT_NE(file, -1);
  TbUseResFile(file);
  const TbTypeCode kTypes[4] = {TbFourCC("MACU"), TbFourCC("UMAC"), TbFourCC("WINU"), TbFourCC("UWIN")};
  for (int i = 0; i < count; ++i) {
    TbHandle h = TbNewHandle(int32_t(tables[i].size()));
    std::memcpy(*h, tables[i].data(), tables[i].size());
    TbAddResource(h, kTypes[i], set, reinterpret_cast<const unsigned char*>(""));
  }
  // Closed before returning, as the dialog then opens the same path itself.
  TbCloseResFile(file);
  // There is nothing to go back to when no file was current (-1) or when the current one was the
  // file just closed.
  if (saved != -1 && saved != file) TbUseResFile(saved);
}

TEST_F(UnicodeProjectDialog, ATableSetsFourTablesAreTakenFromAResourceFile) {
  const std::string path = fFolder / "tables.rsrc";
  bool loaded = false;
  uint16_t unit = 0;
  RunWithEvents([&] {
    // Escape alone, with no Build before it, so whatever the entry holds afterwards came from the
    // resource file.
    Type("\x1B");
    ProjectWatch dialog;
    dialog.SetTableFolder(std::string());
    dialog.steps = [&](ProjectWatch& d, int16_t page) {
      _DCMapEntry* first = d.GetEntry(d.GetArrayElementNumber("udd_dca_code", 1));
      ASSERT_NE(first, nullptr);
      ASSERT_EQ(first->GetMacIndex(), nullptr) << "nothing built yet";
      // Written from within the steps because the dialect's code and table set number are known
      // only from the dialog's entry.
      WriteTableResources(path, first->GetLCID(), int16_t(first->GetTableSet()));
      gAnswerPath = path;
      d.ClickObject("bOpen", page);
      loaded = first->GetMacIndex() != nullptr && first->HasFlatTables();
      // The character is passed as two bytes, 'A' and a zero. The unit starts at 0, so finding 'A'
      // in it shows that the loaded table was used.
      const uint8_t a[2] = {'A', 0};
      first->MacToUnicode(a, &unit);
    };
    dialog.Open(0, 1);
  });
  EXPECT_TRUE(loaded);
  EXPECT_EQ(unit, u'A');
}

// A set with its Mac to-UTF-16 table alone: the Mac index is loaded and the dialect offered for tests,
// and the sides without tables convert nothing.
TEST_F(UnicodeProjectDialog, ATableSetWithItsMacToUnicodeTableAloneIsLoadedAndOffered) {
  const std::string path = fFolder / "mac-only.rsrc";
  struct Seen {
    // Each default is the opposite of what is expected, so steps that stop early or never run fail
    // the checks.
    bool macIndex = false, winIndex = true, fromUnicode = true, offered = false;
    uint16_t unit = 0;
  } seen;
  RunWithEvents([&] {
    Type("\x1B");
    ProjectWatch dialog;
    dialog.SetTableFolder(std::string());
    dialog.steps = [&](ProjectWatch& d, int16_t page) {
      _DCMapEntry* first = d.GetEntry(d.GetArrayElementNumber("udd_dca_code", 1));
      ASSERT_NE(first, nullptr);
      WriteTableResources(path, first->GetLCID(), int16_t(first->GetTableSet()), 1);
      gAnswerPath = path;
      d.ClickObject("bOpen", page);
      seen.macIndex = first->GetMacIndex() != nullptr;
      seen.winIndex = first->GetWindowsIndex() != nullptr;
      uint8_t bytes[3];
      // Only the answer counts here: without a table for this direction the call must return
      // false.
      seen.fromUnicode = first->UnicodeToMac(u'A', bytes);
      const uint8_t a[2] = {'A', 0};
      first->MacToUnicode(a, &seen.unit);
      // Searches the popup's codes, counted from 1, for this dialect, whatever its place in the
      // list.
      for (int16_t i = 1; i <= d.GetArraySize("vpopdialect_code"); ++i)
        if (d.GetArrayElementNumber("vpopdialect_code", i) == first->GetLCID()) seen.offered = true;
    };
    dialog.Open(0, 1);
  });
  EXPECT_TRUE(seen.macIndex);
  EXPECT_FALSE(seen.winIndex) << "no Windows table, no Windows index";
  EXPECT_FALSE(seen.fromUnicode) << "no Mac from-UTF-16 table";
  EXPECT_EQ(seen.unit, u'A');
  EXPECT_TRUE(seen.offered) << "a dialect with a Mac to-UTF-16 table is offered for tests";
}

}  // namespace
