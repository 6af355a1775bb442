// The connection's state records: one reset puts back the registration's and the session's first
// values.
#include <gtest/gtest.h>

#include "app/connection/ClientOpening.h"
#include "app/connection/ClientPlugins.h"
#include "app/connection/ClientRegistration.h"
#include "app/connection/ConnectionState.h"
#include "app/connection/LostConnectionAlert.h"

namespace {

TEST(ConnectionState, AResetPutsBackEveryFirstValue) {
  const uint32_t firstDelay = ClientPollDelay();
  SetClientPollDelay(firstDelay + 7);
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

}  // namespace
