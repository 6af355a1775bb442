// The help menu's routines over real folders: the help files a folder holds listed into entries (the
// database's own left out, a folder seen under a lower kind skipped), names cut, and a table's items
// put into a real menu at their positions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "design/structure/HelpMenuRoutines.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMenus.h"
#include "tests/TempFolder.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

// Runs the help menu's listing and filling routines against a temporary folder and a real menu,
// with a Shell object standing in for the shell's answers. SetUp points gShell at the fixture's
// own Shell before it installs the service lambdas, which capture nothing and so reach their state
// through that global. A test then touches files or fills the table, calls a routine and compares
// the length-prefixed names it gets back. TearDown restores the standard services before it clears
// the pointer the lambdas read.
std::string TextOf(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Expected menu texts are read from the same indexed strings the menu uses, so a test does not
// depend on their wording.
std::string Indexed(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return TextOf(text);
}

// What the shell would answer: a database name, the folder of each kind, the table and the menu.
struct Shell {
  std::string database;
  std::vector<std::string> folders;  // by kind; empty: none
  HelpMenuTable table;
  // Stays null in the listing tests; a test that creates a menu leaves it to TearDown to dispose.
  TbMenuHandle menu = nullptr;
};
Shell* gShell = nullptr;

class HelpMenuRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    gShell = &shell;
    shell.database = "Orders.Q9B";
    shell.folders = {folder.Path() + "/help", "", ""};
    std::filesystem::create_directory(shell.folders[0]);
    InstallHook<HelpMenuServices>({
        .currentDatabaseName = [](unsigned char* name) { ToP(gShell->database, name); },
        .findFolderOfKind = [](int16_t kind, TbTypeCode type, int16_t* volume, int32_t* id) -> int16_t {
          // The order of the conditions matters: a negative kind is turned away before the cast to
          // size_t, and the folder is indexed once the kind is known to be in range.
          if (type != kHelpFolderFileType || kind < 0 || size_t(kind) >= gShell->folders.size() ||
              gShell->folders[size_t(kind)].empty())
            return kTbFnfErr;
          TbFileSpec inside{};
          // The parent id in a file's spec is the folder that holds it, so a name inside the
          // folder yields the folder's own id; no test creates "x".
          TbPathToFileSpec((gShell->folders[size_t(kind)] + "/x").c_str(), &inside);
          *volume = inside.vRefNum;
          *id = inside.parID;
          return 0;
        },
        .helpMenuTable = [] { return &gShell->table; },
        .helpMenu = [] { return gShell->menu; },
        .showErrorHelp = nullptr,
    });
  }
  void TearDown() override {
    InstallHook<HelpMenuServices>(ServiceHook<HelpMenuServices>::kStandard);
    if (shell.menu) TbDisposeMenu(shell.menu);
    gShell = nullptr;
  }
  static void ToP(const std::string& text, unsigned char* out) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
  }
  void Touch(const std::string& name) { std::ofstream(shell.folders[0] + "/" + name) << "help"; }
  std::vector<HelpMenuEntry> List(int16_t kind, bool skip) {
    // The first call, with no buffer, counts; a negative answer becomes 0 so that the vector's
    // size stays valid. The second call fills the buffer and has to give the same count.
    std::vector<HelpMenuEntry> entries(size_t(std::max<int16_t>(ListHelpFiles(nullptr, kind, skip), 0)));
    EXPECT_EQ(ListHelpFiles(entries.data(), kind, skip), int16_t(entries.size())) << "counted as filled";
    return entries;
  }

  TempFolder folder;
  Shell shell;
};

// "Guide.htm" has three characters after the dot and loses four in all; "Guide.html" has four and
// stays whole. In "a.b.c" the last dot decides, and "." leaves an empty name.
TEST(CutFileExtension, UpToThreeCharactersAfterTheLastDotGoWithIt) {
  struct Case {
    const char* name;
    const char* cut;
  } const kCases[] = {
      {"Guide.htm", "Guide"}, {"Guide.html", "Guide.html"}, {"a.b.c", "a.b"}, {"Notes.", "Notes"},
      {".", ""},              {"README", "README"},         {"", ""},         {"x.abcd", "x.abcd"},
  };
  for (const Case& c : kCases) {
    unsigned char name[256];
    name[0] = uint8_t(std::strlen(c.name));
    std::memcpy(name + 1, c.name, name[0]);
    CutFileExtension(name);
    EXPECT_EQ(TextOf(name), c.cut) << c.name;
  }
}

// One of five names remains: Orders.hlp bears the name of the database Orders.Q9B, Extra.hlp is a
// folder, and the extensions of Manual.html and Notes.txt are not taken.
TEST_F(HelpMenuRoutines, OnlyHelpFilesOtherThanTheDatabasesOwnAreListed) {
  for (const char* name : {"Orders.hlp", "Manual.htm", "Manual.html", "Notes.txt"}) Touch(name);
  std::filesystem::create_directory(shell.folders[0] + "/Extra.hlp");
  const std::vector<HelpMenuEntry> entries = List(0, true);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, kHelpEntryListed);
  EXPECT_EQ(entries[0].helpType, kHelpTypeHtml);
  // Kind 0 gives code 3 here, and kind 1 gives code 4 in the test of the shared folder.
  EXPECT_EQ(entries[0].folderCode, 3);
  EXPECT_EQ(TextOf(entries[0].name), "Manual");
}

TEST_F(HelpMenuRoutines, CaseDoesNotCountInTheExtensionAndLongNamesAreCut) {
  const std::string forty(40, 'L');
  for (const std::string& name : {std::string("GUIDE.HLP"), std::string("guide.hlp"), forty + ".htm"}) Touch(name);
  const std::vector<HelpMenuEntry> entries = List(0, true);
  ASSERT_EQ(entries.size(), 3u);
  std::vector<std::string> names;
  for (const HelpMenuEntry& e : entries) {
    names.push_back(TextOf(e.name));
    EXPECT_EQ(e.helpType, TextOf(e.name).size() == 5 ? kHelpTypeWinHelp : kHelpTypeHtml) << TextOf(e.name);
  }
  // The order is by character code, capitals before small letters: G, L, g. The forty-letter name
  // is cut to 31.
  EXPECT_EQ(names, (std::vector<std::string>{"GUIDE", forty.substr(0, 31), "guide"}));
}

TEST_F(HelpMenuRoutines, AFolderThatALowerKindFoundIsListedOnceWhenSkipping) {
  Touch("Manual.htm");
  shell.folders[1] = shell.folders[0];
  EXPECT_EQ(ListHelpFiles(nullptr, 1, true), 0) << "kind 0 lists it already";
  const std::vector<HelpMenuEntry> again = List(1, false);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].folderCode, 4);
  EXPECT_EQ(ListHelpFiles(nullptr, 2, true), 0) << "no folder of kind 2";
}

TEST_F(HelpMenuRoutines, TheTablesItemsGoInAtTheirPositionsAndTheClosingEntryAddsNothing) {
  shell.menu = TbNewMenu(16490, reinterpret_cast<const unsigned char*>("\x04" "Help"));
  // The length byte is a literal of its own because "\x01A" would be read as one longer hex
  // escape.
  for (const char* fixed : {"\x01" "A", "\x01" "B", "\x01" "C", "\x01" "D", "\x01" "E"})
    TbAppendMenuItem(shell.menu, reinterpret_cast<const unsigned char*>(fixed));
  HelpMenuEntry manual{};
  manual.kind = kHelpEntryListed;
  std::memcpy(manual.name, "\x09" "Man;u(al)", 10);  // the menu's metacharacters stay text
  shell.table.entries = {HelpMenuEntry{.kind = kHelpEntryProgram}, HelpMenuEntry{.kind = kHelpEntrySeparator}, manual,
                         HelpMenuEntry{.kind = kHelpEntryClosing}};
  shell.table.count = 4;
  // Items go in after the fourth, so the first one added becomes item 5. Five fixed items and
  // three added make 8, and the old fifth moves to the end.
  shell.table.firstAdded = 4;
  FillHelpMenu();
  ASSERT_EQ(TbCountMenuItems(shell.menu), 8);
  auto Item = [this](int16_t n) {
    unsigned char text[256];
    TbGetMenuItemText(shell.menu, n, text);
    return TextOf(text);
  };
  EXPECT_EQ(Item(4), "D");
  EXPECT_EQ(Item(5), Indexed(kHelpMenuTexts, kHelpProgramItemText));
  EXPECT_EQ(Item(6), "-") << "a separator";
  EXPECT_EQ(Item(7), Indexed(kHelpMenuTexts, kHelpFileItemText) + "Man;u(al)");
  EXPECT_EQ(Item(8), "E") << "the fixed last item stays last";
}

TEST_F(HelpMenuRoutines, TheDatabasesItemIsItsNameWithoutTheExtension) {
  shell.menu = TbNewMenu(16490, reinterpret_cast<const unsigned char*>("\x04" "Help"));
  shell.table.entries = {HelpMenuEntry{.kind = kHelpEntryDatabase}, HelpMenuEntry{.kind = kHelpEntryClosing}};
  shell.table.count = 2;
  FillHelpMenu();
  ASSERT_EQ(TbCountMenuItems(shell.menu), 1);
  unsigned char text[256];
  TbGetMenuItemText(shell.menu, 1, text);
  EXPECT_EQ(TextOf(text), Indexed(kHelpMenuTexts, kHelpFileItemText) + "Orders");
}

}  // namespace
