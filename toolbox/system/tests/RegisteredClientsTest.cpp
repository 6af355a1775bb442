// The server's registered clients: a call is queued for every client of its target name, handed to
// each in order, numbered; a client with a full queue makes the server refuse more for now.
#include <gtest/gtest.h>

#include <cstring>

#include "toolbox/system/RegisteredClients.h"
#include "toolbox/system/ServerCallRecord.h"

namespace {

// Hands out eight static buffers in turn, so a pointer holds through seven more calls and two
// names can be made in one expression. A buffer holds the length byte and at most 31 characters;
// it is not cleared, so old text may follow a shorter name.
const auto* Name(const char* text) {
  static unsigned char names[8][32];
  static int next = 0;
  unsigned char* n = names[next++ % 8];
  n[0] = uint8_t(std::strlen(text));
  std::memcpy(n + 1, text, n[0]);
  return n;
}

// The method name is one letter, the tag by which the tests tell calls apart.
std::vector<uint8_t> CallFor(const char* target, uint8_t tag) {
  std::vector<uint8_t> call(kServerCallRecordBytes, 0);
  std::memcpy(call.data() + kCallTargetName, Name(target), 32);
  call[kCallMethodName] = 1;
  call[kCallMethodName + 1] = tag;
  return call;
}

// Copied out by bytes, since the number need not be aligned inside the record.
int32_t NumberOf(const std::vector<uint8_t>& call) {
  int32_t n;
  std::memcpy(&n, call.data() + kCallNumber, 4);
  return n;
}

TEST(RegisteredClients, CallsGoToEveryClientOfTheNameInOrder) {
  // The client list outlives a test, so each one empties it at both ends.
  ForgetRegisteredClients();
  ASSERT_TRUE(RegisterClient(5, Name("host"), Name("desk")));
  ASSERT_TRUE(RegisterClient(6, Name("host"), Name("DESK")));
  ASSERT_TRUE(RegisterClient(7, Name("host"), Name("other")));
  EXPECT_FALSE(RegisterClient(8, Name("host"), Name(""))) << "an empty name registers nothing";

  // Names match without regard to case, so "Desk" reaches clients 5 and 6 but not 7; the result
  // counts the clients reached.
  EXPECT_EQ(QueueClientCall(CallFor("Desk", 'a')), 2);
  EXPECT_EQ(QueueClientCall(CallFor("desk", 'b')), 2);
  EXPECT_EQ(QueueClientCall(CallFor("nobody", 'c')), 0);
  std::vector<uint8_t> call;
  for (int16_t client : {5, 6}) {
    ASSERT_TRUE(TakeClientCall(client, &call));
    EXPECT_EQ(call[kCallMethodName + 1], 'a') << "client " << client << ": the oldest first";
    const int32_t first = NumberOf(call);
    ASSERT_TRUE(TakeClientCall(client, &call));
    EXPECT_EQ(call[kCallMethodName + 1], 'b');
    EXPECT_EQ(NumberOf(call), first + 1) << "the server numbers the calls it queues";
    EXPECT_FALSE(TakeClientCall(client, &call));
  }
  EXPECT_FALSE(TakeClientCall(7, &call));

  WithdrawClient(6);
  EXPECT_FALSE(ClientIsRegistered(6));
  EXPECT_EQ(RegisteredClientList().size(), 2u);
  EXPECT_TRUE(RegisterClient(5, Name("host"), Name("moved"))) << "a new registration replaces the former";
  // Client 6 has gone and 5 now listens as "moved", so no one is left for "desk".
  EXPECT_EQ(QueueClientCall(CallFor("desk", 'd')), 0);
  ForgetRegisteredClients();
}

TEST(RegisteredClients, AFullQueueRefusesMoreCalls) {
  ForgetRegisteredClients();
  ASSERT_TRUE(RegisterClient(5, Name("host"), Name("desk")));
  for (int32_t i = 0; i < kMaxWaitingCalls; ++i) ASSERT_EQ(QueueClientCall(CallFor("desk", 'x')), 1);
  // A full queue answers -1, distinct from the 0 for a name without clients, and the refused call
  // is not added to the waiting ones.
  EXPECT_EQ(QueueClientCall(CallFor("desk", 'y')), -1);
  EXPECT_EQ(RegisteredClientList()[0].waitingCalls, kMaxWaitingCalls);
  std::vector<uint8_t> call;
  ASSERT_TRUE(TakeClientCall(5, &call));
  EXPECT_EQ(QueueClientCall(CallFor("desk", 'y')), 1) << "room again once the client took one";
  ForgetRegisteredClients();
}

}  // namespace
