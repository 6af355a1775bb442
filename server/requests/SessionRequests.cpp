// The session and the server's own answers: the session user (the only way a connection's process
// gets a user), polling for notices, the server's date and clock, the counts of clients and
// processes.
#include <ctime>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "server/engine/EngineWaits.h"
#include "server/requests/ClientConnections.h"
#include "server/requests/LoginTurns.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "server/requests/ServerSessionServices.h"
#include "toolbox/system/ProcessTable.h"

namespace {

constexpr int16_t kSystemProcesses = 3;
// Seconds from 1 January 1904 to 1 January 1970.
constexpr int64_t kSecondsBefore1970 = 2082844800;

void SessionUser(const uint8_t* data, int32_t length) {
  ServerProcessRecord* p = CurrentServerProcess();
  RequestData in(data, length);
  const std::string owner = in.TakeName(kSessionNameBytes);
  const std::string name = in.TakeName(kSessionNameBytes);
  const std::string password = in.TakeName(kSessionNameBytes);
  in.TakeName(kSessionNameBytes);
  if (in.Short()) {
    ServerReplyStatus(kBadRequestData);
    return;
  }
  // The check waits for its address's turn; past the bounds the client is told to ask again, after a
  // moment, so that a peer asking without end costs a sleeping process rather than the processor.
  LoginTurn turn(p->peer);
  if (!turn.Taken()) {
    WaitTicks(kLoginRefusedForNowTicks);
    ServerReplyStatus(kServerCannotAcceptNow);
    return;
  }
  int16_t user = -1;
  const int16_t status = Installed<ServerSessionServices>().checkSessionUser(name, password, &user);
  if (status != 0) {
    ServerReplyStatus(status);
    return;
  }
  p->sessionOpen = true;
  p->user = user;
  p->userName = name;
  p->stationName = owner;
  ServerReplyStatus(0);
}

// Request 72: the 16-bit 1 when the Designer has a password, no data otherwise.
void DesignerPassword(const uint8_t*, int32_t) {
  if (SessionDesignerHasPassword()) {
    ServerReplyWord(1);
  } else {
    ServerReplyStatus(0);
  }
}

void Poll(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  // The long poll: a reply that carries a notice list, an empty one when no change is waiting.
  if (length >= 2 && in.Take<int16_t>() == 1) CurrentServerProcess()->notices.AskForChangeList();
  ServerReplyStatus(0);
}

// A design or toolkit change: every other client gets it before its next reply.
void DesignNotice(const uint8_t* data, int32_t length) {
  if (length != kDesignNoticeBytes) return (void)ServerReplyStatus(kBadRequestData);
  QueueNoticeForClients(kReplyDesignNotices, std::vector<uint8_t>(data, data + length), CurrentProcessNumber());
  ServerReplyStatus(0);
}

void ServerDate(const uint8_t*, int32_t) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int16_t date[3] = {int16_t(local.tm_mday), int16_t(local.tm_mon + 1), int16_t(local.tm_year + 1900)};
  ServerReply(date, sizeof date, kReplyFinal);
}

void ServerClock(const uint8_t*, int32_t) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  ServerReplyLong(int32_t(uint32_t(int64_t(now) + local.tm_gmtoff + kSecondsBefore1970)));
}

void ClientCount(const uint8_t*, int32_t) { ServerReplyWord(ConnectedClientCount()); }

void ProcessCount(const uint8_t*, int32_t) {
  int16_t alive = 0;
  for (int16_t n = 1; n <= ::ProcessCount(); ++n)
    if (ProcessIsAlive(n)) ++alive;
  ServerReplyWord(int16_t(alive > kSystemProcesses ? alive - kSystemProcesses : 0));
}

}  // namespace

void InstallSessionRequestHandlers() {
  SetServerRequestHandler(kRequestSessionUser, SessionUser);
  SetServerRequestHandler(kRequestPoll, Poll);
  SetServerRequestHandler(kRequestDesignerPassword, DesignerPassword);
  SetServerRequestHandler(kRequestDesignNotice, DesignNotice);
  SetServerRequestHandler(kRequestServerDate, ServerDate);
  SetServerRequestHandler(kRequestServerClock, ServerClock);
  SetServerRequestHandler(kRequestClientCount, ClientCount);
  SetServerRequestHandler(kRequestProcessCount, ProcessCount);
}
