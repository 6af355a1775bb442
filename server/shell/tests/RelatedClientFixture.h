// RelatedClientFixture: a client connected to a real server (a process of its own) that holds the
// related tables' people and cities, described on both sides, and their records saved there.
#pragma once

#include <gtest/gtest.h>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ServerRequestSender.h"
#include "server/requests/tests/RelatedTables.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"

class RelatedClientFixture : public ::testing::Test {
 protected:
  // The server's settings, less its description of the tables, which is the related tables'.
  explicit RelatedClientFixture(TestServerSettings settings) : server(WithTables(settings)) {}

  void SetUp() override {
    ASSERT_TRUE(server.started);
    {
      TestClient maker;
      ASSERT_EQ(maker.Open(server), 0);
      ASSERT_EQ(maker.Session("Designer"), 0);
      ASSERT_TRUE(related_tables::SaveRecords(maker));
    }
    related_tables::Describe();
    SetProgramIsServer(false);
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  }
  void TearDown() override {
    ForgetClientTables(CurrentProcessNumber());  // the related tables' contexts are this test's
    CloseAllServerConnections();
    SetStructureCounts({});
    EXPECT_EQ(server.Stop(), 0);
  }

  TestServer server;

 private:
  static void DescribeOnServer() { related_tables::Describe(); }
  static TestServerSettings WithTables(TestServerSettings settings) {
    settings.describe = DescribeOnServer;
    return settings;
  }
};
