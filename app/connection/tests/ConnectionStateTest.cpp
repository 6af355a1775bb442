// The connection's state records: one reset puts back the registration's, the session's and the
// requests' first values and keeps the open server connections.
#include <gtest/gtest.h>

#include "app/connection/ClientOpening.h"
#include "app/connection/ClientPlugins.h"
#include "app/connection/ClientRegistration.h"
#include "app/connection/ConnectionState.h"
#include "app/connection/LostConnectionAlert.h"
#include "app/connection/ServerRequestSender.h"

#include <memory>

namespace {

TEST(ConnectionState, AResetPutsBackEveryFirstValue) {
  // The first value is read, not assumed, and adding 7 makes sure the changed value differs from
  // it. A reset that did nothing would then fail the comparison.
  const uint32_t firstDelay = ClientPollDelay();
  SetClientPollDelay(firstDelay + 7);
  // One call fills both the folder and the server name, which are checked separately after the
  // reset.
  SetClientLocalFolder("/somewhere/plugins", "server one");
  CurrentConnectionState().session.openMode = kOpenApplication + 1;
  CurrentConnectionState().session.lostConnectionShown = true;
  CurrentConnectionState().registration.registrationName[0] = 3;

  ResetConnectionState();

  EXPECT_EQ(ClientPollDelay(), firstDelay);
  EXPECT_EQ(ClientLocalFolder(), "");
  EXPECT_EQ(ClientLocalServer(), "");
  EXPECT_EQ(GetOpenMode(), kOpenApplication);
  EXPECT_FALSE(LostConnectionAlertShown());
  EXPECT_EQ(CurrentConnectionState().registration.registrationName[0], 0);
}

TEST(ConnectionState, AResetKeepsTheOpenConnectionsAndPutsBackTheRequestsState) {
  ServerConnectionsState& connections = CurrentConnectionState().connections;
  // The test puts a connection in by hand and later clears the whole record, so it must start with
  // none open.
  ASSERT_EQ(FirstServerConnection(), nullptr);
  SetLastRequestError(-9);
  EXPECT_EQ(CurrentConnectionState().requests.lastRequestError, -9);
  CurrentConnectionState().requests.timeOutSeconds = 30;
  // The map entry owns the connection, while `first` merely points at it. The pointer is taken
  // before the move, which empties `made`. A reset that dropped the entry but kept `first` would
  // leave it dangling.
  auto made = std::make_unique<ServerConnection>();
  ServerConnection* const kept = made.get();
  connections.byProcess[4] = std::move(made);
  connections.first = kept;
  connections.firstLogin.address = "127.0.0.1:19813";

  ResetConnectionState();

  EXPECT_EQ(LastRequestError(), 0);
  EXPECT_EQ(CurrentConnectionState().requests.timeOutSeconds, ServerRequestState::kDefaultTimeOutSeconds);
  EXPECT_EQ(FirstServerConnection(), kept) << "a process may be waiting on its connection";
  ASSERT_EQ(connections.byProcess.count(4), 1u);
  EXPECT_EQ(connections.byProcess[4].get(), kept);
  EXPECT_EQ(connections.firstLogin.address, "127.0.0.1:19813");
  // ResetConnectionState keeps connections, so the handmade one has to be removed here or later
  // tests would find it open.
  connections = ServerConnectionsState{};
}

}  // namespace
