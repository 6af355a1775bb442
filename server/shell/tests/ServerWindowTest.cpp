// The server window's lines: the open database with its files and port, and the counters of its
// clients, processes, requests and cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/shell/NewDatabase.h"
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/tests/ServerShellFixture.h"

namespace {

class ServerWindow : public ServerShellFixture {};

bool HasLine(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

TEST_F(ServerWindow, TheWindowShowsTheDatabaseAndItsCounters) {
  EXPECT_EQ(ServerWindowLines(), std::vector<std::string>{"No database is open."});
  ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
  const std::vector<std::string> lines = ServerWindowLines();
  for (const char* start : {"Database: Base", "Structure: ", "Data file: ", "Port: ", "Clients: 0", "Processes: ",
                            "Requests: 0", "Cache: "})
    EXPECT_TRUE(HasLine(lines, start)) << start;
  const ServerCounters counters = CurrentServerCounters();
  EXPECT_EQ(counters.clients, 0);
  EXPECT_EQ(counters.requests, 0u);
  EXPECT_GE(counters.cacheHits + counters.cacheMisses, 0);
}

}  // namespace
