// The File menu's service items on the open database: install, then remove, in a unit folder of the
// test's own with a recording control program (the user's own manager is never touched).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/shell/ApplicationFolders.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/ServerMenus.h"
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/ServiceMode.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "tests/FakeServiceManager.h"

namespace {

// Each test starts and ends with a fresh service state, and the menu bar is disposed of before the
// base fixture closes the database.
class ServerServiceMenu : public ServerShellFixture {
 protected:
  void SetUp() override {
    ServerShellFixture::SetUp();
    gServiceMode = ServiceModeState{};
  }
  void TearDown() override {
    DisposeServerMenuBar();
    gServiceMode = ServiceModeState{};
    ServerShellFixture::TearDown();
  }
  // The base class's folder is built before this member, so its path is ready here. The reference
  // below needs the fake to be built first, so the two must keep this order.
  FakeServiceManager fake{folder.Path()};
  const std::string& units = fake.units;
};

// Checks the menu twice: first from states made up by hand, then by real choices on an open
// database, where the unit file on disk shows what each choice did.
TEST_F(ServerServiceMenu, TheItemsInstallAndRemoveTheOpenDatabasesServiceAndFollowItsState) {
  const TbRect bounds{60, 40, 200, 400};
  // The title is a Pascal string, its first byte the length 6.
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x06Server"), true, 0,
                                    kTbInFrontOfAll, true, 0);
  ASSERT_NE(window, nullptr);
  SetUpServerMenuBar(TbGetWindowHWND(window));
  const int32_t install = ServerMenuItem(kServerFileMenu, kFileInstallServiceItem);
  const int32_t remove = ServerMenuItem(kServerFileMenu, kFileRemoveServiceItem);
  const int32_t removeInactive = ServerMenuItem(kServerFileMenu, kFileRemoveInactiveServicesItem);
  struct Case {
    bool databaseOpen, functions, installed;
    bool install, remove, removeInactive;
  };
  // Installing needs an open database, the service functions and no service yet; removing needs
  // the same with a service present. Removing inactive services needs the functions alone, so it
  // is enabled even with no database open.
  const Case kCases[] = {
      {true, true, false, true, false, true},  {true, true, true, false, true, true},
      {false, true, false, false, false, true}, {true, false, false, false, false, false},
      {true, false, true, false, false, false},
  };
  for (const Case& c : kCases) {
    ServerMenuState state;
    state.databaseOpen = c.databaseOpen;
    state.serviceFunctions = c.functions;
    state.serviceInstalled = c.installed;
    UpdateServerMenus(state);
    EXPECT_EQ(ServerMenuItemEnabled(install), c.install) << c.databaseOpen << c.functions << c.installed;
    EXPECT_EQ(ServerMenuItemEnabled(remove), c.remove) << c.databaseOpen << c.functions << c.installed;
    EXPECT_EQ(ServerMenuItemEnabled(removeInactive), c.removeInactive) << c.databaseOpen << c.functions;
  }

  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  // The unit's name is made from the database's path, so the test can tell beforehand which file
  // to expect.
  const std::string unit = units + "/" + MakeServiceName(folder / "Base.Q9B");
  // No update of the menus is called from here on: the choice itself must leave the items in step
  // with the new state.
  HandleServerMenuChoice(install);
  EXPECT_TRUE(std::ifstream(unit).good()) << unit;
  EXPECT_FALSE(ServerMenuItemEnabled(install));
  EXPECT_TRUE(ServerMenuItemEnabled(remove));
  HandleServerMenuChoice(remove);
  EXPECT_FALSE(std::ifstream(unit).good());
  EXPECT_TRUE(ServerMenuItemEnabled(install));
  // Installed again so that the removal of inactive services has something to find.
  HandleServerMenuChoice(install);
  HandleServerMenuChoice(removeInactive);
  EXPECT_FALSE(std::ifstream(unit).good()) << "the manager says it is not active";
  TbDisposeWindow(window);
}

// A session whose XDG_DATA_HOME moves the data folder is told, before the database is installed,
// that the service (started without that variable) will read another folder; it is installed all
// the same. A data folder the service reads too installs without a word.
TEST_F(ServerServiceMenu, InstallingTellsWhenTheServiceWillNotReadThisDataFolder) {
  const char* home = std::getenv("HOME");
  // The second case builds the usual data folder from HOME, so the test cannot go on without it.
  ASSERT_NE(home, nullptr);
  const char* before = std::getenv("XDG_DATA_HOME");
  // The value is copied, because the pointer from getenv may no longer hold once setenv changes
  // the variable.
  const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
  const TbRect bounds{60, 40, 200, 400};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x06Server"), true, 0,
                                    kTbInFrontOfAll, true, 0);
  ASSERT_NE(window, nullptr);
  SetUpServerMenuBar(TbGetWindowHWND(window));
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  const std::string unit = units + "/" + MakeServiceName(folder / "Base.Q9B");
  const int32_t install = ServerMenuItem(kServerFileMenu, kFileInstallServiceItem);
  const int32_t remove = ServerMenuItem(kServerFileMenu, kFileRemoveServiceItem);
  struct Case {
    std::string dataHome;
    bool warned;
  } const kCases[] = {
      {folder / "elsewhere", true},
      {std::string(home) + "/.local/share", false},
  };
  for (const Case& c : kCases) {
    setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
    EXPECT_EQ(ServiceReadsDataFolderInUse(), !c.warned) << c.dataHome;
    // Alerts are not allowed in these tests, so the message comes out as a line on the error
    // stream, where it can be caught.
    testing::internal::CaptureStderr();
    HandleServerMenuChoice(install);
    const std::string said = testing::internal::GetCapturedStderr();
    // The check works both ways: the words must be there in the first case and absent in the
    // second.
    EXPECT_EQ(said.find("service manager starts the service without it") != std::string::npos, c.warned)
        << c.dataHome << ": " << said;
    EXPECT_TRUE(std::ifstream(unit).good()) << "installed either way: " << c.dataHome;
    // The service is removed again so that the next case starts without one; otherwise its unit
    // file could be a leftover of this one.
    HandleServerMenuChoice(remove);
  }
  // A variable that was not set before is removed, not set to an empty value, as the two are
  // different states.
  if (kept) setenv("XDG_DATA_HOME", kept->c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  TbDisposeWindow(window);
}

}  // namespace
