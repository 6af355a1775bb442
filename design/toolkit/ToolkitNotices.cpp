/*
 * Sends a page's change notice to the server and, when asked, hands notices that came from other
 * clients to a callback by subject. Both directions share the applyingNotices flag, which mutes
 * sending while the callback runs. Received notices are 50-byte records in one design buffer,
 * shared with notices of other kinds.
 */
#include "design/toolkit/ToolkitNotices.h"

#include "design/toolkit/DesignToolkitState.h"

#include <array>
#include <vector>

#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr int16_t kToolkitNoticeKind = 7;
constexpr size_t kSubjectAt = 2;
constexpr int16_t kTemplateDesignNotice = 132;

// With reversed set the first byte is the high one: bytes 00 07 give 7 there, as 07 00 do
// otherwise.
int16_t KindOf(const uint8_t* notice, bool reversed) {
  const uint16_t word = reversed ? uint16_t(notice[0] << 8 | notice[1]) : uint16_t(notice[1] << 8 | notice[0]);
  return int16_t(word);
}

}  // namespace

void SendToolkitChangeNotice(uint8_t subject) {
  if (TheDesignToolkitState().applyingNotices || ProgramIsServer() || !CurrentServerConnection()) return;
  std::array<uint8_t, kDesignNoticeBytes> notice{};
  notice[0] = uint8_t(kToolkitNoticeKind);
  notice[kSubjectAt] = subject;
  if (TbHandle reply = ClientSendServerRequest(kRequestDesignNotice, notice.data(), kDesignNoticeBytes,
                                               kTemplateDesignNotice, 0))
    TbDisposeHandle(reply);
}

void ApplyToolkitNotices(const std::function<void(uint8_t subject)>& apply) {
  std::vector<uint8_t> subjects;
  const ServerConnection* connection = CurrentServerConnection();
  if (ProgramIsServer() || !connection) return;
  std::vector<uint8_t>& design = ReceivedServerNotices().design;
  std::vector<uint8_t> others;
  for (size_t at = 0; at + kDesignNoticeBytes <= design.size(); at += kDesignNoticeBytes) {
    const uint8_t* notice = design.data() + at;
    if (KindOf(notice, connection->reversed) == kToolkitNoticeKind) subjects.push_back(notice[kSubjectAt]);
    else others.insert(others.end(), notice, notice + kDesignNoticeBytes);
  }
  // The swap comes before the callbacks, so a notice appended during one waits for the next call.
  design.swap(others);
  TheDesignToolkitState().applyingNotices = true;
  for (uint8_t subject : subjects) apply(subject);
  TheDesignToolkitState().applyingNotices = false;
}
