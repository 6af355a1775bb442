// The related-selection requests to a server of the other byte order: the table, field and form
// words and the count go out in the server's order; the progress (its total, the messages and the
// closing one) and the selection state that follows it (size, record count, change counter) are
// read in ours, and the client's answers to the messages read the same in both orders.
#include <gtest/gtest.h>

#include <cstring>

#include "app/connection/ServerProgress.h"
#include "app/connection/ServerRequestSender.h"
#include "app/connection/tests/OtherOrderPeer.h"
#include "language/core/ClientRecordServices.h"

namespace {

std::vector<uint8_t> BigLongs(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> bytes;
  for (uint32_t v : values)
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(v >> shift));
  return bytes;
}

// A progress message in the peer's order: the head, then the value.
std::vector<uint8_t> BigMessage(int16_t head, int32_t value) {
  std::vector<uint8_t> bytes = {uint8_t(uint16_t(head) >> 8), uint8_t(head)};
  const std::vector<uint8_t> v = BigLongs({uint32_t(value)});
  bytes.insert(bytes.end(), v.begin(), v.end());
  return bytes;
}

int32_t gShownTotal = 0;
std::vector<int32_t> gShown;

TEST(RelatedSelectionOrder, TheRequestsTheProgressAndTheStateTravelInTheServersOrder) {
  OtherOrderPeer peer([](const PeerRequest& request) {
    if (request.code == kRequestSessionUser) return std::vector<PeerReply>{{0, {}, false}};
    return std::vector<PeerReply>{{0, BigLongs({100}), false},
                                  {0, BigMessage(0, 40), false, true, kProgressAnswerBytes},
                                  {0, BigMessage(0, kProgressClosingValue), false, true, kProgressAnswerBytes},
                                  {0, BigLongs({5, 70000, 9}), false, true}};
  });
  ServerProgressDisplay display;
  display.open = [](int16_t, int32_t total) { gShownTotal = total; };
  display.show = [](int32_t position) { gShown.push_back(position); };
  InstallServerProgressDisplay(display);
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
    gShownTotal = 0;
    gShown.clear();
    int32_t state[3] = {};
    ASSERT_EQ(Installed<ClientRecordServices>().longRequest(c.code, c.ours.data(), int32_t(c.ours.size()), 0, state,
                                                            kSelectionStateBytes),
              0)
        << c.code;
    EXPECT_EQ(state[0], 5) << c.code;
    EXPECT_EQ(state[1], 70000) << c.code;
    EXPECT_EQ(state[2], 9) << c.code;
    EXPECT_EQ(gShownTotal, 100) << c.code;
    EXPECT_EQ(gShown, std::vector<int32_t>{40}) << c.code;
    ASSERT_FALSE(peer.received.empty());
    EXPECT_EQ(peer.received.back().code, c.code);
    EXPECT_EQ(peer.received.back().data, c.theirs) << c.code;
  }
  ASSERT_EQ(peer.answers.size(), 6u);
  for (const std::vector<uint8_t>& a : peer.answers) EXPECT_EQ(a, (std::vector<uint8_t>{0, 0}));
  InstallServerProgressDisplay({});
  CloseAllServerConnections();
}

}  // namespace
