// The File menu's service items on the open database: install, then remove, in a unit folder of the
// test's own with a recording control program (the user's own manager is never touched).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/porting/TbWindows.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/ServerMenus.h"
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/ServiceMode.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "tests/FakeServiceManager.h"

namespace {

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
  FakeServiceManager fake{folder.Path()};
  const std::string& units = fake.units;
};

TEST_F(ServerServiceMenu, TheItemsInstallAndRemoveTheOpenDatabasesServiceAndFollowItsState) {
  const TbRect bounds{60, 40, 200, 400};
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
  const std::string unit = units + "/" + MakeServiceName(folder / "Base.Q9B");
  HandleServerMenuChoice(install);
  EXPECT_TRUE(std::ifstream(unit).good()) << unit;
  EXPECT_FALSE(ServerMenuItemEnabled(install));
  EXPECT_TRUE(ServerMenuItemEnabled(remove));
  HandleServerMenuChoice(remove);
  EXPECT_FALSE(std::ifstream(unit).good());
  EXPECT_TRUE(ServerMenuItemEnabled(install));
  HandleServerMenuChoice(install);
  HandleServerMenuChoice(removeInactive);
  EXPECT_FALSE(std::ifstream(unit).good()) << "the manager says it is not active";
  TbDisposeWindow(window);
}

}  // namespace
