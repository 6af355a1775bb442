// The notices waiting for one client: one interim reply per kind, a resource's notices merged into
// the one its mirror needs, identical design notices kept once, and past the bound one notice that
// has the client's mirrors read again in place of all of them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "server/requests/NoticeQueue.h"
#include "toolbox/streams/PseudoResRequests.h"

namespace {

std::vector<uint8_t> Change(int16_t id, uint8_t kind, int32_t reference = 7, uint32_t type = 0x54455854) {
  std::vector<uint8_t> n(kChangeNoticeLength, 0);
  std::memcpy(n.data(), &type, 4);
  std::memcpy(n.data() + 4, &id, 2);
  std::memcpy(n.data() + 6, &reference, 4);
  n[10] = kind;
  return n;
}

std::vector<uint8_t> Design(int16_t kind, int32_t object) {
  std::vector<uint8_t> n(kDesignNoticeBytes, 0);
  std::memcpy(n.data(), &kind, 2);
  std::memcpy(n.data() + 2, &object, 4);
  return n;
}

// The kinds of the change notices that go out, one per resource, in order.
std::vector<int> KindsOf(const std::vector<PendingNotice>& frames) {
  std::vector<int> kinds;
  for (const PendingNotice& f : frames)
    if (f.status == kReplyChangeNotices)
      for (size_t at = 0; at + kChangeNoticeLength <= f.data.size(); at += kChangeNoticeLength)
        kinds.push_back(f.data[at + 10]);
  return kinds;
}

TEST(NoticeQueue, ANoticeForAResourceThatHasOneWaitingLeavesTheKindItsMirrorNeeds) {
  struct Case {
    std::vector<uint8_t> kinds;  // in the order the changes were made, all to one resource
    int expected;
  };
  const Case kCases[] = {
      {{kNoticeChanged, kNoticeChanged}, kNoticeChanged},
      {{kNoticeAdded, kNoticeChanged}, kNoticeAdded},  // a mirror without the entry must get it
      {{kNoticeChanged, kNoticeAdded}, kNoticeAdded},
      {{kNoticeChanged, kNoticeRemoved}, kNoticeRemoved},
      {{kNoticeAdded, kNoticeRemoved}, kNoticeRemoved},
      {{kNoticeRemoved, kNoticeAdded}, kNoticeAdded},
      {{kNoticeRemoved, kNoticeAdded, kNoticeChanged}, kNoticeAdded},
  };
  for (const Case& c : kCases) {
    NoticeQueue q;
    for (uint8_t kind : c.kinds) q.Add(kReplyChangeNotices, Change(128, kind));
    EXPECT_EQ(KindsOf(q.Take()), std::vector<int>{c.expected}) << "after " << c.kinds.size() << " notices";
  }
}

TEST(NoticeQueue, EachKindGoesOutAsOneReplyAndDistinctResourcesKeepTheirOwnNotice) {
  NoticeQueue q;
  for (int round = 0; round < 3; ++round)
    for (int16_t id = 1; id <= 10; ++id) {
      q.Add(kReplyChangeNotices, Change(id, kNoticeChanged));
      q.Add(kReplyChangeNotices, Change(id, kNoticeChanged, 8));  // another file's resource
      q.Add(kReplyDesignNotices, Design(2, id));
    }
  q.Add(kReplyShutDownNotice, {30, 0, 0, 0});
  q.Add(kReplyShutDownNotice, {0xFF, 0xFF, 0xFF, 0xFF});
  const std::vector<PendingNotice> frames = q.Take();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].status, kReplyChangeNotices);
  EXPECT_EQ(frames[0].data.size(), 20u * kChangeNoticeLength);
  EXPECT_EQ(frames[1].status, kReplyDesignNotices);
  EXPECT_EQ(frames[1].data.size(), 10u * kDesignNoticeBytes) << "identical design notices are kept once";
  EXPECT_EQ(frames[2].status, kReplyShutDownNotice);
  EXPECT_EQ(frames[2].data, std::vector<uint8_t>(4, 0xFF)) << "the latest announcement";
  EXPECT_TRUE(q.Empty());
  EXPECT_TRUE(q.Take().empty());
}

TEST(NoticeQueue, TheLongPollGetsAnEmptyChangeListWhenNothingWaits) {
  NoticeQueue q;
  q.AskForChangeList();
  std::vector<PendingNotice> frames = q.Take();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].status, kReplyChangeNotices);
  EXPECT_TRUE(frames[0].data.empty());
  q.AskForChangeList();
  q.Add(kReplyChangeNotices, Change(1, kNoticeChanged));
  frames = q.Take();
  ASSERT_EQ(frames.size(), 1u) << "the list that waits is the one the poll gets";
  EXPECT_EQ(frames[0].data.size(), size_t(kChangeNoticeLength));
}

TEST(NoticeQueue, PastItsBoundTheQueueHoldsOneNoticeThatHasTheMirrorsReadAgain) {
  struct Case {
    const char* what;
    size_t changes, designs;
  };
  const Case kCases[] = {
      {"change notices", NoticeQueue::kMaxChangeNotices + 1, 5},
      {"design notices", 5, NoticeQueue::kMaxDesignNotices + 1},
  };
  for (const Case& c : kCases) {
    NoticeQueue q;
    for (size_t k = 0; k < c.changes; ++k) q.Add(kReplyChangeNotices, Change(int16_t(k), kNoticeChanged));
    for (size_t k = 0; k < c.designs; ++k) q.Add(kReplyDesignNotices, Design(3, int32_t(k)));
    for (int16_t k = 0; k < 20000; ++k) q.Add(kReplyChangeNotices, Change(k, kNoticeAdded, 9));
    const std::vector<PendingNotice> frames = q.Take();
    ASSERT_EQ(frames.size(), 1u) << c.what;
    EXPECT_EQ(frames[0].status, kReplyChangeNotices) << c.what;
    std::vector<uint8_t> readAgain(kChangeNoticeLength, 0);
    readAgain[10] = kNoticeReadAgain;
    EXPECT_EQ(frames[0].data, readAgain) << c.what << ": type, id and reference 0";
    q.Add(kReplyChangeNotices, Change(1, kNoticeChanged));
    EXPECT_EQ(KindsOf(q.Take()), std::vector<int>{kNoticeChanged}) << c.what << ": once sent the queue starts again";
  }
}

}  // namespace
