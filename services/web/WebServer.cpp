// WebServer: the listener accepts every waiting connection and keeps it, without a process, while
// its head comes in (bounded in size and by one deadline, however slowly the bytes arrive); a
// complete head goes to an idle web process (the one idle longest), a new one, or waits for the
// first that frees. A web process reads the body (Content-Length or chunked, bounded by the largest
// request, straight into the request), serves it (WebRequests) and gives a kept connection back to
// the listener to wait for its next head. A connection the server ends is half-closed and drained
// for a while, so that the peer reads the last reply rather than a reset. Secure connections keep
// their process, which holds their session, from the handshake to the end.
#include "services/web/WebServer.h"
#include "services/web/WebUserServices.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include <openssl/ssl.h>

#include "app/network/SecureSockets.h"
#include "platform/host/HostWaitPoint.h"
#include "language/core/LanguageTask.h"
#include "language/core/VQ9Variables.h"
#include "platform/porting/TbTime.h"
#include "services/web/HeldPipeSignal.h"
#include "services/web/WebContexts.h"
#include "services/web/WebLog.h"
#include "services/web/WebPageCache.h"
#include "services/web/WebRequests.h"
#include "services/web/WebSoap.h"
#include "services/web/WebIsapi.h"
#include "services/web/WebState.h"
#include "services/web/WebText.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint32_t kTicksPerSecond = 60;
constexpr uint32_t kListenerSlice = 4;
constexpr uint32_t kListenerStack = 0x40000;
constexpr uint32_t kIdleTicksForPages = 300;
constexpr uint32_t kIdleTicksForDatabase = 3600;
constexpr size_t kReadPiece = 16384;
constexpr size_t kSendPiece = 8192;
constexpr size_t kStreamPiece = 65536;
// What one sendfile is asked for: the kernel sends what the socket takes, and fewer, larger calls
// leave fewer passes of the scheduler per file.
constexpr size_t kSendFilePiece = 1 << 20;
constexpr size_t kBodyPiece = 1 << 20;
const unsigned char kListenerName[] = "\x0fWeb Server (Q9)";
const unsigned char kIdleName[] = "\x0cWeb process ";
constexpr int16_t kBusyPage = 56;
constexpr char kServiceUnavailableBody[] = "<H1>HTTP/1.0 503 Service Unavailable<H1>";
// A connection the server ends is drained this long at most, and until its peer is quiet this long
// (a peer still sending a refused body gets to its reply).
constexpr uint32_t kLingerTicks = 30 * kTicksPerSecond;
constexpr uint32_t kLingerQuietTicks = 5 * kTicksPerSecond;
// How often the listener looks for parked connections past their deadlines.
constexpr uint32_t kSweepTicks = 15;

}  // namespace

// A web process: its connection, what it has read and the request it serves.
struct WebProcess {
  int16_t number = 0;
  int fd = -1;
  bool secure = false;    // came through the secure listener
  SSL* tls = nullptr;     // its session once the handshake began
  uint32_t peer = 0;
  uint32_t local = 0;
  std::string input;  // bytes read and not yet taken: a pipelined request stays here
  bool peerGone = false;  // the peer closed or failed: nothing is left to drain
  int32_t served = 0;     // requests served on the connection it holds
  bool idle = false;
  uint32_t idleSince = 0;
  int16_t* waitWord = nullptr;  // the word the process sleeps on, woken by a stop
  bool abort = false;
  WebRequestState request;
  bool ownHomePage = false;  // a method of this process set its home page
  std::string homePage;
  WebProcessFields fields;
};

namespace {


WebServerState& State() { return CurrentWebState().server; }

void WakeWord(int fd, short, void* data) {
  *static_cast<int16_t*>(data) = 0;
  HostUnwatchDescriptor(fd);
}

// Sleeps until the descriptor is ready, the delay (ticks, 0 none) passes or the process is woken;
// whether the descriptor became ready.
bool WaitForDescriptor(int fd, short events, uint32_t ticks, int16_t** wakeSlot) {
  return WaitForAnyDescriptor(&fd, &events, 1, ticks, wakeSlot) == 0;
}

bool Stopping(const WebProcess& p) {
  return p.abort || State().refusing || State().listenerStop || SchedulerQuitFlag();
}

// Reads what is there, waiting at most the time-out for the first byte: 1 bytes came, 0 the peer
// closed or failed, -1 nothing came in time.
// A secure session's answer: 1 done, else the events to wait for (0 when it failed or ended).
short SecureWait(SSL* tls, int result) {
  if (result > 0) return 1;
  switch (SSL_get_error(tls, result)) {
    case SSL_ERROR_WANT_READ: return POLLIN;
    case SSL_ERROR_WANT_WRITE: return POLLOUT;
    default: return 0;
  }
}

int ReadMore(WebProcess& p, uint32_t ticks) {
  char piece[kReadPiece];
  for (;;) {
    short events = POLLIN;
    if (p.tls) {
      const int n = SSL_read(p.tls, piece, sizeof piece);
      if (n > 0) {
        p.input.append(piece, size_t(n));
        return 1;
      }
      if ((events = SecureWait(p.tls, n)) == 0) {
        p.peerGone = true;
        return 0;
      }
    } else {
      const ssize_t n = recv(p.fd, piece, sizeof piece, 0);
      if (n > 0) {
        p.input.append(piece, size_t(n));
        return 1;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        p.peerGone = true;
        return 0;
      }
    }
    if (Stopping(p)) return -1;
    if (!WaitForDescriptor(p.fd, events, ticks, &p.waitWord)) return -1;
  }
}

// The handshake of a connection of the secure listener, within the head's time-out.
bool BeginSecureSession(WebProcess& p) {
  p.tls = NewSecureServerSession(p.fd, State().secureFiles);
  if (!p.tls) return false;
  for (;;) {
    const short events = SecureWait(p.tls, SSL_accept(p.tls));
    if (events == 1) return true;
    if (events == 0 || Stopping(p) ||
        !WaitForDescriptor(p.fd, events, kHeadTimeOutSeconds * kTicksPerSecond, &p.waitWord))
      return false;
  }
}

// A secure connection's session ends with its close notice, sent once without waiting for the
// peer's answer; nothing on a plain connection.
void CloseSecureChannel(WebProcess& p) {
  if (!p.tls) return;
  const HeldPipeSignal held;
  SSL_shutdown(p.tls);
  FreeSecureSession(p.tls);
  p.tls = nullptr;
}

void CloseConnection(WebProcess& p) {
  CloseSecureChannel(p);
  p.secure = false;
  if (p.fd >= 0) close(p.fd);
  p.fd = -1;
  p.input.clear();
}

// A parked descriptor became ready: the listener reads it when it next runs.
void ParkedWoken(int fd, short, void* data) {
  auto* c = static_cast<ParkedConnection*>(data);
  if (!c->ready) {
    c->ready = true;
    State().woken.push_back(fd);
  }
  State().listenerWord = 0;
}

void ListenerWoken(int fd, short, void*) {
  WebServerState& s = State();
  if (fd == s.listenFd) s.listenReady = true;
  else s.secureReady = true;
  s.listenerWord = 0;
}

bool ListenerTakesConnections() { return State().listener != 0 && !State().listenerStop; }

void Park(ParkedConnection&& c) {
  const int fd = c.fd;
  const auto at = State().parked.insert_or_assign(fd, std::move(c)).first;
  at->second.ready = false;
  HostWatchDescriptor(fd, POLLIN, ParkedWoken, &at->second);
  State().listenerWord = 0;  // its deadline joins the listener's
}

void EndParked(std::map<int, ParkedConnection>::iterator at) {
  HostUnwatchDescriptor(at->first);
  close(at->first);
  State().parked.erase(at);
}

// The server ends the connection: its last reply goes out before a close notice, and what the peer
// still sends is read and dropped for a while, so that its unread bytes cause no reset that would
// take the reply with it.
void Linger(int fd) {
  if (!ListenerTakesConnections()) {
    close(fd);
    return;
  }
  shutdown(fd, SHUT_WR);
  ParkedConnection c;
  c.fd = fd;
  c.lingering = true;
  c.since = c.lastRead = TbTickCount();
  c.limit = kLingerTicks;
  Park(std::move(c));
}

// A connection that its process ends: lingered on unless the peer already went.
void EndConnection(WebProcess& p) {
  CloseSecureChannel(p);
  p.secure = false;
  if (p.fd >= 0) {
    if (p.peerGone) close(p.fd);
    else Linger(p.fd);
  }
  p.fd = -1;
  p.input.clear();
}

// A kept connection goes back to the listener to wait for its next head, with what it already sent.
void ParkForNextHead(WebProcess& p) {
  if (!ListenerTakesConnections()) {
    EndConnection(p);
    return;
  }
  ParkedConnection c;
  c.fd = p.fd;
  c.peer = p.peer;
  c.local = p.local;
  c.served = p.served;
  c.since = TbTickCount();
  c.limit = uint32_t(p.input.empty() ? State().settings.keepAliveSeconds : kHeadTimeOutSeconds) * kTicksPerSecond;
  c.input = std::move(p.input);
  p.input.clear();
  p.fd = -1;
  Park(std::move(c));
}

void TakeConnection(WebProcess& p, ParkedConnection&& c) {
  p.fd = c.fd;
  p.secure = false;
  p.peer = c.peer;
  p.local = c.local;
  p.input = std::move(c.input);
  p.served = c.served;
  p.peerGone = false;
}

// A head that waited for a free process; whether there was one.
bool TakeWaitingHead(WebProcess& p) {
  auto& waiting = State().waitingHeads;
  if (waiting.empty() || Stopping(p)) return false;
  TakeConnection(p, std::move(waiting.front()));
  waiting.pop_front();
  return true;
}

// The 503 reply, written at once on a connection no process takes.
void SendServiceUnavailable(int fd) {
  std::string body = WebErrorPage(kBusyPage);
  if (body.empty()) body = kServiceUnavailableBody;
  std::string reply = "HTTP/1.0 503 Service Unavailable\r\nServer: ";
  reply += kServerToken;
  reply += "\r\nContent-Length: " + std::to_string(body.size());
  reply += "\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n";
  reply += body;
  (void)send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

enum class HeadResult { kRead, kClosed, kTooLarge };

// Where the head ends in what was read (past its blank line), 0 while it is incomplete.
size_t HeadEnd(const std::string& input) {
  size_t end = input.find("\r\n\r\n");
  size_t cut = 4;
  if (const size_t lf = input.find("\n\n"); lf != std::string::npos && lf < end) {
    end = lf;
    cut = 2;
  }
  return end == std::string::npos ? 0 : end + cut;
}

// Whether a process can answer what was read without waiting: a whole head, or one over the bound.
bool HeadIsThere(const std::string& input) {
  return HeadEnd(input) != 0 || input.size() > size_t(kMostHeadBytes);
}

// A secure connection's head up to its blank line, bounded: a first byte waited for the keep-alive
// time, the whole head within the head time-out from there, however slowly it comes. A plain
// connection's head is whole when its process gets it.
HeadResult ReadHead(WebProcess& p, bool first, std::string* head) {
  const uint32_t headTicks = uint32_t(kHeadTimeOutSeconds) * kTicksPerSecond;
  uint32_t start = TbTickCount();
  for (;;) {
    if (const size_t end = HeadEnd(p.input); end != 0) {
      if (end > size_t(kMostHeadBytes)) return HeadResult::kTooLarge;
      *head = p.input.substr(0, end);
      p.input.erase(0, end);
      return HeadResult::kRead;
    }
    if (p.input.size() > size_t(kMostHeadBytes)) return HeadResult::kTooLarge;
    uint32_t ticks = uint32_t(State().settings.keepAliveSeconds) * kTicksPerSecond;
    if (!p.input.empty() || first) {
      const uint32_t spent = TbTickDistance(TbTickCount(), start);
      if (spent >= headTicks) return HeadResult::kClosed;
      ticks = headTicks - spent;
    }
    const bool wasEmpty = p.input.empty();
    if (ReadMore(p, ticks) != 1) return HeadResult::kClosed;
    if (wasEmpty && !first) start = TbTickCount();
  }
}

// Exactly n more bytes of body appended to out: what was read already, then received straight into
// out's room; false when the peer stops or closes first.
bool ReadExactly(WebProcess& p, size_t n, std::string* out) {
  const size_t buffered = std::min(n, p.input.size());
  out->append(p.input, 0, buffered);
  p.input.erase(0, buffered);
  size_t have = out->size();
  const size_t want = have + (n - buffered);
  // Room is set aside once; pages are filled (and become resident) only as bytes arrive.
  out->reserve(want);
  while (have < want) {
    const size_t room = std::min(want - have, kBodyPiece);
    out->resize(have + room);
    short events = POLLIN;
    if (p.tls) {
      const int got = SSL_read(p.tls, out->data() + have, int(room));
      if (got > 0) {
        have += size_t(got);
        continue;
      }
      if ((events = SecureWait(p.tls, got)) == 0) p.peerGone = true;
    } else {
      const ssize_t got = recv(p.fd, out->data() + have, room, 0);
      if (got > 0) {
        have += size_t(got);
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) p.peerGone = true;
    }
    out->resize(have);
    if (p.peerGone || Stopping(p) ||
        !WaitForDescriptor(p.fd, events, uint32_t(kHeadTimeOutSeconds) * kTicksPerSecond, &p.waitWord))
      return false;
  }
  out->resize(have);
  return true;
}

bool ReadLine(WebProcess& p, std::string* line) {
  for (;;) {
    const size_t end = p.input.find("\r\n");
    if (end != std::string::npos) {
      *line = p.input.substr(0, end);
      p.input.erase(0, end + 2);
      return true;
    }
    if (p.input.size() > 1024) return false;
    if (ReadMore(p, kHeadTimeOutSeconds * kTicksPerSecond) != 1) return false;
  }
}

enum class BodyResult { kRead, kBad, kTooLarge, kClosed };

// A chunked body: every chunk's size is held to what the largest request leaves.
BodyResult ReadChunkedBody(WebProcess& p, std::string* body) {
  const int64_t most = State().settings.largestRequest;
  for (;;) {
    std::string line;
    if (!ReadLine(p, &line)) return BodyResult::kClosed;
    const size_t semicolon = line.find(';');
    const std::string digits = line.substr(0, semicolon);
    if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return BodyResult::kBad;
    const int64_t size = std::stoll(digits, nullptr, 16);
    if (int64_t(body->size()) + size > most) return BodyResult::kTooLarge;
    if (size == 0) {
      // Trailer lines up to the empty one.
      for (int lines = 0; lines < kMostFieldCount; ++lines) {
        if (!ReadLine(p, &line)) return BodyResult::kClosed;
        if (line.empty()) return BodyResult::kRead;
      }
      return BodyResult::kBad;
    }
    if (!ReadExactly(p, size_t(size), body)) return BodyResult::kClosed;
    std::string end;
    if (!ReadExactly(p, 2, &end) || end != "\r\n") return BodyResult::kBad;
  }
}

bool SendBytes(WebProcess& p, const char* data, size_t length, bool more = false);

// A client that waits for the go-ahead before its body gets it, once the body is known to be taken.
bool SendContinueIfAsked(WebProcess& p, const VWebContext& c) {
  std::string expect;
  if (c.Version() != kHttp11 || !p.input.empty() || !c.GetRequestField("Expect", &expect) ||
      !(expect.size() == 12 && StartsWithNoCase(expect, "100-continue")))
    return true;
  static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
  return SendBytes(p, kContinue, sizeof kContinue - 1);
}

// The body as the head announces it. Two lengths that differ, a length beside chunked coding, a
// length that is no number, or a coding other than chunked are refused.
BodyResult ReadBody(WebProcess& p, VWebContext& c) {
  std::string coding;
  const bool hasCoding = c.GetRequestField("Transfer-Encoding", &coding);
  const int lengths = c.CountRequestField("Content-Length");
  if (hasCoding) {
    if (lengths > 0 || c.CountRequestField("Transfer-Encoding") > 1) return BodyResult::kBad;
    if (!(coding.size() == 7 && StartsWithNoCase(coding, "chunked"))) return BodyResult::kBad;
    if (!SendContinueIfAsked(p, c)) return BodyResult::kClosed;
    return ReadChunkedBody(p, &c.body);
  }
  if (lengths == 0) return BodyResult::kRead;
  std::string first;
  std::string name, value;
  for (int32_t i = 1; c.GetRequestFieldAt(i, &name, &value); ++i) {
    if (!(name.size() == 14 && StartsWithNoCase(name, "Content-Length"))) continue;
    if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos)
      return BodyResult::kBad;
    if (!first.empty() && value != first) return BodyResult::kBad;
    first = value;
  }
  const int64_t length = std::stoll(first);
  if (length > State().settings.largestRequest) return BodyResult::kTooLarge;
  if (length > 0 && !SendContinueIfAsked(p, c)) return BodyResult::kClosed;
  return ReadExactly(p, size_t(length), &c.body) ? BodyResult::kRead : BodyResult::kClosed;
}

// Bytes on the connection, waiting (without polling) while its socket is full; nothing once the
// process is told to stop. With more, a plain socket holds them for what follows (a file's head and
// its body leave in one segment). False when they could not all go.
bool SendBytes(WebProcess& p, const char* data, size_t length, bool more) {
  if (p.abort) return false;
  size_t sent = 0;
  while (sent < length) {
    short events = POLLOUT;
    if (p.tls) {
      const HeldPipeSignal held;
      const int n = SSL_write(p.tls, data + sent, int(std::min<size_t>(length - sent, 1 << 30)));
      if (n > 0) {
        sent += size_t(n);
        continue;
      }
      if ((events = SecureWait(p.tls, n)) == 0) return false;
    } else {
      const ssize_t n = send(p.fd, data + sent, length - sent, MSG_NOSIGNAL | (more ? MSG_MORE : 0));
      if (n > 0) {
        sent += size_t(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    }
    if (p.abort || !WaitForDescriptor(p.fd, events, kSendTimeOutSeconds * kTicksPerSecond, &p.waitWord))
      return false;
  }
  return true;
}

// Large bodies go in pieces, so that a send error stops the rest and a stop is seen between them;
// the last piece is held for more when asked.
bool SendInPieces(WebProcess& p, const char* data, size_t length, bool more = false) {
  if (data == nullptr || length == 0) return true;
  size_t at = 0;
  while (length - at > kSendPiece - 1) {
    if (!SendBytes(p, data + at, kSendPiece)) return false;
    at += kSendPiece;
    // A long reply to a fast peer lets the other connections be served between its pieces.
    if (p.request.context.CountSentBlock()) YieldToScheduler();
  }
  return SendBytes(p, data + at, length - at, more);
}

// A piece of the streamed file sent by the kernel on a plain connection; the count sent, 0 when the
// file shrank or the peer failed.
int64_t SendFilePiece(WebProcess& p, int64_t at, size_t length) {
  for (;;) {
    if (p.abort) return 0;
    const int64_t n = p.request.streamed.SendTo(p.fd, at, length);
    if (n >= 0) return n;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return 0;
    if (!WaitForDescriptor(p.fd, POLLOUT, kSendTimeOutSeconds * kTicksPerSecond, &p.waitWord)) return 0;
  }
}

// The reply the request composed, then the file it streams (a file that shrank meanwhile ends the
// connection: its length was promised). A secure session must see the bytes; a plain socket gets
// them from the kernel. The last reply of a plain connection, whose close notice follows at once,
// is held for it: the two leave in one segment rather than two.
bool SendReplyBuffer(WebProcess& p, bool last = false) {
  WebRequestState& r = p.request;
  r.replySent = true;
  const int64_t end =
      !r.streamed.IsOpen() ? 0 : r.streamedEnd >= 0 ? std::min(r.streamedEnd, r.streamed.Size()) : r.streamed.Size();
  const bool more = !p.tls && (end > r.streamedFrom || (last && !r.streamed.IsOpen()));
  if (!SendInPieces(p, r.out.data(), r.out.size(), more)) return false;
  if (!r.streamed.IsOpen()) return true;
  std::string piece(p.tls ? kStreamPiece : 0, '\0');
  bool whole = true;
  for (int64_t at = r.streamedFrom; whole && at < end;) {
    const size_t length = size_t(std::min<int64_t>(p.tls ? kStreamPiece : kSendFilePiece, end - at));
    int64_t n = 0;
    if (p.tls) {
      n = r.streamed.Read(at, piece.data(), length);
      whole = n > 0 && SendInPieces(p, piece.data(), size_t(n));
    } else {
      n = SendFilePiece(p, at, length);
      whole = n > 0;
      if (whole && r.context.CountSentBlock()) YieldToScheduler();
    }
    at += n;
  }
  r.streamed.Close();
  return whole;
}

// The fixed replies of a head or body that cannot be taken; the connection closes after them.
std::string RefusalText(int32_t status) {
  const std::string body = std::string("<H1>") + std::to_string(status) + " " + HttpReasonText(status) + "</H1>";
  std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + HttpReasonText(status) + "\r\nServer: ";
  reply += kServerToken;
  reply += "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size());
  reply += "\r\nConnection: close\r\n\r\n" + body;
  return reply;
}

void SendRefusal(WebProcess& p, int32_t status) {
  const std::string reply = RefusalText(status);
  SendBytes(p, reply.data(), reply.size());
}

// Only the server program keeps connections, and only for contextless requests that ran no method;
// the keep-alive maximum counts the requests of the connection.
bool IsKeepAliveAllowed(WebProcess& p) {
  const WebSettings& s = State().settings;
  return ProgramIsServer() && s.keepAlive && s.contextless && !p.request.methodRun && p.request.keepAlive &&
         p.served < s.keepAliveMax;
}

// After its request a process goes on serving unless it ran a database method and the settings do
// not let such a process return to the pool (a method may leave its process's state behind), or the
// server or program is stopping.
bool MayContinue(const WebProcess& p) {
  if (p.request.methodRun && !State().settings.reuseContextProcess) return false;
  return !Stopping(p);
}

// The next head on the connection: 0 when read, 431 when over the bound, -1 when the peer closed or
// stopped first.
int32_t ReadRequestHead(WebProcess& p, bool first, std::string* head) {
  switch (ReadHead(p, first, head)) {
    case HeadResult::kClosed: return -1;
    case HeadResult::kTooLarge: return 431;
    case HeadResult::kRead: break;
  }
  return 0;
}

// What follows a parsed head: one host named where HTTP/1.1 needs it and none named twice, then
// the body the head announces. 0 when the request is to be served, the status of its refusal (400,
// 413), -1 when the peer closed or stopped first.
int32_t ReadRequestRest(WebProcess& p, VWebContext& c, bool understood) {
  const int hosts = understood ? c.CountRequestField("Host") : 1;
  if (hosts > 1 || (hosts == 0 && c.Version() == kHttp11)) return 400;
  if (!understood) return 0;
  switch (ReadBody(p, c)) {
    case BodyResult::kRead: return 0;
    case BodyResult::kClosed: return -1;
    case BodyResult::kBad: return 400;
    case BodyResult::kTooLarge: return 413;
  }
  return 0;
}

// One request on the connection; whether the connection stays open for the next one.
bool ServeOneRequest(WebProcess& p, bool first) {
  WebRequestState& r = p.request;
  std::string head;
  if (const int32_t refused = ReadRequestHead(p, first, &head); refused != 0) {
    if (refused > 0) SendRefusal(p, refused);
    return false;
  }
  ++State().requests;
  ++p.served;
  r = WebRequestState{};
  r.context.SetSecure(p.secure);
  // A reused process must not keep the user an earlier request named, nor the values it posted.
  SetWebProcessUser(State().settings.defaultUser);
  if (LanguageTask* task = CurrentLanguageTask(); task && task->processVariables)
    task->processVariables->RemoveAll();
  r.context.peer = p.peer;
  r.context.local = p.local;
  r.context.localSocket = p.fd;
  WebLogEntry entry;
  BeginLogEntry(entry, p.peer, head);
  const bool understood = r.context.ParseRequest(head);
  r.keepAlive = understood && r.context.KeepAliveAsked();
  if (const int32_t refused = ReadRequestRest(p, r.context, understood); refused != 0) {
    if (refused < 0) {
      // A SOAP client whose body broke off, or stopped coming, reads why as a fault.
      if (understood && IsSoapRequest(r) && !Stopping(p)) {
        SendSoapFault(r, kSoapFaultServer, "Connection Problem.");
        SendReplyBuffer(p);
        EndLogEntry(entry, r.context.reply.GetStatus(), 0, "");
        WriteLogEntry(entry);
      }
      return false;
    }
    SendRefusal(p, refused);
    EndLogEntry(entry, refused, 0, "");
    WriteLogEntry(entry);
    return false;
  }
  r.keepAlive = r.keepAlive && IsKeepAliveAllowed(p);
  int32_t status = 0;
  int64_t bodyBytes = 0;
  ServeRequest(r, understood, &status, &bodyBytes);
  // A connection not kept is ended as soon as this returns.
  const bool sent = SendReplyBuffer(p, !r.keepAlive);
  EndLogEntry(entry, status, bodyBytes, r.context.GetUserName());
  WriteLogEntry(entry);
  return sent && r.keepAlive && !Stopping(p);
}

WebProcess* Self() {
  auto& all = State().processes;
  auto it = all.find(CurrentProcessNumber());
  return it == all.end() ? nullptr : it->second;
}

int32_t CountWebProcesses(bool idleExcluded) {
  int32_t n = 0;
  for (const auto& [number, p] : State().processes)
    if (!(idleExcluded && p->idle)) ++n;
  return n;
}

int32_t CountIdleWebProcesses() { return CountWebProcesses(false) - CountWebProcesses(true); }

// Waits in the pool; whether a connection was handed over.
bool WaitIdle(WebProcess& p) {
  for (;;) {
    p.idle = true;
    p.idleSince = TbTickCount();
    int16_t word = 1;
    p.waitWord = &word;
    ProcessEntry* e = ProcessTableEntry(p.number);
    if (!e) return false;
    e->flagWait = &word;
    e->delay = kIdleTicksForDatabase;
    e->delayStart = TbTickCount();
    YieldToScheduler();
    if ((e = ProcessTableEntry(p.number)) != nullptr) {
      e->flagWait = nullptr;
      e->delay = 0;
    }
    p.waitWord = nullptr;
    if (!p.idle && p.fd >= 0) return true;
    p.idle = false;
    if (Stopping(p)) return false;
    if (State().settings.idleMinimum == 0 || CountIdleWebProcesses() > State().settings.idleMinimum)
      return false;
  }
}

void WebConnectionProcess() {
  auto* self = State().handOver;
  State().handOver = nullptr;
  if (!self) return;
  self->number = CurrentProcessNumber();
  State().processes[self->number] = self;
  // The process's own language record: without it, requests served at once would share the
  // scheduler's process variables.
  LanguageTaskScope scope;
  for (;;) {
    bool first = true;
    if (self->secure && !BeginSecureSession(*self)) CloseConnection(*self);
    while (self->fd >= 0) {
      // A plain connection waits for its next head in the listener, holding no process.
      if (!self->secure && !HeadIsThere(self->input)) {
        ParkForNextHead(*self);
        break;
      }
      if (!ServeOneRequest(*self, first) || !MayContinue(*self)) {
        EndConnection(*self);
        break;
      }
      first = false;
    }
    if (!MayContinue(*self)) break;
    if (TakeWaitingHead(*self)) continue;
    const int32_t idle = CountIdleWebProcesses();
    if (idle >= State().settings.idleMaximum) break;
    if (!WaitIdle(*self)) break;
  }
  CloseConnection(*self);
  FlushWebLog(false);
  State().processes.erase(self->number);
  delete self;
}

WebProcess* FindIdleWebProcess() {
  WebProcess* best = nullptr;
  for (const auto& [number, p] : State().processes)
    if (p->idle && !p->abort && (!best || TbTickDistance(TbTickCount(), p->idleSince) >
                                              TbTickDistance(TbTickCount(), best->idleSince)))
      best = p;
  return best;
}

bool CanStartWebProcess() {
  const int32_t count = CountWebProcesses(false) + CountContextProcesses();
  State().highest = std::max(State().highest, count);
  return State().settings.processMaximum <= 0 || count < State().settings.processMaximum;
}

// A connection to an idle process or a new one; false when neither can take it now.
bool HandToProcess(int fd, uint32_t peer, uint32_t local, bool secure, std::string&& input, int32_t served) {
  WebProcess* to = FindIdleWebProcess();
  if (!to && !CanStartWebProcess()) return false;
  WebProcess* fresh = to ? nullptr : new WebProcess;
  if (fresh) {
    fresh->fields.folder = State().programFields.folder;
    to = fresh;
  }
  to->fd = fd;
  to->secure = secure;
  to->peer = peer;
  to->local = local;
  to->input = std::move(input);
  to->served = served;
  to->peerGone = false;
  if (!fresh) {
    to->idle = false;
    if (to->waitWord) *to->waitWord = 0;
    return true;
  }
  State().handOver = fresh;
  if (NewLanguageProcess(WebConnectionProcess, uint32_t(State().settings.priority), GetProcessStackSize(8), kIdleName) <=
      0) {
    State().handOver = nullptr;
    input = std::move(fresh->input);
    delete fresh;
    return false;
  }
  return true;
}

void RefuseUnavailable(int fd) {
  SendServiceUnavailable(fd);
  Linger(fd);
}

// A secure connection goes to a process at once (its handshake and session live there); a plain one
// is parked until its head is whole.
void StartWebConnection(int fd, uint32_t peer, uint32_t local, bool secure) {
  if (secure) {
    // A secure peer could not read a plain reply: it is only closed.
    if (State().refusing || !HandToProcess(fd, peer, local, true, std::string(), 0)) close(fd);
    return;
  }
  if (State().refusing) {
    RefuseUnavailable(fd);
    return;
  }
  ParkedConnection c;
  c.fd = fd;
  c.peer = peer;
  c.local = local;
  c.since = TbTickCount();
  c.limit = uint32_t(kHeadTimeOutSeconds) * kTicksPerSecond;
  Park(std::move(c));
}

// Out of descriptors: the parked connection that has waited longest without sending anything gives
// its place; false when there is none.
bool DropOldestSilentConnection() {
  auto& parked = State().parked;
  auto oldest = parked.end();
  const uint32_t now = TbTickCount();
  for (auto it = parked.begin(); it != parked.end(); ++it)
    if ((it->second.lingering || it->second.input.empty()) &&
        (oldest == parked.end() ||
         TbTickDistance(now, it->second.since) > TbTickDistance(now, oldest->second.since)))
      oldest = it;
  if (oldest == parked.end()) return false;
  EndParked(oldest);
  return true;
}

// Takes every waiting connection; false when out of descriptors with nothing to give up.
bool AcceptWaiting(int listenFd, bool secure) {
  for (;;) {
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&from), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE) {
        if (DropOldestSilentConnection()) continue;
        return false;
      }
      return true;
    }
    // Replies go out at once: the listening socket's TCP_NODELAY came with the connection. The
    // server's own address is the one listened on, or, listening on every address, asked of the
    // socket by the few requests that read it.
    StartWebConnection(fd, ntohl(from.sin_addr.s_addr), State().settings.listenAddress, secure);
  }
}

enum class ParkedResult { kWaiting, kEnd, kHeadThere };

// What a lingering connection still sends is dropped; a few pieces each time, so that a fast peer
// does not hold the listener.
ParkedResult DrainParked(ParkedConnection& c) {
  char piece[kReadPiece];
  for (int reads = 0; reads < 4; ++reads) {
    const ssize_t n = recv(c.fd, piece, sizeof piece, 0);
    if (n > 0) {
      c.lastRead = TbTickCount();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? ParkedResult::kWaiting : ParkedResult::kEnd;
  }
  return ParkedResult::kWaiting;
}

// A parked head's bytes; a kept connection's head deadline starts with the first byte of its next head.
ParkedResult ReadParked(ParkedConnection& c) {
  if (c.lingering) return DrainParked(c);
  char piece[kReadPiece];
  for (;;) {
    const ssize_t n = recv(c.fd, piece, sizeof piece, 0);
    if (n > 0) {
      if (c.input.empty() && c.served > 0) {
        c.since = TbTickCount();
        c.limit = uint32_t(kHeadTimeOutSeconds) * kTicksPerSecond;
      }
      c.input.append(piece, size_t(n));
      if (HeadIsThere(c.input)) return ParkedResult::kHeadThere;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? ParkedResult::kWaiting : ParkedResult::kEnd;
  }
}

// A whole head goes to a process, or waits for one; one over the bound is refused here.
void HeadArrived(std::map<int, ParkedConnection>::iterator at) {
  ParkedConnection& c = at->second;
  const size_t end = HeadEnd(c.input);
  if (end == 0 || end > size_t(kMostHeadBytes)) {
    const std::string reply = RefusalText(431);
    (void)send(c.fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    shutdown(c.fd, SHUT_WR);
    c.input.clear();
    c.lingering = true;
    c.since = c.lastRead = TbTickCount();
    c.limit = kLingerTicks;
    return;
  }
  HostUnwatchDescriptor(at->first);
  State().waitingHeads.push_back(std::move(c));
  State().parked.erase(at);
}

void ServeWokenConnections() {
  WebServerState& s = State();
  std::vector<int> woken;
  woken.swap(s.woken);
  for (const int fd : woken) {
    const auto at = s.parked.find(fd);
    if (at == s.parked.end()) continue;
    at->second.ready = false;
    switch (ReadParked(at->second)) {
      case ParkedResult::kWaiting: break;
      case ParkedResult::kEnd: EndParked(at); break;
      case ParkedResult::kHeadThere: HeadArrived(at); break;
    }
  }
}

// Connections past their deadlines are closed: a head that did not come whole in time, a kept
// connection idle for the keep-alive time, a drained one at the end of its while.
void SweepParked() {
  WebServerState& s = State();
  const uint32_t now = TbTickCount();
  if (TbTickDistance(now, s.lastSweep) < kSweepTicks) return;
  s.lastSweep = now;
  for (auto it = s.parked.begin(); it != s.parked.end();) {
    const auto next = std::next(it);
    const ParkedConnection& c = it->second;
    if (TbTickDistance(now, c.since) > c.limit || (c.lingering && TbTickDistance(now, c.lastRead) > kLingerQuietTicks))
      EndParked(it);
    it = next;
  }
}

// Each head leaves the queue before a process gets it: a new process may run at once and look there.
void DispatchWaitingHeads() {
  auto& waiting = State().waitingHeads;
  while (!waiting.empty()) {
    ParkedConnection c = std::move(waiting.front());
    waiting.pop_front();
    if (State().refusing) {
      RefuseUnavailable(c.fd);
    } else if (!HandToProcess(c.fd, c.peer, c.local, false, std::move(c.input), c.served)) {
      waiting.push_front(std::move(c));
      return;
    }
  }
}

// Sleeps until a listening socket or a parked connection is ready, or the next sweep is due.
void ListenerSleep() {
  WebServerState& s = State();
  ProcessEntry* e = ProcessTableEntry(s.listener);
  if (!e) return;
  // Descriptors that woke it while it ran are served before it sleeps.
  s.listenerWord = s.woken.empty() ? 1 : 0;
  e->flagWait = &s.listenerWord;
  e->delay = s.parked.empty() && s.waitingHeads.empty() ? 0 : kSweepTicks;
  e->delayStart = TbTickCount();
  YieldToScheduler();
  if ((e = ProcessTableEntry(s.listener)) != nullptr) {
    e->flagWait = nullptr;
    e->delay = 0;
  }
}

void WatchListeners(bool on) {
  WebServerState& s = State();
  for (const int fd : {s.listenFd, s.secureFd})
    if (fd >= 0) {
      if (on) HostWatchDescriptor(fd, POLLIN, ListenerWoken, nullptr);
      else HostUnwatchDescriptor(fd);
    }
}

void WebListenerProcess() {
  WebServerState& s = State();
  s.listener = CurrentProcessNumber();
  OpenWebLog(s.settings.log);
  ResetPageCache(s.settings.pageCacheOn ? s.settings.pageCacheSize : 0);
  s.lastSweep = TbTickCount();
  s.listenReady = s.secureReady = true;
  WatchListeners(true);
  bool watching = true;
  while (!s.listenerStop && !SchedulerQuitFlag()) {
    if (watching) {
      bool more = true;
      if (std::exchange(s.listenReady, false)) more = AcceptWaiting(s.listenFd, false);
      if (s.secureFd >= 0 && std::exchange(s.secureReady, false)) more = AcceptWaiting(s.secureFd, true) && more;
      // Out of descriptors with nothing to give up: the listening sockets rest until the next sweep.
      if (!more) WatchListeners(watching = false);
    } else if (TbTickDistance(TbTickCount(), s.lastSweep) >= kSweepTicks) {
      WatchListeners(watching = true);
      s.listenReady = s.secureReady = true;
    }
    ServeWokenConnections();
    SweepParked();
    DispatchWaitingHeads();
    ListenerSleep();
  }
  WatchListeners(false);
  EndAllParked();
  close(s.listenFd);
  s.listenFd = -1;
  if (s.secureFd >= 0) close(s.secureFd);
  s.secureFd = -1;
  ResetPageCache(0);
  CloseWebLog();
  FreeExtensionLibraries(CurrentWebState().extensions);
  s.listener = 0;
}

int OpenListeningSocket(uint32_t address, uint16_t port, int32_t* reason) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *reason = errno;
    return -1;
  }
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Each accepted connection inherits it, which spares a call a connection.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(fd, SOMAXCONN) != 0) {
    *reason = errno;
    close(fd);
    return -1;
  }
  return fd;
}

// The secure listener, when the settings ask for it and the database's folder holds the server's
// certificate and key ("cert.pem", "key.pem"): none is built in.
void OpenSecureListener(WebServerState& s) {
  s.secureFd = -1;
  if (!s.settings.secure) return;
  s.secureFiles = SecureSocketFilesIn(GetDefaultFolder());
  if (!SecureServerFilesUsable(s.secureFiles)) return;
  int32_t reason = 0;
  s.secureFd = OpenListeningSocket(s.settings.listenAddress, s.settings.securePort, &reason);
  if (s.secureFd < 0) {
    std::fprintf(stderr, "%s: web server: secure port %u cannot be served: %s\n", program_invocation_short_name,
                 unsigned(s.settings.securePort), std::strerror(reason));
    return;
  }
  std::fprintf(stdout, "%s: web server on secure port %u\n", program_invocation_short_name,
               unsigned(s.settings.securePort));
}

}  // namespace

int32_t ReadWebRequestOffSocket(int fd, std::string* pending, VWebContext* context) {
  WebProcess p;
  p.fd = fd;
  p.input = std::move(*pending);
  std::string head;
  int32_t result = ReadRequestHead(p, true, &head);
  if (result == 0) result = ReadRequestRest(p, *context, context->ParseRequest(head));
  *pending = std::move(p.input);
  return result;
}

void EndAllParked() {
  WebServerState& s = State();
  while (!s.parked.empty()) EndParked(s.parked.begin());
  for (const ParkedConnection& c : s.waitingHeads) close(c.fd);
  s.waitingHeads.clear();
  s.woken.clear();
}

int WaitForAnyDescriptor(const int* fds, const short* events, int count, uint32_t ticks, int16_t** wakeSlot) {
  int16_t word = 1;
  for (int i = 0; i < count; ++i) HostWatchDescriptor(fds[i], events[i], WakeWord, &word);
  const auto unwatch = [&] {
    for (int i = 0; i < count; ++i) HostUnwatchDescriptor(fds[i]);
  };
  const int16_t n = CurrentProcessNumber();
  ProcessEntry* e = ProcessTableEntry(n);
  if (!e) {
    unwatch();
    return -1;
  }
  if (wakeSlot) *wakeSlot = &word;
  e->flagWait = &word;
  e->delay = ticks;
  e->delayStart = TbTickCount();
  YieldToScheduler();
  if (wakeSlot) *wakeSlot = nullptr;
  if ((e = ProcessTableEntry(n)) != nullptr) {
    e->flagWait = nullptr;
    e->delay = 0;
  }
  unwatch();
  if (word != 0) return -1;
  for (int i = 0; i < count; ++i) {
    pollfd p{fds[i], events[i], 0};
    if (poll(&p, 1, 0) > 0) return i;
  }
  return -1;
}

bool StartWebServer(bool automatic) {
  WebServerState& s = State();
  if (SchedulerQuitFlag()) return false;
  if (s.listener != 0) return true;
  s.settings = LoadWebSettings(true);
  UseWebCharacterSet(s.settings.characterSet);
  if (s.portOverride != 0) s.settings.port = s.portOverride;
  if (automatic && !s.settings.autoStart) return true;
  s.requests = 0;
  s.refusedAuthentications = 0;
  s.highest = 0;
  s.refusing = false;
  s.listenerStop = false;
  s.publishError = 0;
  s.listenFd = OpenListeningSocket(s.settings.listenAddress, s.settings.port, &s.publishError);
  if (s.listenFd < 0) {
    std::fprintf(stderr, "%s: web server: port %u cannot be served: %s\n", program_invocation_short_name,
                 unsigned(s.settings.port),
                 std::strerror(s.publishError));
    return false;
  }
  s.port = s.settings.port;
  OpenSecureListener(s);
  if (NewLanguageProcess(WebListenerProcess, kListenerSlice, kListenerStack, kListenerName) <= 0) {
    close(s.listenFd);
    s.listenFd = -1;
    if (s.secureFd >= 0) close(s.secureFd);
    s.secureFd = -1;
    return false;
  }
  std::fprintf(stdout, "%s: web server on port %u, folder %s\n", program_invocation_short_name, unsigned(s.port),
               s.settings.folder.empty() ? "(none)" : s.settings.folder.c_str());
  std::fflush(stdout);
  s.startedTick = TbTickCount();
  return true;
}

int16_t StopWebServer() {
  WebServerState& s = State();
  if (s.listener == 0 || s.listenerStop) return 0;
  s.refusing = true;
  EndWebContexts();
  for (int pass = 0; pass < 1000 && CountContextProcesses() > 0; ++pass) YieldToScheduler();
  for (int pass = 0; pass < 1000 && !s.processes.empty(); ++pass) {
    for (auto& [number, p] : s.processes) {
      if (number == CurrentProcessNumber()) continue;
      p->abort = true;
      if (p->waitWord) *p->waitWord = 0;
    }
    if (s.processes.size() == 1 && s.processes.count(CurrentProcessNumber())) break;
    YieldToScheduler();
  }
  s.listenerStop = true;
  s.listenerWord = 0;
  if (s.listenFd >= 0) shutdown(s.listenFd, SHUT_RDWR);
  for (int pass = 0; pass < 1000 && s.listener != 0; ++pass) YieldToScheduler();
  return 0;
}

bool WebServerRuns() { return State().listener != 0; }
uint16_t WebServerPort() { return State().listener ? State().port : 0; }

void SetWebServerPort(uint16_t port) { State().portOverride = port; }
const WebSettings& CurrentWebSettings() { return State().settings; }
int64_t WebRequestCount() { return State().requests; }
uint32_t WebServerSecondsRunning() { return WebServerRuns() ? (TbTickCount() - State().startedTick) / 60 : 0; }
int64_t RefusedWebAuthentications() { return State().refusedAuthentications; }
void CountRefusedWebAuthentication() { ++State().refusedAuthentications; }

int16_t EndIdleWebProcesses() {
  for (auto& [number, p] : State().processes)
    if (p->idle && number != CurrentProcessNumber()) {
      p->abort = true;
      p->idle = false;
      if (p->waitWord) *p->waitWord = 0;
    }
  return 0;
}

void GetWebProcessCounts(int32_t* current, int32_t* highest) {
  *current = CountWebProcesses(false);
  State().highest = std::max(State().highest, *current);
  *highest = State().highest;
}

WebRequestState* CurrentWebRequest() {
  WebProcess* p = Self();
  return p ? &p->request : CurrentContextRequest();
}

WebProcessFields& CurrentWebFields() {
  if (WebProcess* p = Self()) return p->fields;
  if (WebContextProcess* c = CurrentContext()) return c->fields;
  return State().programFields;
}

WebProcessFields& ProgramWebFields() { return State().programFields; }

bool WebProcessMayStart() { return !State().refusing && CanStartWebProcess(); }

std::string CurrentHomePage() {
  if (const WebContextProcess* context = CurrentContext(); context && !context->pageName.empty()) return context->pageName;
  auto& all = State().processes;
  const auto it = all.find(CurrentProcessNumber());
  if (it != all.end() && it->second->ownHomePage) return it->second->homePage;
  return State().programHomePage ? State().homePage : State().settings.homePage;
}

void SetHomePage(const std::string& page) {
  const std::string cut = page.substr(0, kMostHomePageName);
  // A context's method sets its own home page, never the one of every browser.
  if (WebContextProcess* context = CurrentContext()) {
    context->pageName = cut;
    return;
  }
  auto& all = State().processes;
  const auto it = all.find(CurrentProcessNumber());
  if (it != all.end()) {
    it->second->ownHomePage = true;
    it->second->homePage = cut;
    return;
  }
  State().programHomePage = true;
  State().homePage = cut;
}
