// The related-selection requests to a server of the other byte order: the table, field and form
// words and the count go out in the server's order, and the selection state it answers (size,
// record count, change counter) is read in ours.
#include <gtest/gtest.h>

#include <cstring>

#include "app/connection/ServerRequestSender.h"
#include "app/connection/tests/OtherOrderPeer.h"
#include "language/core/ClientRecordServices.h"
#include "platform/porting/TbMemory.h"

namespace {

std::vector<uint8_t> BigLongs(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> bytes;
  for (uint32_t v : values)
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(v >> shift));
  return bytes;
}

TEST(RelatedSelectionOrder, TheRequestsAndTheStateTravelInTheServersOrder) {
  OtherOrderPeer peer([](const PeerRequest&) { return std::vector<PeerReply>{{0, BigLongs({5, 70000, 9}), false}}; });
  ASSERT_EQ(OpenProcessConnection(peer.Address().c_str(), "Designer", ""), 0);
  struct Case {
    int16_t code;
    std::vector<uint8_t> ours;    // the data in this machine's order
    std::vector<uint8_t> theirs;  // as the server reads them
  };
  const Case cases[] = {
      {kRequestFieldOperation, {3, 0, 1, 0, 2, 0}, {0, 3, 0, 1, 0, 2}},
      {kRequestRelatedSelection, {1, 0, 2, 0, 2, 0}, {0, 1, 0, 2, 0, 2}},
      {kRequestFieldOrderSelection, {7, 0, 1, 0, 1, 0, 0xFF, 0xFF}, {0, 1, 0, 7, 0, 1, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    TbHandle reply = nullptr;
    ASSERT_EQ(CurrentClientRecordServices().request(c.code, c.ours.data(), int32_t(c.ours.size()), &reply), 0);
    ASSERT_TRUE(reply) << c.code;
    ASSERT_EQ(TbGetHandleSize(reply), kSelectionStateBytes) << c.code;
    int32_t state[3];
    std::memcpy(state, *reply, sizeof state);
    TbDisposeHandle(reply);
    EXPECT_EQ(state[0], 5) << c.code;
    EXPECT_EQ(state[1], 70000) << c.code;
    EXPECT_EQ(state[2], 9) << c.code;
    ASSERT_FALSE(peer.received.empty());
    EXPECT_EQ(peer.received.back().code, c.code);
    EXPECT_EQ(peer.received.back().data, c.theirs) << c.code;
  }
  CloseAllServerConnections();
}

}  // namespace
