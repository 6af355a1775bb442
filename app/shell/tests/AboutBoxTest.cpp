// The about item of the Help menu on the headless screen: its text and method as SET ABOUT ITEM gives
// them, the method run when the item is chosen, the about picture shown until a click, and the saved
// connection that the item writes with Alt held.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "app/connection/ConnectionFile.h"
#include "app/connection/ConnectionState.h"
#include "app/shell/AboutBox.h"
#include "app/shell/HelpMenu.h"
#include "app/shell/AppShellState.h"
#include "app/shell/HelpFiles.h"
#include "app/shell/UserModeWindow.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbMenus.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// One test method: its name, the number of its code resource and its single line of source. SetUp
// turns each into an entry of the method list and an assembled code resource.
struct Method {
  const char* name;
  int16_t code;
  const char* line;
};
// Credits leaves its own name in <>vRan, which is how a test sees that it ran. SetAbout passes a
// text ending in ";(-", so running it also shows that ending cut off.
const Method kMethods[] = {{"Credits", 91, "<>vRan:=\"Credits\""},
                           {"SetAbout", 92, "#316(\"Our database;(-\";\"Credits\")"}};

// Reads <>vRan back; a value that is not text comes out as an empty string, the same as a method
// that has not run.
std::string Ran() {
  // A Pascal string: the leading byte 6 counts the characters of "<>vRan".
  static const unsigned char kName[] = "\x06<>vRan";
  LangValue value;
  GetNamedVariable(kScopeInterprocess, kName, value, 0);
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  return LangValueText(value, &chars, &length) ? std::string(reinterpret_cast<const char*>(chars), size_t(length))
                                               : std::string();
}

// The about item is the last of the menu, so the item count is also its number. The text comes
// back with its length in byte 0, hence the read from byte 1.
std::string HelpItemText() {
  unsigned char text[256] = {0};
  TbMenuHandle help = CurrentAppShellState().menuBars.helpMenu;
  TbGetMenuItemText(help, TbCountMenuItems(help), text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

class AboutBoxTest : public LanguageProcessFixture {
 protected:
  // The application services are taken before the syntax is prepared and put back after it, so
  // whatever Prepare installs in their place does not reach the tests.
  static void SetUpTestSuite() {
    const ApplicationServices application = Installed<ApplicationServices>();
    shipped_syntax::Prepare();
    InstallHook<ApplicationServices>(application);
  }
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    SetAlertsAllowed(false);
    ASSERT_GT(structure.File(), 0);
    // Zero-filled, so the bytes of an entry after a short name are already clear.
    std::vector<uint8_t> list(std::size(kMethods) * kMethodEntrySize, 0);
    for (size_t i = 0; i < std::size(kMethods); ++i) {
      const Method& m = kMethods[i];
      const size_t at = i * kMethodEntrySize;
      // An entry holds the name's length at byte 0, the name from byte 1 and the code number at
      // byte 32. Credits gives 7, its letters in bytes 1 to 7, then 91; a name here must stay
      // within 31 characters or the number overwrites its end.
      list[at] = uint8_t(std::strlen(m.name));
      std::memcpy(&list[at + 1], m.name, list[at]);
      std::memcpy(&list[at + 32], &m.code, 2);
      // The code is stored under the same number that the entry holds, which ties the name to it.
      const std::vector<uint8_t> code = AssembleMethod({m.line});
      ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), m.code, 0));
    }
    ASSERT_TRUE(WriteNewPseudoResource(list.data(), int32_t(list.size()), kMethodListType, 0, 0));
    // Must follow the writing of the list, since the names are loaded from it.
    LoadMethodNameList();
    // Emptied before each test, so a value left by an earlier one cannot pass for a run.
    LangValue none;
    none.tag = kLangShortString;
    none.string[0] = 0;
    static const unsigned char kName[] = "\x06<>vRan";
    SetNamedVariable(kScopeInterprocess, kName, none, 0);
    CurrentAppShellState().menuBars.helpMenu = MenuFromResource(kHelpMenuId);
    ASSERT_NE(CurrentAppShellState().menuBars.helpMenu, nullptr);
    BuildHelpMenu();  // the about item stays the last
  }
  // The item is reset while its menu still exists; only then is the menu disposed of and the
  // shared pointer cleared, so that no later code finds a dead handle.
  void TearDown() override {
    SetAboutItem("", "");
    TbDisposeMenu(CurrentAppShellState().menuBars.helpMenu);
    CurrentAppShellState().menuBars.helpMenu = nullptr;
    LanguageProcessFixture::TearDown();
  }
  // Scheduler passes that route the events, until the condition holds, within a bound in time.
  static bool PassWithEvents(const std::function<bool()>& done) {
    // A steady clock keeps the limit at 20 seconds even if the system time is changed.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    // Asked once more, so a condition met by the very last pass still counts. `done` must
    // therefore bear being called again after it has held.
    return done();
  }
  TemporaryStructure structure;
};

TEST_F(AboutBoxTest, TheItemsTextAndMethodAreCutAsTheCommandSays) {
  struct Case {
    std::string text, method, shown, kept;
    const char* why;
  };
  // Each is ten characters over its limit: 90 is cut to 80, 40 to 30.
  const std::string longText(90, 't'), longMethod(40, 'm');
  const Case kCases[] = {
      {"Our database;(-", "Credits", "Our database", "Credits", "the final \";(-\" goes"},
      {"Our ;(- database", "", "Our ;(- database", "", "only at the end"},
      {longText, longMethod, longText.substr(0, 80), longMethod.substr(0, 30), "80 and 30 characters"},
      {"", "", "About Q9Client\xC9", "", "an empty text is the program's own"},
  };
  // The cases share one menu, each replacing the item of the one before; the last shows that empty
  // strings clear both the text and the method.
  for (const Case& c : kCases) {
    SetAboutItem(c.text, c.method);
    EXPECT_EQ(HelpItemText(), c.shown) << c.why;
    EXPECT_EQ(AboutMethodName(), c.kept) << c.why;
  }
}

TEST_F(AboutBoxTest, TheCommandSetsTheItemWhoseChoiceRunsItsMethod) {
  RunWithEvents([] {
    LanguageTaskScope scope;
    RunProjectMethod(92, 0, nullptr);
  });
  EXPECT_EQ(HelpItemText(), "Our database");
  EXPECT_EQ(AboutMethodName(), "Credits");
  RunWithEvents([] {
    const int16_t about = TbCountMenuItems(CurrentAppShellState().menuBars.helpMenu);
    // The choice packs the menu's number in the high half and the item's, counted from 1, in the
    // low half.
    EXPECT_TRUE(DoUserMenuChoice((int32_t(kHelpMenuId) << 16) | about));
  });
  EXPECT_EQ(Ran(), "Credits");
}

TEST_F(AboutBoxTest, AnAboutMethodThatIsNoMethodShowsNothingWithoutADatabase) {
  SetAboutItem("About", "Nothing of that name");
  RunWithEvents([] { AboutCommand(false); });
  EXPECT_EQ(Ran(), "");
}

// The picture's window over the middle of the screen, drawn, until a click in it.
TEST_F(AboutBoxTest, ThePictureShowsUntilAClick) {
  // The picture waits for a click, so it gets a process of its own while the test keeps running
  // passes.
  const int16_t n = Spawn([](LanguageTask*) { ShowAboutPicture(); });
  ASSERT_GT(n, 0);
  // Tells the band's dark blue from other colours: 0x1E5064 has red 30, green 80 and blue 100 and
  // counts, while white fails on red.
  const auto band = [](uint32_t p) {
    const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    return r < 60 && g < 90 && b > 60 && b < 120;
  };
  HWND shown = nullptr;
  int32_t banded = 0;
  ASSERT_TRUE(PassWithEvents([&] {
    const std::vector<HWND> windows = DisplayScreenWindows();
    if (windows.empty()) return false;
    shown = windows.back();
    const DisplayRect r = DisplayGetWindowBounds(shown);
    banded = 0;
    // Samples every second pixel both ways, a quarter of the window, so 4000 hits stand for some
    // 16000 pixels. The count restarts at each call, as the window may be only partly drawn.
    for (int y = 0; y < r.bottom - r.top; y += 2)
      for (int x = 0; x < r.right - r.left; x += 2) banded += band(DisplayGetWindowPixel(shown, x, y));
    return banded > 4000;
  })) << "the picture's blue band was not drawn: " << banded;
  const DisplayRect r = DisplayGetWindowBounds(shown);
  EXPECT_EQ(r.right - r.left, 360 + 2) << "the picture's width and the box's border";
  EXPECT_TRUE(ProcessIsAlive(n)) << "it waits for the user";
  // The window's middle in screen coordinates, vertical before horizontal.
  DisplayInjectMouseDown({int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)});
  DisplayInjectMouseUp({int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)});
  ASSERT_TRUE(PassWithEvents([n] { return !ProcessIsAlive(n); })) << "the click did not end it";
  const std::vector<HWND> after = DisplayScreenWindows();
  EXPECT_TRUE(after.empty() || after.back() != shown) << "the window is gone";
}

// Only an ending in capitals is replaced; "Shop.q9b" keeps its own and gets ".PTH" after it. With
// nothing before the ending there is no file name at all.
TEST(AboutConnectionFile, TheStructuresNameGivesTheFilesName) {
  struct Case {
    const char* structure;
    const char* file;
  };
  const Case kCases[] = {{"Shop.Q9B", "Shop.PTH"}, {"Shop.Q9C", "Shop.PTH"}, {"Shop.q9b", "Shop.q9b.PTH"},
                         {"Shop", "Shop.PTH"}, {".Q9B", ""}, {"", ""}};
  for (const Case& c : kCases) EXPECT_EQ(SavedConnectionName(c.structure), c.file) << c.structure;
}

TEST(AboutConnectionFile, WithAltTheServerAndTheUserAreSavedWithoutAPassword) {
  TempFolder folder;
  ServerLogin& login = CurrentConnectionState().connections.firstLogin;
  // `login` refers to the shared connection state, so a copy is kept. It is put back before the
  // first assertion, because a failed ASSERT leaves the test at once.
  const ServerLogin kept = login;
  login.address = "127.0.0.1,24210";
  // Set so that the empty password read back proves it was left out, not merely missing from the
  // login.
  login.password = "secret";
  const std::string path = WriteAboutConnectionFile(folder.Path() + "/", "Shop.Q9B");
  login = kept;
  ASSERT_EQ(path, folder / "Shop.PTH");
  ConnectionFileContents read;
  ASSERT_EQ(ReadConnectionFile(path, &read), 0);
  EXPECT_EQ(read.address, "127.0.0.1,24210");
  EXPECT_EQ(read.scrambledPassword, "") << "never the password";
  EXPECT_EQ(read.component, 1);
}

}  // namespace
