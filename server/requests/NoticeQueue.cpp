#include "server/requests/NoticeQueue.h"

#include "app/network/ClientServerProtocol.h"
#include "toolbox/streams/PseudoResRequests.h"

namespace {

constexpr size_t kNoticeAddressBytes = 10;  // type, id, server file reference
constexpr size_t kNoticeKindAt = 10;

// The kind a resource's waiting notice takes when another comes: the latest, except that an
// addition stays one (a mirror that never heard of the resource must get its entry).
uint8_t MergedKind(uint8_t waiting, uint8_t latest) {
  return waiting == kNoticeAdded && latest == kNoticeChanged ? waiting : latest;
}

}  // namespace

void NoticeQueue::Add(int16_t status, const std::vector<uint8_t>& data) {
  if (status == kReplyChangeNotices) {
    for (size_t at = 0; at + kChangeNoticeLength <= data.size(); at += kChangeNoticeLength)
      AddChange(std::vector<uint8_t>(data.begin() + long(at), data.begin() + long(at + kChangeNoticeLength)));
    if (data.empty()) AskForChangeList();
  } else if (status == kReplyDesignNotices) {
    for (size_t at = 0; at + kDesignNoticeBytes <= data.size(); at += kDesignNoticeBytes)
      AddDesign(std::vector<uint8_t>(data.begin() + long(at), data.begin() + long(at + kDesignNoticeBytes)));
  } else if (status == kReplyShutDownNotice) {
    fShutDown = data;  // a later announcement replaces an earlier one
  }
}

void NoticeQueue::AddChange(const std::vector<uint8_t>& notice) {
  if (fReadAgain) return;  // the mirrors read again after the reply: that covers this change too
  const std::string address(notice.begin(), notice.begin() + kNoticeAddressBytes);
  if (const auto found = fChangeAt.find(address); found != fChangeAt.end()) {
    uint8_t& kind = fChanges[found->second + kNoticeKindAt];
    kind = MergedKind(kind, notice[kNoticeKindAt]);
    return;
  }
  if (fChangeAt.size() >= kMaxChangeNotices) return ReadMirrorsAgain();
  fChangeAt.emplace(address, fChanges.size());
  fChanges.insert(fChanges.end(), notice.begin(), notice.end());
}

void NoticeQueue::AddDesign(const std::vector<uint8_t>& notice) {
  if (fReadAgain) return;
  std::string bytes(notice.begin(), notice.end());
  if (fDesignSeen.count(bytes)) return;
  if (fDesignSeen.size() >= kMaxDesignNotices) return ReadMirrorsAgain();
  fDesignSeen.insert(std::move(bytes));
  fDesign.insert(fDesign.end(), notice.begin(), notice.end());
}

// Past the bound every waiting change and design notice goes; the one left tells the client to
// compare each of its mirrors with the server's map, which the watchers of the design hear of.
void NoticeQueue::ReadMirrorsAgain() {
  fReadAgain = true;
  fChangeAt = {};
  fDesignSeen = {};
  std::vector<uint8_t>().swap(fDesign);
  fChanges.assign(kChangeNoticeLength, 0);
  fChanges[kNoticeKindAt] = kNoticeReadAgain;
}

std::vector<PendingNotice> NoticeQueue::Take() {
  std::vector<PendingNotice> frames;
  if (!fChanges.empty() || fChangeListOwed) frames.push_back({kReplyChangeNotices, std::move(fChanges)});
  if (!fDesign.empty()) frames.push_back({kReplyDesignNotices, std::move(fDesign)});
  if (!fShutDown.empty()) frames.push_back({kReplyShutDownNotice, std::move(fShutDown)});
  *this = NoticeQueue();
  return frames;
}
