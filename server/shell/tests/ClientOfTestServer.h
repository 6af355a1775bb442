// ClientOfTestServer: a test of a client program against a real server of the test's settings: the
// program runs as a client, describes the server's tables and opens its process's connection as the
// Designer; at the end its tables are forgotten, the connections closed and the server stopped
// (again when the test stopped it), which must have ended cleanly.
#pragma once

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ServerRequestSender.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/system/ProgramKind.h"

class ClientOfTestServer : public ::testing::Test {
 protected:
  explicit ClientOfTestServer(const TestServerSettings& settings) : server(settings), fSettings(settings) {}
  void SetUp() override {
    ASSERT_TRUE(server.started);
    fWasServer = ProgramIsServer();
    SetProgramIsServer(false);
    TestServer::DescribeTables(fSettings);
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  }
  void TearDown() override {
    ForgetClientTables(CurrentProcessNumber());
    CloseAllServerConnections();
    EXPECT_EQ(server.Stop(), 0);
    SetProgramIsServer(fWasServer);
  }

  TestServer server;

 private:
  TestServerSettings fSettings;
  bool fWasServer = false;
};
