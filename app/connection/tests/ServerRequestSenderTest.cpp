// The client's request sender against a server end of the other byte order: the opening exchange,
// the data and replies converted by their templates, interim notices, the refusing reply, the
// time-out tried once more, "cannot accept now" asked again, a lost connection.
#include <gtest/gtest.h>

#include <cstring>

#include "app/connection/ServerRequestSender.h"
#include "app/connection/tests/OtherOrderPeer.h"
#include "platform/porting/TbMemory.h"

namespace {

// Template 63 describes the six-byte block below, a long and then a two-byte integer; template 66
// describes a single long.
constexpr int16_t kRecordBlockTemplate = 63;
constexpr int16_t kLongTemplate = 66;

// Copies the reply out and disposes of its handle, so the caller must not use the handle again. A
// null handle and an empty one both give no bytes; tests that must tell them apart compare the
// handle itself.
std::vector<uint8_t> HandleBytes(TbHandle h) {
  std::vector<uint8_t> bytes;
  if (h) {
    bytes.assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + TbGetHandleSize(h));
    TbDisposeHandle(h);
  }
  return bytes;
}

PeerReply Final(std::vector<uint8_t> data = {}, int16_t status = 0) { return PeerReply{status, std::move(data), false}; }

TEST(ServerRequestSender, DataAndRepliesTravelInTheServersOrderConvertedByTheirTemplates) {
  // Code 8 gets its own data back, which shows the conversion both ways; another code gets three
  // longs to convert on the way in only.
  OtherOrderPeer peer([](const PeerRequest& r) {
    std::vector<uint8_t> longs = {0, 0, 0, 1, 0, 0, 0, 2, 0x7F, 0, 0, 3};  // three longs, big first
    return std::vector<PeerReply>{r.code == 8 ? Final(r.data) : Final(longs)};
  });
  ServerConnection c;
  ASSERT_EQ(OpenServerConnection(peer.Address().c_str(), &c), 0);
  EXPECT_TRUE(c.reversed) << "the peer's stamp came reversed";
  uint8_t block[6];
  const int32_t record = 0x01020304;
  const int16_t table = 0x0506;
  // Copied piece by piece so that the six bytes are packed, with no padding. On a little-endian
  // machine they lie as 4, 3, 2, 1, 6, 5 and must reach the peer as 1 to 6.
  std::memcpy(block, &record, 4);
  std::memcpy(block + 4, &table, 2);
  const std::vector<uint8_t> echoed =
      HandleBytes(SendServerRequestOn(c, 8, block, 6, kRecordBlockTemplate, kRecordBlockTemplate));
  ASSERT_EQ(peer.received.size(), 1u);
  EXPECT_EQ(peer.received[0].code, 8) << "the head in the server's order";
  EXPECT_EQ(peer.received[0].data, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6})) << "the data in the server's order";
  EXPECT_EQ(echoed, std::vector<uint8_t>(block, block + 6)) << "the reply back in ours";
  // Twelve bytes against a template of one long take three rounds of it. The third long,
  // 0x7F000003, has different bytes at its two ends, so a long left unconverted would show.
  const std::vector<uint8_t> longs = HandleBytes(SendServerRequestOn(c, 5, nullptr, 0, 0, kLongTemplate));
  ASSERT_EQ(longs.size(), 12u);
  int32_t values[3];
  std::memcpy(values, longs.data(), 12);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 2) << "the template is walked again over the rest";
  EXPECT_EQ(values[2], 0x7F000003);
  EXPECT_EQ(c.requestCount, 2u);
  CloseServerConnection(c);
}

TEST(ServerRequestSender, TheFinalReplyComesAfterItsNotices) {
  OtherOrderPeer peer(
      [](const PeerRequest&) {
        // Different fill bytes, 7 and 9, show a change notice put among the design notices or the
        // reverse.
        std::vector<uint8_t> change(kChangeNoticeBytes, 7), design(kDesignNoticeBytes, 9);
        std::vector<uint8_t> seconds = {0, 0, 0, 30};
        return std::vector<PeerReply>{{kReplyChangeNotices, change, false},
                                      {kReplyDesignNotices, design, false},
                                      {kReplyShutDownNotice, seconds, false},
                                      Final({0, 42})};
      },
      false);
  ServerConnection c;
  ASSERT_EQ(OpenServerConnection(peer.Address().c_str(), &c), 0);
  EXPECT_FALSE(c.reversed);
  // The notices are kept outside the connection, so those of earlier requests are emptied before
  // this one.
  ReceivedServerNotices() = {};
  const std::vector<uint8_t> reply = HandleBytes(SendServerRequestOn(c, 41, nullptr, 0, 0, 0));
  EXPECT_EQ(reply, (std::vector<uint8_t>{0, 42}));
  EXPECT_EQ(LastRequestError(), 0);
  EXPECT_EQ(ReceivedServerNotices().changes, std::vector<uint8_t>(kChangeNoticeBytes, 7));
  EXPECT_EQ(ReceivedServerNotices().design, std::vector<uint8_t>(kDesignNoticeBytes, 9));
  EXPECT_TRUE(ReceivedServerNotices().shutDownAnnounced);
  int32_t seconds = 0;
  // This peer has our byte order, so its four bytes are taken as they stand: a little-endian
  // machine reads 0, 0, 0, 30 as 503316480, not 30. Reading the expected value from the same bytes
  // keeps the check right on either kind of machine.
  std::memcpy(&seconds, std::vector<uint8_t>{0, 0, 0, 30}.data(), 4);
  EXPECT_EQ(ReceivedServerNotices().shutDownSeconds, seconds);
  CloseServerConnection(c);
}

TEST(ServerRequestSender, TheDesignNoticesKeptForTheirReadersAreBounded) {
  constexpr int kPerReply = 300;
  OtherOrderPeer peer(
      [](const PeerRequest&) {
        static uint8_t next = 0;
        std::vector<uint8_t> design;
        // One value fills a whole notice, and the next notice has the next value, wrapping after
        // 255. The 1200th notice is therefore filled with 1200 - 4 * 256 = 176, which the last
        // check looks for.
        for (int k = 0; k < kPerReply; ++k) design.insert(design.end(), kDesignNoticeBytes, ++next);
        return std::vector<PeerReply>{{kReplyDesignNotices, design, false}, Final({0, 42})};
      },
      false);
  ServerConnection c;
  ASSERT_EQ(OpenServerConnection(peer.Address().c_str(), &c), 0);
  ReceivedServerNotices() = {};
  // Four replies of 300 notices go far past the 256 kept, and nothing reads them in between, so
  // the sender itself has to drop the older ones.
  for (int k = 0; k < 4; ++k) HandleBytes(SendServerRequestOn(c, 41, nullptr, 0, 0, 0));
  const std::vector<uint8_t>& kept = ReceivedServerNotices().design;
  EXPECT_EQ(kept.size(), 256u * kDesignNoticeBytes) << "after " << 4 * kPerReply << " notices";
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back(), uint8_t(4 * kPerReply)) << "the latest stay";
  CloseServerConnection(c);
}

TEST(ServerRequestSender, StatusesOfTheFinalReply) {
  struct Case {
    const char* what;
    std::vector<PeerReply> replies;  // to the first ask, then to every other
    int16_t error;
    bool data;
    int requests;
  };
  // A refusal without a status gets the general error, while one with a status reports that
  // status. An error does not discard the data that came with it. The two rows that begin with
  // kConnectionBusy differ only in the second answer: the retry is either served or ends the
  // request with the error.
  const Case cases[] = {
      {"refused", {{0, {}, true}}, kRequestRefused, false, 1},
      {"refused with its status", {{-9991, {}, true}}, -9991, false, 1},
      {"an error with data", {Final({1, 2}, -4444)}, -4444, true, 1},
      {"a time-out tried once more", {Final({}, kConnectionBusy), Final({5})}, 0, true, 2},
      {"a second time-out given up", {Final({}, kConnectionBusy), Final({}, kConnectionBusy)}, kConnectionBusy, false, 2},
      {"cannot accept now, then served", {Final({}, kServerCannotAcceptNow), Final({6})}, 0, true, 2},
  };
  for (const Case& k : cases) {
    // Declared before the peer, whose answers use it by reference, so that it is destroyed after
    // the peer.
    std::atomic<int> asked{0};
    OtherOrderPeer peer(
        [&](const PeerRequest&) {
          const int n = asked++;
          // Asks past the end of the list get its last reply again: with two replies, n = 0 takes
          // the first, and n = 1 or more the second. A needless further ask is thus answered, and
          // shows in the request count.
          return std::vector<PeerReply>{k.replies[size_t(n) < k.replies.size() ? size_t(n) : k.replies.size() - 1]};
        },
        false);
    ServerConnection c;
    ASSERT_EQ(OpenServerConnection(peer.Address().c_str(), &c), 0) << k.what;
    const std::vector<uint8_t> reply = HandleBytes(SendServerRequestOn(c, 18, nullptr, 0, 0, 0));
    EXPECT_EQ(LastRequestError(), k.error) << k.what;
    EXPECT_EQ(!reply.empty(), k.data) << k.what;
    EXPECT_EQ(peer.requests.load(), k.requests) << k.what;
    EXPECT_FALSE(c.lost) << k.what;
    CloseServerConnection(c);
  }
}

// Answering false ends the wait, whatever time has passed; the peer below never serves, so without
// this the request would be asked again.
bool gStopWaiting(uint32_t) { return false; }

TEST(ServerRequestSender, TheWaitPromptEndsARequestTheServerCannotAcceptNow) {
  OtherOrderPeer peer([](const PeerRequest&) { return std::vector<PeerReply>{Final({}, kServerCannotAcceptNow)}; },
                      false);
  ServerConnection c;
  ASSERT_EQ(OpenServerConnection(peer.Address().c_str(), &c), 0);
  SetServerWaitPrompt(gStopWaiting);
  EXPECT_EQ(SendServerRequestOn(c, 16, nullptr, 0, 0, 0), nullptr);
  // The prompt is not tied to the connection, so it is taken away before the checks and cannot act
  // on later tests.
  SetServerWaitPrompt(nullptr);
  EXPECT_EQ(LastRequestError(), kServerCannotAcceptNow) << "cancelled: the error is left";
  EXPECT_EQ(peer.requests.load(), 1);
  CloseServerConnection(c);
}

TEST(ServerRequestSender, ABrokenConnectionAnswersNullAndStaysLost) {
  // Declared outside the block, so the connection outlives the peer, which is destroyed at the
  // closing brace. The request that follows meets an end that is gone.
  ServerConnection c;
  {
    OtherOrderPeer peer([](const PeerRequest&) { return std::vector<PeerReply>{}; }, false);
    ASSERT_EQ(OpenServerConnection(peer.Address().c_str(), &c), 0);
  }
  EXPECT_EQ(SendServerRequestOn(c, 18, nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(LastRequestError(), kConnectionFailed);
  EXPECT_TRUE(c.lost);
  // Another code on the same connection: the failure belongs to the connection, not to the request
  // that first met it.
  EXPECT_EQ(SendServerRequestOn(c, 127, nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(LastRequestError(), kConnectionFailed);
}

TEST(ServerRequestSender, ARequestTheClientCannotSendIsNotSent) {
  OtherOrderPeer peer([](const PeerRequest&) { return std::vector<PeerReply>{Final()}; }, false);
  ServerConnection c;
  ASSERT_EQ(OpenServerConnection(peer.Address().c_str(), &c), 0);
  // Gives the last two rows an address that is not null, so that only their length is wrong. It is
  // a single byte, so the length must be refused before any data is read.
  const uint8_t byte = 0;
  struct Case {
    int16_t code;
    const void* data;
    int32_t length;
    int16_t error;
  };
  // The first two rows have a bad code and no data; the others use code 18, which other tests send
  // with success, so their error comes from the data or its length.
  const Case cases[] = {{0, nullptr, 0, kBadRequestData},   {200, nullptr, 0, kBadRequestData},
                        {18, nullptr, 4, kBadRequestData},  {18, &byte, -1, kBadRequestData},
                        {18, &byte, kMaxRequestBytes + 1, kRequestTooLong}};
  for (const Case& k : cases) {
    EXPECT_EQ(SendServerRequestOn(c, k.code, k.data, k.length, 0, 0), nullptr);
    EXPECT_EQ(LastRequestError(), k.error) << "code " << k.code << " length " << k.length;
  }
  // The errors alone would not show that nothing went out; the peer's own count does.
  EXPECT_EQ(peer.requests.load(), 0);
  CloseServerConnection(c);
}

TEST(ServerRequestSender, AServerOfAnotherVersionIsNotTalkedTo) {
  // The two stamps differ in their top byte only, and either must fail the opening and leave the
  // connection marked lost.
  for (const uint32_t stamp : {0x01010803u, 0xF1010803u}) {
    OtherOrderPeer peer([](const PeerRequest&) { return std::vector<PeerReply>{Final()}; }, false, stamp);
    ServerConnection c;
    EXPECT_EQ(OpenServerConnection(peer.Address().c_str(), &c), kVersionMismatch) << std::hex << stamp;
    EXPECT_TRUE(c.lost);
  }
  // Failures before any stamp is exchanged have errors of their own: one for an address that gives
  // no host, another for a host that does not take the connection.
  ServerConnection c;
  EXPECT_EQ(OpenServerConnection("", &c), kAddressNotResolved);
  EXPECT_EQ(OpenServerConnection("127.0.0.1,1", &c), kConnectionFailed) << "nothing listens on port 1";
}

}  // namespace
