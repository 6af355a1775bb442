// An operation that waits inside a language process keeps its connection while the component takes
// many others meanwhile.
#include "toolbox/system/tests/SchedulerFixture.h"

#include <arpa/inet.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/network/NetComponentCall.h"

namespace {

using TcpComponentWait = SchedulerFixture;

int32_t Open(uint16_t port) {
  NetAddress where{INADDR_LOOPBACK, port};
  NetParamBlock open;
  open.operation = kNetOpenConnection;
  open.data = &where;
  return NetComponentCall(&open, 1) == 0 ? open.connection : 0;
}

TEST_F(TcpComponentWait, AWaitingReceiveKeepsItsConnectionWhileOthersAreMade) {
  uint16_t port = 0;
  for (uint16_t p = 48000; p < 48100 && port == 0; ++p) {
    NetParamBlock option;
    option.operation = kNetSetOption;
    option.optionKey = kNetOptionPort;
    option.optionValue = p;
    NetComponentCall(&option, 1);
    NetParamBlock publish;
    publish.operation = kNetPublish;
    if (NetComponentCall(&publish, 1) == 0) port = p;
  }
  ASSERT_NE(port, 0);
  const int32_t client = Open(port);
  int32_t words[2] = {};
  for (int i = 0; i < 1000 && PollServerConnection(words) != 0; ++i) usleep(1000);
  static int32_t server = 0;
  server = words[0];
  ASSERT_GT(server, 0);
  static std::string got;
  static int32_t result = 1;
  got.clear();
  result = 1;
  SpawnLanguage([] {
    char buffer[5] = {};
    result = NetReceiveBytes(1, server, buffer, 5);
    got.assign(buffer, 5);
  });
  std::vector<int32_t> others;  // both ends of each, taken one after the other
  for (int i = 0; i < 100; ++i) {
    others.push_back(Open(port));
    for (int k = 0; k < 1000 && PollServerConnection(words) != 0; ++k) usleep(1000);
    others.push_back(words[0]);
    RunSchedulerPass(true);
  }
  ASSERT_EQ(NetSendBytes(1, client, "hello", 5), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (result == 1 && std::chrono::steady_clock::now() < deadline) RunSchedulerPass(true);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(got, "hello");
  for (int32_t c : others) NetCloseConnection(1, c);
  NetCloseConnection(1, client);
  NetCloseConnection(1, server);
  NetParamBlock withdraw;
  withdraw.operation = kNetWithdraw;
  NetComponentCall(&withdraw, 1);
}

}  // namespace
