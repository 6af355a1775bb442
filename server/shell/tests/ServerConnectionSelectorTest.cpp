// The server connection dialog through the call-back (552) on a client, against a real server: a
// typed address connects the calling process and answers its name and a new copy of the address;
// a cancel answers the cell holding -1; the server's program has no such selector.
#include <cstring>
#include <string>

#include "app/connection/ServerRequestSender.h"
#include "language/callback/EngineCallBack.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbWindows.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

// Alerts allowed while the test answers the dialog itself.
class ServerConnectionSelector : public ::testing::Test {
 protected:
  void SetUp() override {
    wasServer = ProgramIsServer();
    SetProgramIsServer(false);
    SetAlertsAllowed(true);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    CloseAllServerConnections();
    SetAlertsAllowed(false);
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    SetProgramIsServer(wasServer);
  }
  bool wasServer = true;
};

std::string ZeroTerminated(const uint8_t* text) { return reinterpret_cast<const char*>(text); }

TEST_F(ServerConnectionSelector, ATypedAddressConnectsAndACancelAnswersMinusOne) {
  TestServer server;
  ASSERT_TRUE(server.started);
  for (char c : server.Address()) DisplayInjectKeyDown(uint8_t(c), 0);
  DisplayInjectKeyDown(13, 0x24);
  EngineBlock block;
  DispatchEngineCallBack(kSelAskServerConnection, &block);
  EXPECT_EQ(block.error, 0);
  EXPECT_EQ(ZeroTerminated(block.text), server.Address()) << "the last name chosen, zero-terminated";
  ASSERT_NE(block.handle, 0);
  const intptr_t cell = *reinterpret_cast<const intptr_t*>(block.handle);
  ASSERT_NE(cell, -1);
  auto* copy = reinterpret_cast<TbPtr>(cell);
  EXPECT_EQ(TbGetPtrSize(copy), 256);
  EXPECT_EQ(std::string(copy), server.Address());
  TbDisposePtr(copy);
  ASSERT_NE(CurrentServerConnection(), nullptr) << "the calling process connected";
  CloseAllServerConnections();

  DisplayInjectKeyDown(27, 0x35);
  EngineBlock cancelled;
  DispatchEngineCallBack(kSelAskServerConnection, &cancelled);
  ASSERT_NE(cancelled.handle, 0);
  EXPECT_EQ(*reinterpret_cast<const intptr_t*>(cancelled.handle), -1);
  EXPECT_EQ(ZeroTerminated(cancelled.text), "");
  EXPECT_EQ(CurrentServerConnection(), nullptr);

  SetProgramIsServer(true);
  EngineBlock onServer;
  DispatchEngineCallBack(kSelAskServerConnection, &onServer);
  EXPECT_EQ(onServer.error, kEngineNotAvailable) << "no service in the server";
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
