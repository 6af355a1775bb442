// Two language processes share one connection: the second waits, yielding, until the first one's
// reply is in, so that requests never mix on the wire and each process gets its own reply.
#include "toolbox/system/tests/SchedulerFixture.h"

#include <chrono>
#include <thread>

#include "app/connection/ServerRequestSender.h"
#include "app/connection/tests/OtherOrderPeer.h"
#include "platform/porting/TbMemory.h"

namespace {

using OneRequestInFlight = SchedulerFixture;

TEST_F(OneRequestInFlight, ASecondProcessWaitsForTheFirstOnesReply) {
  OtherOrderPeer peer(
      [](const PeerRequest& r) {
        // Holds each reply back long enough for the other process to get its turn while a request
        // is still in flight.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return std::vector<PeerReply>{{0, r.data, false}};
      },
      false);
  // The process bodies run later, on the scheduler's fibers, and use these variables without
  // capturing them, which a lambda can do with statics.
  static ServerConnection c;
  ASSERT_EQ(OpenServerConnection(peer.Address().c_str(), &c), 0);
  static int right = 0, wrong = 0, done = 0;
  // Statics are initialised just once, so a repeated run in the same program has to clear them
  // itself.
  right = wrong = done = 0;
  static bool sawBusy = false;
  sawBusy = false;
  auto body = [](char tag) {
    return [tag] {
      for (int i = 0; i < 3; ++i) {
        // Each message names its process and round and has a different length: 'a' in round 1
        // sends "a1" and 2000 more a's, 2002 bytes. A swapped, mixed or shortened reply cannot
        // match.
        const std::string data = std::string(1, tag) + std::to_string(i) + std::string(size_t(1000 * (i + 1)), tag);
        if (c.busy) sawBusy = true;
        TbHandle reply = SendServerRequestOn(c, 18, data.data(), int32_t(data.size()), 0, 0);
        const bool same = reply && std::string(*reply, size_t(TbGetHandleSize(reply))) == data;
        ++(same ? right : wrong);
        if (reply) TbDisposeHandle(reply);
      }
      ++done;
    };
  };
  SpawnLanguage(body('a'));
  SpawnLanguage(body('b'));
  // Ends the loop if a process is never woken, so a deadlock fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (done < 2 && std::chrono::steady_clock::now() < deadline) RunSchedulerPass(true);
  ASSERT_EQ(done, 2);
  EXPECT_EQ(right, 6);
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(sawBusy) << "the second process found the connection busy";
  EXPECT_EQ(peer.requests.load(), 6) << "six whole requests, one after the other";
  EXPECT_FALSE(c.busy);
  CloseServerConnection(c);
}

}  // namespace
