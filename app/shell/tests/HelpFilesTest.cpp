// The help the client opens, with the browser replaced by a script that writes down the URL it is
// given: the Help menu's items chosen as a user chooses them, the pages found in the program's folder
// and in the database's local folder, and the URLs escaped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/dataentry/RecordEntryWindow.h"
#include "app/shell/CommandHelpPages.h"
#include "app/shell/AppShellState.h"
#include "app/shell/HelpFiles.h"
#include "app/shell/HelpMenu.h"
#include "app/shell/RuntimeMenuBars.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "app/shell/UserModeWindow.h"
#include "tests/TempFolder.h"

namespace {

// Checks which help pages are found and which URL reaches the browser. The fixture points the
// program's folder and the browser at a temporary folder through environment variables, and the
// browser there is a script that records its argument. A test writes pages into that folder,
// rebuilds the menu where its items depend on them, opens help by a menu choice or a direct call,
// and compares Opened with the URL MakeHelpURL gives. The tests without the fixture check the URL,
// key and page name rules from tables.
class HelpFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("Q9_APPLICATION_FOLDER", folder.Path().c_str(), 1);
    const std::string browser = folder / "browser";
    // The script writes to a passing name and then renames it, so Opened, which waits for the
    // final name to exist, cannot read a line half written. The URL is an argument of printf and
    // not its format, so the percent signs of an escaped path such as %20 come through unchanged.
    std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (folder / "opened") << ".part'\nmv '"
                           << (folder / "opened") << ".part' '" << (folder / "opened") << "'\n";
    // The stream above is a temporary, closed at the end of its statement; the script can then be
    // made executable and run.
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    setenv("Q9_BROWSER", browser.c_str(), 1);
    // BuildHelpMenu works on this menu, so it is loaded before any test runs.
    CurrentAppShellState().menuBars.helpMenu = MenuFromResource(kHelpMenuId);
    ASSERT_NE(CurrentAppShellState().menuBars.helpMenu, nullptr);
  }
  void TearDown() override {
    TbDisposeMenu(CurrentAppShellState().menuBars.helpMenu);
    // The state is reset right after the menu is disposed of, so it keeps no handle to it.
    CurrentAppShellState().menuBars = MenuBarsState{};
    unsetenv("Q9_BROWSER");
    unsetenv("Q9_APPLICATION_FOLDER");
  }
  // What the browser was given, once it ran (within a bound); empty when it never did.
  std::string Opened() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The browser is a separate process, so its file appears some time after the call that opened
    // the page.
    while (!std::filesystem::exists(folder / "opened") && std::chrono::steady_clock::now() < limit)
      std::this_thread::yield();
    // If the file never came, the stream fails to open and the line stays empty, which is the
    // answer for nothing opened.
    std::ifstream in(folder / "opened");
    std::string line;
    std::getline(in, line);
    return line;
  }
  static std::vector<std::string> Items() {
    std::vector<std::string> items;
    TbMenuHandle menu = CurrentAppShellState().menuBars.helpMenu;
    for (int16_t n = 1; n <= TbCountMenuItems(menu); ++n) {
      unsigned char text[256];
      // A menu text is a length byte and up to 255 characters, hence the 256 bytes and the copy
      // from the second one.
      TbGetMenuItemText(menu, n, text);
      items.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    return items;
  }
  TempFolder folder;
};

// Topic 0 adds no fragment, while 12 adds #12. A hash within the path becomes %23, so it cannot be
// taken for the start of the topic, and an accented letter is escaped byte by byte: its two UTF-8
// bytes give %C3%A9.
TEST(HelpURL, PathsAreEscapedAndTheTopicFollowsAHash) {
  struct Case {
    const char* path;
    int32_t topic;
    const char* url;
  };
  const Case kCases[] = {
      {"/opt/q9/Guide.htm", 0, "file:///opt/q9/Guide.htm"},
      {"/opt/q9/Help Pages/Guide.htm", 12, "file:///opt/q9/Help%20Pages/Guide.htm#12"},
      {"/h/caf\xC3\xA9#1.htm", 0, "file:///h/caf%C3%A9%231.htm"},
  };
  for (const Case& c : kCases) EXPECT_EQ(MakeHelpURL(c.path, c.topic), c.url) << c.path;
}

// Character and key code must both match: 0x10 is tried with three codes and passes with 0x7A
// alone, and that code does not make 'h' the help key.
TEST(HelpKey, OnlyTheFunctionKeyCharacterWithF1sCodeIsTheHelpKey) {
  struct Case {
    uint8_t character;
    int16_t keyCode;
    bool help;
  };
  const Case kCases[] = {{0x10, 0x7A, true}, {0x10, 0x78, false}, {'h', 0x7A, false}, {0x10, 0, false}};
  for (const Case& c : kCases) EXPECT_EQ(IsHelpKey(c.character, c.keyCode), c.help) << int(c.character) << " " << c.keyCode;
}

TEST_F(HelpFilesTest, TheProgramsHelpItemOpensItsPageInTheBrowser) {
  // The page has to exist before the menu is built, since a missing page gets no item.
  std::ofstream(folder / "Q9Client Help.htm") << "<html></html>";
  BuildHelpMenu();
  EXPECT_TRUE(DoUserMenuChoice((int32_t(kHelpMenuId) << 16) | kHelpMainItem));
  EXPECT_EQ(Opened(), MakeHelpURL(folder / "Q9Client Help.htm", 0));
}

// The help files of the plug-ins folder get items of their own between the program's help and the
// about item; one chosen opens in the browser. The menu built again keeps one item per file.
TEST_F(HelpFilesTest, TheHelpFilesOfThePluginsFolderAreListedInTheMenuAndOpenFromIt) {
  std::ofstream(folder / "Q9Client Help.htm") << "<html></html>";
  const std::string plugins = folder / "ClientLocal/WinQ9X";
  std::filesystem::create_directories(plugins);
  // The text file is there to be left out: no item is expected for it.
  for (const char* name : {"Manual.htm", "Notes.txt", "Recipes.htm"}) std::ofstream(plugins + "/" + name) << "<html></html>";
  BuildHelpMenu();
  BuildHelpMenu();
  const std::vector<std::string> items = Items();
  const std::vector<std::string> expected = {"Local Web Site", "-", "Q9Client Help", "-", "Help for Manual",
                                             "Help for Recipes", "-", "About Q9Client…"};
  ASSERT_EQ(items.size(), expected.size());
  for (size_t n = 0; n < items.size(); ++n) {
    // The last item is compared by its beginning only; its entry in the expected list counts
    // towards the size.
    if (n + 1 == items.size()) EXPECT_EQ(items[n].rfind("About", 0), 0u) << items[n];
    else EXPECT_EQ(items[n], expected[n]) << "item " << n + 1;
  }
  // Items count from 1: the web site, a separator, the program's help, a separator and Manual come
  // first, which makes Recipes the sixth.
  EXPECT_TRUE(DoUserMenuChoice((int32_t(kHelpMenuId) << 16) | 6));
  EXPECT_EQ(Opened(), MakeHelpURL(plugins + "/Recipes.htm", 0));
}

// Without the program's help page and without help files the menu lists no item that opens nothing.
TEST_F(HelpFilesTest, HelpThatIsNotThereIsNotListed) {
  BuildHelpMenu();
  const std::vector<std::string> items = Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], "Local Web Site");
  EXPECT_EQ(items[1], "-");
  EXPECT_EQ(items[2].rfind("About", 0), 0u) << items[2];
  // The same menu is built again once the page exists, and grows from three items to five.
  std::ofstream(folder / "Q9Client Help.htm") << "<html></html>";
  BuildHelpMenu();
  EXPECT_EQ(Items().size(), 5u) << "the program's help and a separator before the about item";
  EXPECT_EQ(Items()[2], "Q9Client Help");
}

TEST_F(HelpFilesTest, TheLocalWebSiteItemOpensTheLocalHost) {
  EXPECT_TRUE(DoUserMenuChoice((int32_t(kHelpMenuId) << 16) | kHelpWebSiteItem));
  EXPECT_EQ(Opened(), "http://localhost/");
}

TEST_F(HelpFilesTest, ADatabasePageInTheLocalFolderIsFoundThereAndAMissingOneNowhere) {
  std::filesystem::create_directory(folder / "ClientLocal");
  std::ofstream(folder / "ClientLocal/Shop.htm") << "<html></html>";
  int16_t kind = 0, format = 0;
  // The name is given without its extension; the page found is reported through the two outputs,
  // the folder it lies in and its format.
  EXPECT_TRUE(OpenHelpFile("Shop", &kind, &format, 0, true));
  EXPECT_EQ(kind, kHelpLocalFolder);
  EXPECT_EQ(format, kHelpFormatHtml);
  kind = format = 0;
  EXPECT_FALSE(OpenHelpFile("Stock", &kind, &format, 0, false));
  kind = 0, format = 0;
  EXPECT_TRUE(OpenHelpFile("Shop", &kind, &format, 7, false));
  // The URL is read after the call with topic 7 and must carry that topic.
  EXPECT_EQ(Opened(), MakeHelpURL(folder / "ClientLocal/Shop.htm", 7));
}

// The number is padded with zeros to five digits, so 12 gives 00012, and the kind picks the prefix
// used for both the folder and the file name. Both bases end in a slash because the page name is
// appended to them.
TEST(CommandHelpPages, EachCommandHasItsPageUnderTheDocumentationsFolderOrAddress) {
  struct Case {
    int32_t number;
    int16_t kind;
    const char* page;
  };
  const Case kCases[] = {{12, 0, "CMF/CMF00012.HTM"}, {316, 0, "CMF/CMF00316.HTM"}, {7, 1, "V6U/V6U00007.HTM"}};
  for (const Case& c : kCases) EXPECT_EQ(CommandHelpPageName(c.number, c.kind), c.page) << c.number;
  EXPECT_EQ(GetHelpFolderBase(), "./Documentation/") << "without a setting";
  EXPECT_EQ(GetHelpWebBase().back(), '/');
}

TEST_F(HelpFilesTest, ACommandsPageBesideTheProgramOpensInTheBrowserAndAMissingOneNot) {
  std::filesystem::create_directories(folder / "Documentation/CMF");
  std::ofstream(folder / "Documentation/CMF/CMF00012.HTM") << "<html></html>";
  // The missing page is asked for first, while nothing has been opened yet.
  EXPECT_FALSE(OpenCommandHelp(13, 0)) << "no page for command 13";
  EXPECT_TRUE(OpenCommandHelp(12, 0));
  EXPECT_EQ(Opened(), MakeHelpURL(folder / "Documentation/CMF/CMF00012.HTM", 0));
}

}  // namespace

namespace {

// The help character where it was asked, in a user's process: a key opens the database's page, a
// menu the program's own, the database's mode its page; any other character nothing.
TEST_F(HelpFilesTest, TheHelpCharacterOpensThePageOfItsContext) {
  std::ofstream(folder / "Q9Client Help.htm") << "<html></html>";
  std::filesystem::create_directory(folder / "ClientLocal");
  const std::string database = folder / ("ClientLocal/" + DatabaseHelpName());
  struct Case {
    uint8_t character;
    int16_t mode;
    bool databasePage;
    bool opened;
    std::string url;
  };
  // The database's help name can be empty. No page is written for it then, and the key and
  // database cases expect nothing to open.
  const bool hasDatabase = !DatabaseHelpName().empty();
  if (hasDatabase) std::ofstream(database + ".htm") << "<html></html>";
  const Case kCases[] = {
      {kHelpCharacter, kHelpContextMenu, false, true, MakeHelpURL(folder / "Q9Client Help.htm", 4)},
      {'?', kHelpContextMenu, false, false, ""},
      {kHelpCharacter, kHelpContextKey, true, hasDatabase, MakeHelpURL(database + ".htm", 4)},
      {kHelpCharacter, kHelpContextDatabase, true, hasDatabase, MakeHelpURL(database + ".htm", 4)},
  };
  for (const Case& c : kCases) {
    // Without this, Opened would find the file of the case before and return its URL at once.
    std::filesystem::remove(folder / "opened");
    EXPECT_EQ(OpenContextHelp(c.character, c.mode, 4), c.opened) << int(c.character) << " mode " << c.mode;
    // Asked only when a page should open, since otherwise Opened would wait out its full ten
    // seconds.
    if (c.opened) EXPECT_EQ(Opened(), c.url) << "mode " << c.mode;
  }
}

}  // namespace
