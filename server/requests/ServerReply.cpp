/*
 * Sends the running client process's replies and moves its raw bytes. Framed replies pass through
 * SendFramed, which puts head and data in one buffer; raw bytes go out as they are, and both ways
 * sync the journal before sending. The first failed transfer marks the process's record broken,
 * and from then on the calls return kConnectionFailed without touching the network.
 */
#include "server/requests/ServerReply.h"

#include <cstring>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "app/network/NetComponentCall.h"
#include "app/network/WireOrder.h"
#include "server/index/Journal.h"
#include "server/requests/ServerProcessRecord.h"

namespace {

constexpr int16_t kJournalWriteFailed = -36;

int16_t SendFramed(ServerProcessRecord& p, int16_t status, const void* data, int32_t length) {
  // A client told that its change is kept may rely on it: the journal's records reach the disk
  // before any answer leaves (one sync for all the changes made since the last one).
  if (SyncJournalWrites() != 0 && status == kReplyFinal) {
    status = kJournalWriteFailed;
    // Only a final reply is turned into this failure, and it goes out without its data; other
    // statuses keep theirs.
    length = 0;
  }
  std::vector<uint8_t> out(size_t(kHeadBytes + (length > 0 ? length : 0)));
  WriteHead(out.data(), {status, length}, false);
  if (length > 0) {
    std::memcpy(out.data() + kHeadBytes, data, size_t(length));
    // The key is applied to the copy, past the head, so the caller's data stay unchanged.
    XorWithSessionKey(out.data() + kHeadBytes, length, p.sessionKey, false);
  }
  const int32_t r = NetSendBytes(p.component, p.connection, out.data(), int32_t(out.size()));
  if (r != 0) {
    p.broken = true;
    return int16_t(r);
  }
  p.bytesOut += int32_t(out.size());
  return 0;
}

}  // namespace

int16_t ServerReply(const void* data, int32_t length, int16_t status) {
  ServerProcessRecord* p = CurrentServerProcess();
  if (!p || p->broken) return kConnectionFailed;
  // Without data only kRefusedReplyLength survives: it travels in the head as -1 while no bytes
  // follow. A null pointer with length 12 goes out as length 0.
  if (!data) length = length == kRefusedReplyLength ? length : 0;
  const std::vector<PendingNotice> notices = p->notices.Take();
  for (const PendingNotice& n : notices)
    if (int16_t r = SendFramed(*p, n.status, n.data.data(), int32_t(n.data.size())); r != 0) return r;
  // Cleared before the send, so a final reply that fails on its way is no longer owed; a notice
  // that fails returns earlier and leaves it owed.
  p->replyOwed = false;
  p->lastStatus = status;
  return SendFramed(*p, status, data, length);
}

int16_t ServerSendShutDownNotice() {
  ServerProcessRecord* p = CurrentServerProcess();
  if (!p || p->broken) return kConnectionFailed;
  // Having no notice to send counts as success. The reply owed is not touched here, since the
  // notice is only an interim reply.
  if (!p->notices.ShutDownWaiting()) return 0;
  const std::vector<uint8_t> notice = p->notices.TakeShutDown();
  return SendFramed(*p, kReplyShutDownNotice, notice.data(), int32_t(notice.size()));
}

int16_t ServerRefuseRequest(int16_t status) { return ServerReply(nullptr, kRefusedReplyLength, status); }

int16_t ServerWriteRaw(const void* data, int32_t length) {
  ServerProcessRecord* p = CurrentServerProcess();
  if (!p || p->broken) return kConnectionFailed;
  SyncJournalWrites();
  const int32_t r = NetSendBytes(p->component, p->connection, data, length);
  if (r != 0) p->broken = true;
  else p->bytesOut += length;
  return int16_t(r);
}

int16_t ServerReadRaw(void* data, int32_t length) {
  ServerProcessRecord* p = CurrentServerProcess();
  if (!p || p->broken) return kConnectionFailed;
  // The length is refused before anything is read, so the connection is not marked broken.
  if (length < 0 || length > kMaxRequestBytes) return kRequestTooLong;
  const int32_t r = NetReceiveBytes(p->component, p->connection, data, length);
  if (r != 0) p->broken = true;
  return int16_t(r);
}

bool ServerReplyOwed() {
  ServerProcessRecord* p = CurrentServerProcess();
  return p && p->replyOwed;
}

int16_t ServerReplyLong(int32_t value) { return ServerReply(&value, 4, kReplyFinal); }

int16_t ServerReplyWord(int16_t value) { return ServerReply(&value, 2, kReplyFinal); }
