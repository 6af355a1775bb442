// Set records and query settings to and from a server of the other byte order: the head's numbers
// and the settings' words travel in the server's order, the bits and names as they are.
#include <gtest/gtest.h>

#include <cstring>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientLocalSets.h"
#include "app/connection/ServerRequestSender.h"
#include "app/connection/tests/OtherOrderPeer.h"
#include "toolbox/system/ProcessTable.h"

namespace {

template <typename T>
T At(const std::vector<uint8_t>& b, size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

TEST(ClientSetOrder, SetRecordsAndSettingsTravelInTheServersOrder) {
  // The peer's set "s" of table 3 over 16 records, records 1 and 9 in it, as it would send it.
  std::vector<uint8_t> peerSet = NewSetRecord("s", 3, 16, 9);
  SetRecordPut(peerSet, 1, true);
  SetRecordPut(peerSet, 9, true);
  SwapSetRecordHead(peerSet);
  OtherOrderPeer peer([&](const PeerRequest& r) {
    if (r.code == kRequestFetchSet) return std::vector<PeerReply>{{0, peerSet, false}};
    return std::vector<PeerReply>{{0, {}, false}};
  });
  ASSERT_EQ(OpenProcessConnection(peer.Address().c_str(), "Designer", ""), 0);

  const std::vector<uint8_t> fetched = ClientFetchSet("s");
  ASSERT_FALSE(fetched.empty());
  EXPECT_EQ(SetRecordTable(fetched), 3);
  EXPECT_EQ(SetRecordBitCount(fetched), 16);
  EXPECT_EQ(SetRecordSaved(fetched), 9);
  EXPECT_EQ(SetRecordCount(fetched), 2);
  EXPECT_TRUE(SetRecordHas(fetched, 9));

  std::vector<uint8_t> mine = NewSetRecord("t", 2, 8, -1);
  SetRecordPut(mine, 4, true);
  ASSERT_EQ(ClientStoreSet(mine), 0);
  ASSERT_EQ(ClientSetQuerySettings(1, "hits", 7), 0);
  ASSERT_GE(peer.received.size(), 3u);
  const std::vector<uint8_t>& stored = peer.received[peer.received.size() - 2].data;
  EXPECT_EQ(peer.received[peer.received.size() - 2].code, kRequestStoreSet);
  EXPECT_EQ(ReverseBytes(At<int16_t>(stored, kSetRecordTable)), 2);
  EXPECT_EQ(ReverseBytes(At<int32_t>(stored, kSetRecordBitCount)), 8);
  EXPECT_EQ(stored[kSetRecordHeadBytes], 1 << 4) << "the bits as they are";
  EXPECT_EQ(stored[kSetRecordName], 1);
  const std::vector<uint8_t>& settings = peer.received.back().data;
  ASSERT_EQ(settings.size(), size_t(kQuerySettingsBytes));
  EXPECT_EQ(ReverseBytes(At<int16_t>(settings, kQuerySettingsDestination)), 1);
  EXPECT_EQ(ReverseBytes(At<int16_t>(settings, kQuerySettingsLimitFlag)), 1);
  EXPECT_EQ(ReverseBytes(At<int32_t>(settings, kQuerySettingsLimit)), 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(settings.data()) + kQuerySettingsName, 5), "\x04hits");
  ForgetClientTables(CurrentProcessNumber());
  CloseAllServerConnections();
}

}  // namespace
