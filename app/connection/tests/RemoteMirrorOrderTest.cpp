// The mirror of a server of the other byte order: the list of its files, the map image, a
// resource's data and stamp and a change notice all come in the server's order and are read in
// ours; the addresses the mirror sends go out in the server's.
#include <gtest/gtest.h>

#include "app/connection/ServerRequestSender.h"
#include "app/connection/tests/OtherOrderPeer.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

constexpr uint32_t kReference = 7;
constexpr TbTypeCode kText = TbFourCC("TEXT");

// Numbers as the peer's machine writes them: the most significant byte first.
struct Big {
  std::vector<uint8_t> bytes;
  Big& L(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(v >> shift));
    return *this;
  }
  Big& W(uint16_t v) {
    bytes.push_back(uint8_t(v >> 8));
    bytes.push_back(uint8_t(v));
    return *this;
  }
  Big& Text(const std::string& t) {
    bytes.insert(bytes.end(), t.begin(), t.end());
    return *this;
  }
};

PeerReply Final(std::vector<uint8_t> data = {}) { return PeerReply{0, std::move(data), false}; }

std::vector<PeerReply> Answer(const PeerRequest& r) {
  switch (r.code) {
    case kRequestServerFiles:
      return {Final(Big().W(1).L(kReference).L(kPseudoResTagStructure).W(1).Text("\x04" "Base").bytes)};
    case kRequestServerClock: return {Final(Big().L(3000000000u).bytes)};
    case kRequestResourceMap:  // one list: ids 128 and 300, stamps 111 and 222
      return {Final(Big().L(0).W(1).W(2).L(kText).W(128).W(300).L(111).L(222).bytes)};
    case kRequestGetResource: {  // the data, its stamp, and before them a notice that 128 changed
      const std::vector<uint8_t> notice = Big().L(kText).W(128).L(kReference).W(0x0100).bytes;
      return {PeerReply{kReplyChangeNotices, notice, false}, Final(Big().Text("three hundred").L(555).bytes)};
    }
    default: return {Final()};
  }
}

TEST(RemoteMirrorOrder, AServerOfTheOtherByteOrderIsMirroredInOurs) {
  InitPseudoResources();
  OtherOrderPeer peer(Answer);
  ASSERT_EQ(ConnectProcess(peer.Address().c_str()), 0);
  TempFolder cache;
  TbFileSpec spec{};
  TbPathToFileSpec((cache / "Base.LOCQ").c_str(), &spec);
  const int16_t ref = OpenServerStructure(spec);
  ASSERT_NE(ref, 0) << PseudoResError;
  EXPECT_EQ(gServerStructureRef, int32_t(kReference));
  CPseudoResFile* mirror = gPseudoResManager->FileOfRef(ref);
  EXPECT_EQ(mirror->CountResources(kText, true), 2);
  EXPECT_EQ(mirror->GetStamp(kText, 300, true), 222u);

  TbHandle data = mirror->GetResource(kText, 300, true);
  ASSERT_NE(data, nullptr) << PseudoResError;
  EXPECT_EQ(std::string(*data, *data + TbGetHandleSize(data)), "three hundred");
  EXPECT_EQ(mirror->GetStamp(kText, 300, true), 555u) << "the stamp cut off the reply, in our order";
  uint16_t attributes = 0;
  ASSERT_TRUE(mirror->GetIndexedInfo(&attributes, kText, 1, nullptr));
  EXPECT_TRUE(attributes & kPseudoResChanged) << "the notice of the other order marked 128 stale";

  const PeerRequest* get = nullptr;
  for (const PeerRequest& r : peer.received)
    if (r.code == kRequestGetResource) get = &r;
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(get->data, Big().L(kReference).L(kText).W(300).W(0).bytes) << "the address in the server's order";
  ClosePseudoResFile(ref, false);
  CloseAllServerConnections();
}

}  // namespace
