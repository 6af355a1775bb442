#include "app/network/TcpComponent.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include "app/network/NetworkState.h"
#include "app/network/SecureSockets.h"
#include "app/network/TcpSendThreads.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbTime.h"
#include "app/network/ClientServerProtocol.h"
#include "app/network/NetworkOptions.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"

namespace {

// How long an accepting side waits for a client's first secure bytes: a client that sends none by
// then speaks without the secure layer.
constexpr auto kSecureStartWait = std::chrono::seconds(2);
constexpr uint8_t kSecureHandshakeRecord = 0x16;

TcpState& State() { return TheNetworkState().tcp; }

using Clock = std::chrono::steady_clock;

void MakeNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

void SetNoDelay(int fd, bool on) {
  const int flag = on ? 1 : 0;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &flag, sizeof flag);
}

int32_t AddConnection(int fd, uint32_t peer, const char* hostName = nullptr) {
  MakeNonBlocking(fd);
  SetNoDelay(fd, State().noDelay);
  auto& list = State().connections;
  TcpConnection fresh;
  fresh.fd = fd;
  fresh.peer = peer;
  if (hostName) fresh.hostName = hostName;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].fd < 0) {
      list[i] = std::move(fresh);
      return int32_t(i + 1);
    }
  list.push_back(std::move(fresh));
  return int32_t(list.size());
}

TcpConnection* ConnectionOf(int32_t n) {
  auto& list = State().connections;
  if (n < 1 || size_t(n) > list.size() || list[size_t(n - 1)].fd < 0) return nullptr;
  return &list[size_t(n - 1)];
}

bool AskedToEnd() {
  const ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber());
  return e && e->endMark;
}

// A connection whose queued bytes could not be sent is broken for its receives too.
bool SendsFailed(const TcpConnection& c) { return c.outbox && c.outbox->failed.load(); }

void EndWatch(size_t i);
void WakeOnReady(int fd, short, void*);

// Inside a process: it sleeps in the scheduler, on a flag word with the deadline as its delay,
// until the socket is ready, the deadline passes or it is woken to end, so that a silent peer
// costs no processor time.
void SleepOnSocket(int fd, short events, Clock::time_point deadline) {
  constexpr int64_t kTicksPerSecond = 60;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return;
  int16_t word = 1;
  TcpState& s = State();
  s.watches.push_back({0, fd, nullptr, &word, events});
  HostWatchDescriptor(fd, events, WakeOnReady, nullptr);
  const int16_t n = CurrentProcessNumber();
  ProcessEntry* self = ProcessTableEntry(n);
  self->flagWait = &word;
  self->delay = uint32_t(left * kTicksPerSecond / 1000 + 1);
  self->delayStart = TbTickCount();
  YieldToScheduler();
  if ((self = ProcessTableEntry(n)) != nullptr) {
    self->flagWait = nullptr;
    self->delay = 0;
  }
  for (size_t i = s.watches.size(); i-- > 0;)
    if (s.watches[i].flagWord == &word) EndWatch(i);
}

// Waits until the socket is ready for the events or the deadline passes, outside a process on the
// socket. On the server, a process sleeps in the scheduler (false as well once it is asked to end):
// a peer that sends nothing must cost nothing. A client's process, waiting only for the reply it
// asked for, looks again at each pass, as the client's loops may run passes that do not sleep.
bool WaitForSocket(int fd, short events, Clock::time_point deadline) {
  TcpWakeSenders();  // what is queued must not wait behind this wait
  for (;;) {
    pollfd p{fd, events, 0};
    const bool inside = InsideProcess();
    int wait = 0;
    if (!inside) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      wait = int(left < 0 ? 0 : left);
    }
    const int n = poll(&p, 1, wait);
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return true;  // the call that follows reports the fault
    if (Clock::now() >= deadline) return false;
    if (inside && ProgramIsServer()) {
      if (AskedToEnd()) return false;
      SleepOnSocket(fd, events, deadline);
      if (AskedToEnd()) return false;
    } else if (inside) {
      YieldToScheduler();
    }
  }
}

Clock::time_point Deadline() { return Clock::now() + std::chrono::seconds(State().timeOutSeconds); }

// The secure layer writes to the socket itself, without the flag that keeps a peer that has gone
// from raising SIGPIPE, which would end the program: the signal is held back while it works and,
// when one of its writes raised it, taken away again.
class HeldPipeSignal {
 public:
  HeldPipeSignal() {
    sigemptyset(&fPipe);
    sigaddset(&fPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &fPipe, &fSaved);
    sigset_t pending;
    sigpending(&pending);
    fWasPending = sigismember(&pending, SIGPIPE) == 1;
  }
  ~HeldPipeSignal() {
    sigset_t pending;
    sigpending(&pending);
    if (!fWasPending && sigismember(&pending, SIGPIPE) == 1) {
      const timespec now{};
      sigtimedwait(&fPipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &fSaved, nullptr);
  }
  HeldPipeSignal(const HeldPipeSignal&) = delete;
  HeldPipeSignal& operator=(const HeldPipeSignal&) = delete;

 private:
  sigset_t fPipe, fSaved;
  bool fWasPending = false;
};

// One transfer on the socket or through its secure layer: the bytes moved, 0 when the peer closed,
// -1 when it would block (waitFor then says for what), -2 on a fault.
ssize_t Transfer(TcpConnection& c, bool sending, void* data, size_t length, short* waitFor) {
  *waitFor = sending ? POLLOUT : POLLIN;
  if (!c.tls) {
    const ssize_t n = sending ? send(c.fd, data, length, MSG_NOSIGNAL) : recv(c.fd, data, length, 0);
    if (n >= 0) return n;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -1 : -2;
  }
  HeldPipeSignal held;
  const int n = sending ? SSL_write(c.tls, data, int(length)) : SSL_read(c.tls, data, int(length));
  if (n > 0) return n;
  switch (SSL_get_error(c.tls, n)) {
    case SSL_ERROR_WANT_READ: *waitFor = POLLIN; return -1;
    case SSL_ERROR_WANT_WRITE: *waitFor = POLLOUT; return -1;
    case SSL_ERROR_ZERO_RETURN: return 0;
    default: return -2;
  }
}

int32_t SendAll(TcpConnection& c, const uint8_t* data, int32_t length, int32_t* sentOut) {
  const auto deadline = Deadline();
  int32_t& sent = *sentOut;
  sent = 0;
  while (sent < length) {
    short waitFor = 0;
    const ssize_t n = Transfer(c, true, const_cast<uint8_t*>(data + sent), size_t(length - sent), &waitFor);
    if (n > 0) {
      sent += int32_t(n);
      continue;
    }
    if (n == -1) {
      if (!WaitForSocket(c.fd, waitFor, deadline)) return kConnectionBusy;
      continue;
    }
    return kConnectionFailed;
  }
  return 0;
}

// Through the connection's outbox: the bytes queued for its thread, while the program's thread
// goes on to serve the other clients. A send that leaves much queued waits, as a send to a slow
// peer on the socket would, until the thread has sent most of it; a peer that takes nothing for
// the time-out fails the connection. A lone client's answer is sent by the program's thread
// itself, which has nothing better to do: the client does not wait for a sending thread to wake.
int32_t SendQueued(TcpConnection& c, const uint8_t* data, int32_t length, int32_t* sentOut) {
  if (State().outboxes == 1 && TcpOutboxIdle(*c.outbox)) return SendAll(c, data, length, sentOut);
  *sentOut = 0;
  std::shared_ptr<TcpOutbox> outbox = c.outbox;
  size_t queued = 0;
  // Inside a process the scheduler's next pass wakes the threads for all of this pass's answers;
  // outside one, or when the passes do not call TcpIdle, no wake may come soon.
  const bool wakeLater = State().idlePasses && InsideProcess();
  if (!TcpQueueSend(outbox, data, size_t(length), &queued, wakeLater)) return kConnectionFailed;
  State().lastAnswer = Clock::now();
  *sentOut = length;
  if (queued <= kTcpOutboxMostBytes) return 0;
  TcpWakeSenders();
  const auto deadline = Deadline();
  outbox->waited = true;
  int32_t result = 0;
  for (;;) {
    queued = TcpQueuedBytes(*outbox);
    if (outbox->failed.load()) {
      result = kConnectionFailed;
      break;
    }
    if (queued < kTcpOutboxWakeBytes) break;
    const int progress = TcpSendProgressDescriptor();
    if (Clock::now() >= deadline) {
      result = kConnectionBusy;
      break;
    }
    if (InsideProcess() && ProgramIsServer()) {
      if (AskedToEnd()) {
        result = kConnectionBusy;
        break;
      }
      SleepOnSocket(progress, POLLIN, deadline);
    } else {
      pollfd p{progress, POLLIN, 0};
      poll(&p, 1, 10);
    }
    // The word is one for every process waiting on a queue: whoever takes it wakes the others to
    // look at their own queues again, else a wake meant for one of them would be lost until its
    // deadline. The word only wakes: what was sent is asked again.
    uint64_t count = 0;
    if (read(progress, &count, sizeof count) == ssize_t(sizeof count)) WakeOnReady(progress, POLLIN, nullptr);
  }
  outbox->waited = false;
  return result;
}

// One read from the socket into the connection's buffer (empty when called), as Transfer answers.
ssize_t ReadAhead(TcpConnection& c, short* waitFor) {
  if (c.received.empty()) c.received.resize(kReceiveBufferBytes);
  const ssize_t n = Transfer(c, false, c.received.data(), c.received.size(), waitFor);
  if (n > 0) {
    c.at = 0;
    c.end = size_t(n);
  }
  return n;
}

// Exactly `length` bytes, or up to -length of those already there (kNetNoDataYet when none is).
// What is left to read goes straight to the caller when it would fill the buffer anyway.
int32_t Receive(TcpConnection& c, uint8_t* data, int32_t length, int32_t* received, Clock::time_point deadline) {
  *received = 0;
  short waitFor = 0;
  if (length < 0) {
    if (c.Buffered() == 0) {
      const ssize_t n = ReadAhead(c, &waitFor);
      if (n <= 0) return n == -1 ? kNetNoDataYet : kConnectionFailed;
    }
    *received = int32_t(c.Take(data, size_t(-length)));
    return 0;
  }
  *received = int32_t(c.Take(data, size_t(length)));
  while (*received < length) {
    const size_t left = size_t(length - *received);
    const bool direct = left >= kReceiveBufferBytes;
    const ssize_t n = direct ? Transfer(c, false, data + *received, left, &waitFor) : ReadAhead(c, &waitFor);
    if (n > 0) {
      *received += direct ? int32_t(n) : int32_t(c.Take(data + *received, left));
      continue;
    }
    if (n == -1) {
      if (!WaitForSocket(c.fd, waitFor, deadline)) return kConnectionBusy;
      continue;
    }
    return kConnectionFailed;
  }
  return 0;
}

void EndWatch(size_t i) {
  TcpState& s = State();
  const int fd = s.watches[i].fd;
  const bool inSet = s.watches[i].inReadySet;
  if (s.watches[i].readyWord) *s.watches[i].readyWord = 0;
  if (s.watches[i].flagWord) *s.watches[i].flagWord = 0;
  s.watches.erase(s.watches.begin() + long(i));
  if (inSet) return;  // the sleep watches the set, not the socket
  // The descriptor stays watched while another wait on it remains.
  for (const TcpWatch& w : s.watches)
    if (w.fd == fd && !w.inReadySet) return;
  HostUnwatchDescriptor(fd);
}

// The readiness set: each connection waiting for data is armed in it for one wake-up, and the
// program's sleep and each pass of the scheduler look at the set alone. A child forked with a copy
// of the state would share the parent's set: it makes its own.
void ReadySetReady(int, short, void*);

void LeaveForkedReadySet() {
  TcpState& s = State();
  if (s.readySet < 0) return;
  HostUnwatchDescriptor(s.readySet);
  close(s.readySet);
  s.readySet = -1;
  for (TcpConnection& c : s.connections) c.inReadySet = false;
}

int ReadySet() {
  TcpState& s = State();
  if (s.readySet < 0) {
    static const bool kForkHandled = pthread_atfork(nullptr, nullptr, LeaveForkedReadySet) == 0;
    (void)kForkHandled;
    s.readySet = epoll_create1(EPOLL_CLOEXEC);
  }
  // Every time: the host's watches may have been reset without the network's state.
  if (s.readySet >= 0) HostWatchDescriptor(s.readySet, POLLIN, ReadySetReady, nullptr);
  return s.readySet;
}

// Armed for one wake-up when data comes (or the peer goes); false when the set cannot take it.
bool ArmInReadySet(TcpConnection& c) {
  const int set = ReadySet();
  if (set < 0) return false;
  epoll_event e{};
  e.events = EPOLLIN | EPOLLONESHOT;
  e.data.fd = c.fd;
  if (c.inReadySet && epoll_ctl(set, EPOLL_CTL_MOD, c.fd, &e) == 0) return true;
  if (epoll_ctl(set, EPOLL_CTL_ADD, c.fd, &e) != 0 && (errno != EEXIST || epoll_ctl(set, EPOLL_CTL_MOD, c.fd, &e) != 0))
    return false;
  c.inReadySet = true;
  return true;
}

// The socket leaves the set before it is closed or handed over: a descriptor closed by a sending
// thread, or one kept open by it, must not stay in the set.
void LeaveReadySet(TcpConnection& c) {
  if (!c.inReadySet) return;
  c.inReadySet = false;
  if (State().readySet >= 0) epoll_ctl(State().readySet, EPOLL_CTL_DEL, c.fd, nullptr);
}

// The waits on sockets the set found ready are ended; a socket no wait holds any more stays
// disarmed until it is armed again.
void TakeReadySet() {
  TcpState& s = State();
  if (s.readySet < 0) return;
  epoll_event ready[64];
  for (;;) {
    const int n = epoll_wait(s.readySet, ready, 64, 0);
    for (int k = 0; k < n; ++k)
      for (size_t i = s.watches.size(); i-- > 0;)
        if (i < s.watches.size() && s.watches[i].inReadySet && s.watches[i].fd == ready[k].data.fd) EndWatch(i);
    if (n < 64) return;
  }
}

void ReadySetReady(int, short, void*) { TakeReadySet(); }

void ForgetWatches(int32_t connection) {
  TcpState& s = State();
  for (size_t i = s.watches.size(); i-- > 0;)
    if (s.watches[i].connection == connection) EndWatch(i);
}

// The program's sleep ends when a watched socket is ready: every wait on it is woken.
void WakeOnReady(int fd, short, void*) {
  TcpState& s = State();
  for (size_t i = s.watches.size(); i-- > 0;)
    if (i < s.watches.size() && s.watches[i].fd == fd) EndWatch(i);
}

void CloseConnection(TcpConnection& c, int32_t n) {
  ForgetWatches(n);
  LeaveReadySet(c);
  if (c.tls) {
    HeldPipeSignal held;
    SSL_shutdown(c.tls);
    FreeSecureSession(c.tls);
    c.tls = nullptr;
  }
  // Bytes still queued leave before the close, which their thread then makes.
  if (c.outbox) {
    TcpCloseOutbox(c.outbox);
    --State().outboxes;
  } else {
    close(c.fd);
  }
  c.outbox.reset();
  c.fd = -1;
  c.hostName.clear();
  std::vector<uint8_t>().swap(c.received);
  c.at = c.end = 0;
}

// The secure layer started on a connection. The accepting side first waits a little for the
// client's opening handshake bytes: a client without the secure layer sends nothing first, or
// something else, and is answered that the server takes only secure connections.
int32_t StartSecureLayer(TcpConnection& c, bool accepting) {
  if (c.tls) return 0;
  // The secure layer writes to the socket itself: what was queued must be out first, and the
  // connection sends on this thread from then on.
  if (c.outbox) {
    if (!TcpOutboxIdle(*c.outbox)) return kSecureLayerFailed;
    c.outbox.reset();
    --State().outboxes;
  }
  if (!accepting) TheNetworkState().secureFault.clear();
  // Bytes already read in the clear would be the secure layer's first records, out of its reach.
  if (c.Buffered() > 0) return accepting ? kEncryptionRequired : kSecureLayerFailed;
  if (accepting) {
    const auto until = Clock::now() + kSecureStartWait;
    uint8_t first = 0;
    ssize_t n = 0;
    while ((n = recv(c.fd, &first, 1, MSG_PEEK)) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
      if (!WaitForSocket(c.fd, POLLIN, until)) return kEncryptionRequired;
    if (n != 1 || first != kSecureHandshakeRecord) return kEncryptionRequired;
  }
  c.tls = NewSecureSession(c.fd, accepting, c.peer, accepting ? std::string() : c.hostName);
  if (!c.tls) {
    if (!accepting) TheNetworkState().secureFault = "the secure layer cannot be set up";
    return kSecureLayerFailed;
  }
  const auto deadline = Deadline();
  for (;;) {
    int r = 0;
    {
      HeldPipeSignal held;
      r = SSL_do_handshake(c.tls);
    }
    if (r == 1) return 0;
    const int fault = SSL_get_error(c.tls, r);
    const short events = fault == SSL_ERROR_WANT_READ ? POLLIN : fault == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
    if (events == 0 || !WaitForSocket(c.fd, events, deadline)) {
      if (!accepting) TheNetworkState().secureFault = SecureSessionFault(c.tls);
      FreeSecureSession(c.tls);
      c.tls = nullptr;
      // Left in the thread's queue, the handshake's errors would be read as those of the next session.
      ERR_clear_error();
      return kSecureLayerFailed;
    }
  }
}

// The listening socket is watched by the program's sleep so that a connection wakes it at once. The
// watch ends when it fires and is set again only once an accept finds nothing waiting: connections
// that nobody takes for a while (the listener kept off the processor) must not keep the sleep from
// sleeping.
void ListenerReady(int fd, short, void*) {
  HostUnwatchDescriptor(fd);
  State().listenerWatched = false;
}

void WatchListener() {
  TcpState& s = State();
  if (s.listener < 0 || s.listenerWatched) return;
  s.listenerWatched = HostWatchDescriptor(s.listener, POLLIN, ListenerReady, nullptr);
}

// "host,port" or "host:port" (the port may be left out).
int32_t Resolve(const char* text, NetAddress* out) {
  if (!text || !out || !*text) return kAddressNotResolved;
  std::string host(text), port;
  const size_t cut = host.find_last_of(",:");
  if (cut != std::string::npos) {
    port = host.substr(cut + 1);
    host.resize(cut);
  }
  while (!host.empty() && host.back() == ' ') host.pop_back();
  while (!host.empty() && host.front() == ' ') host.erase(0, 1);
  if (host.empty()) return kAddressNotResolved;
  long portNumber = kDefaultServerPort;
  if (!port.empty()) {
    char* end = nullptr;
    portNumber = std::strtol(port.c_str(), &end, 10);
    if (*end != '\0' || portNumber <= 0 || portNumber > 65535) return kAddressNotResolved;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return kAddressNotResolved;
  out->host = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  out->port = uint16_t(portNumber);
  freeaddrinfo(found);
  return 0;
}

int32_t Open(const NetAddress* address, const char* hostName) {
  if (!address) return kAddressNotResolved;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return kConnectionFailed;
  MakeNonBlocking(fd);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(address->port);
  to.sin_addr.s_addr = htonl(address->host);
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (errno != EINPROGRESS || !WaitForSocket(fd, POLLOUT, Deadline())) {
      close(fd);
      return errno == EINPROGRESS ? kConnectionBusy : kConnectionFailed;
    }
    int fault = 0;
    socklen_t size = sizeof fault;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &fault, &size);
    if (fault != 0) {
      close(fd);
      return kConnectionFailed;
    }
  }
  return AddConnection(fd, address->host, hostName);
}

// The listening socket on the port; the system's error number in *reason when it cannot be made.
int32_t Publish(int32_t* reason) {
  TcpState& s = State();
  *reason = 0;
  if (s.listener >= 0) return 0;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *reason = errno;
    return kConnectionFailed;
  }
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(s.port);
  at.sin_addr.s_addr = htonl(s.listenAddress);
  // The longest queue the system allows: a burst of clients waits there to be accepted, where a short
  // one would drop their openings and have them try again a second later.
  if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(fd, SOMAXCONN) != 0) {
    *reason = errno;
    close(fd);
    return kConnectionFailed;
  }
  MakeNonBlocking(fd);
  s.listener = fd;
  s.accepting = true;
  WatchListener();
  return 0;
}

void Withdraw() {
  TcpState& s = State();
  if (s.listener >= 0) {
    HostUnwatchDescriptor(s.listener);
    close(s.listener);
  }
  s.listener = -1;
  s.listenerWatched = false;
}

int32_t SetOption(const NetParamBlock& b) {
  TcpState& s = State();
  switch (b.optionKey) {
    case kNetOptionPort:
      if (b.optionValue <= 0 || b.optionValue > 65535) return -50;
      s.port = uint16_t(b.optionValue);
      return 0;
    case kNetOptionTimeOut:
      s.timeOutSeconds = b.optionValue > 0 ? b.optionValue : kDefaultTimeOutSeconds;
      return 0;
    case kNetOptionNoDelay:
      if (b.connection) {
        TcpConnection* c = ConnectionOf(b.connection);
        if (!c) return kConnectionFailed;
        SetNoDelay(c->fd, b.optionValue != 0);
      } else {
        s.noDelay = b.optionValue != 0;
      }
      return 0;
    case kNetOptionListenAddress:
      s.listenAddress = uint32_t(b.optionValue);
      return 0;
    case kNetOptionEncryption:
      SetClientServerEncryption(b.optionValue != 0);
      return 0;
    case kNetOptionKeepAlive:
    case kNetOptionReconnect:
    case kNetOptionFinish:
    case kNetOptionSelect:
    case kNetOptionPublicationName:
    case kNetOptionBroadcast:
    case kNetOptionAllowedAddresses:
    case kNetOptionHttpPort:
    case kNetOptionSecurePort:
      return 0;  // kept by the shell's network options; nothing for the sockets to do
    default:
      return kUnknownOption;
  }
}

int32_t LocalAddresses(uint32_t* out, int32_t capacity) {
  if (!out || capacity <= 0) return 0;
  out[0] = INADDR_LOOPBACK;
  return 1;
}

}  // namespace

void CloseTcpConnections() {
  constexpr uint32_t kLastSendsMs = 2000;
  TcpState& s = State();
  for (size_t i = 0; i < s.connections.size(); ++i)
    if (s.connections[i].fd >= 0) CloseConnection(s.connections[i], int32_t(i + 1));
  Withdraw();
  if (s.readySet >= 0) {
    HostUnwatchDescriptor(s.readySet);
    close(s.readySet);
    s.readySet = -1;
  }
  TcpFinishSends(kLastSendsMs);
}

int32_t TcpComponentOperation(NetParamBlock& b) {
  switch (b.operation) {
    case kNetCloseComponent:
      CloseTcpConnections();
      return 0;
    case kNetResolveAddress:
      if (b.optionKey == kNetOptionRelease) return 0;
      if (b.optionKey != 0) return kUnknownOption;
      return Resolve(static_cast<const char*>(b.data), static_cast<NetAddress*>(b.data2));
    case kNetSetOption:
      return SetOption(b);
    case kNetCloseConnection: {
      TcpConnection* c = ConnectionOf(b.connection);
      if (!c) return kConnectionFailed;
      CloseConnection(*c, b.connection);
      return 0;
    }
    case kNetReceive: {
      TcpConnection* c = ConnectionOf(b.connection);
      if (!c || !b.data || b.length == 0 || SendsFailed(*c)) return kConnectionFailed;
      int32_t received = 0;
      const int32_t r = Receive(*c, static_cast<uint8_t*>(b.data), b.length, &received, Deadline());
      b.length = received;
      return r;
    }
    case kNetSend: {
      TcpConnection* c = ConnectionOf(b.connection);
      if (!c || (b.length > 0 && !b.data) || b.length < 0) return kConnectionFailed;
      int32_t sent = 0;
      const uint8_t* data = static_cast<const uint8_t*>(b.data);
      const int32_t r = c->outbox ? SendQueued(*c, data, b.length, &sent) : SendAll(*c, data, b.length, &sent);
      b.length = sent;
      return r;
    }
    case kNetPublish:
      return Publish(&b.optionValue);
    case kNetWithdraw:
      Withdraw();
      return 0;
    case kNetLocalAddresses:
      return LocalAddresses(static_cast<uint32_t*>(b.data), b.length);
    case kNetStopAccepting:
      State().accepting = b.optionValue == 0;
      return 0;
    case kNetOpenConnection: {
      const int32_t n = Open(static_cast<const NetAddress*>(b.data), static_cast<const char*>(b.data2));
      if (n <= 0) return n;
      if (b.optionValue != 0) {
        if (const int32_t r = StartSecureLayer(*ConnectionOf(n), false); r != 0) {
          CloseConnection(*ConnectionOf(n), n);
          return r;
        }
      }
      b.connection = n;
      return 0;
    }
    case kNetStartSecureLayer: {
      TcpConnection* c = ConnectionOf(b.connection);
      return c ? StartSecureLayer(*c, b.optionValue != 0) : kConnectionFailed;
    }
    case kNetIsSecure: {
      if (b.connection == 0) {
        b.optionValue = ClientServerEncryption() ? 1 : 0;
        return 0;
      }
      TcpConnection* c = ConnectionOf(b.connection);
      if (!c) return kConnectionFailed;
      b.optionValue = c->tls ? 1 : 0;
      return 0;
    }
    default:
      return -1;
  }
}

namespace {

// One part of an address pattern: a number, or "*" for any part from there on.
bool PatternAdmits(const std::string& pattern, uint32_t address) {
  if (pattern == "*") return true;
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    const size_t dot = pattern.find('.', at);
    const std::string piece = pattern.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    if (piece == "*") return true;
    if (piece.empty() || piece.size() > 3 || piece.find_first_not_of("0123456789") != std::string::npos) return false;
    if (std::stoul(piece) != ((address >> (24 - 8 * part)) & 0xFF)) return false;
    if (part == 3) return dot == std::string::npos;
    if (dot == std::string::npos) return false;
    at = dot + 1;
  }
  return false;
}

// The allow/deny list of the database ('IPTa': 34-byte entries, a marker '+' or '-', a zero byte
// and a length-prefixed pattern in 32 bytes): the first entry whose pattern matches decides, and an
// address none matches is refused. No list (or one of another size) lets every address in.
bool AddressAllowed(uint32_t address) {
  constexpr size_t kEntryBytes = 34;
  constexpr size_t kPatternAt = 2;
  constexpr size_t kMostPatternBytes = 31;
  const std::string list = GetNetworkBlockOption(kNetOptionAllowedAddresses);
  if (list.empty() || list.size() % kEntryBytes != 0) return true;
  for (size_t at = 0; at < list.size(); at += kEntryBytes) {
    const size_t length = std::min<size_t>(uint8_t(list[at + kPatternAt]), kMostPatternBytes);
    if (PatternAdmits(list.substr(at + kPatternAt + 1, length), address)) return list[at] == '+';
  }
  return false;
}

}  // namespace

// A peer turned away does not hide the ones queued behind it; a run of them is bounded, so that a
// stream of refused peers cannot hold the caller.
int16_t TcpAcceptConnection(int32_t words[2]) {
  constexpr int kMostRefusedInARow = 64;
  TcpState& s = State();
  if (s.listener < 0) return -1;
  // The scheduler asks at every pass, and an accept that finds nobody costs the kernel a socket made
  // and dropped: a look at the socket first costs far less.
  if (pollfd waiting{s.listener, POLLIN, 0}; poll(&waiting, 1, 0) != 1) {
    WatchListener();
    return -1;
  }
  for (int refused = 0; refused < kMostRefusedInARow; ++refused) {
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const int fd = accept4(s.listener, reinterpret_cast<sockaddr*>(&from), &size, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) WatchListener();
      return -1;
    }
    if (!s.accepting || !AddressAllowed(ntohl(from.sin_addr.s_addr))) {
      close(fd);
      continue;
    }
    words[0] = AddConnection(fd, ntohl(from.sin_addr.s_addr));
    // The server's answers leave from the threads that send.
    if (ProgramIsServer()) {
      ConnectionOf(words[0])->outbox = NewTcpOutbox(fd, std::chrono::seconds(s.timeOutSeconds));
      ++s.outboxes;
    }
    words[1] = 0;
    return 0;
  }
  return -1;
}

int32_t TcpWatchConnection(int32_t connection, int32_t* readyWord) {
  TcpConnection* c = ConnectionOf(connection);
  if (!c || !readyWord) return kConnectionFailed;
  ForgetWatches(connection);
  // Bytes read ahead or held by the secure layer are there without the socket showing them.
  if (c->Buffered() > 0 || (c->tls && SSL_pending(c->tls) > 0)) {
    *readyWord = 0;
    return 0;
  }
  *readyWord = 1;
  const bool inSet = ArmInReadySet(*c);
  State().watches.push_back({connection, c->fd, readyWord, nullptr, POLLIN, inSet});
  if (!inSet) HostWatchDescriptor(c->fd, POLLIN, WakeOnReady, nullptr);
  return 0;
}

void TcpIdle(int32_t) {
  TcpState& s = State();
  s.idlePasses = true;
  TcpWakeSenders();  // the answers of the scheduler's last pass
  if (s.watches.empty()) return;
  TakeReadySet();
  std::vector<pollfd> look;
  std::vector<size_t> at;
  for (size_t i = 0; i < s.watches.size(); ++i)
    if (!s.watches[i].inReadySet) {
      look.push_back({s.watches[i].fd, s.watches[i].events, 0});
      at.push_back(i);
    }
  if (look.empty() || poll(look.data(), nfds_t(look.size()), 0) <= 0) return;
  // Ended from the last: the places of those before stay where they were.
  for (size_t k = look.size(); k-- > 0;)
    if (look[k].revents && at[k] < s.watches.size()) EndWatch(at[k]);
}

// Long enough for a client on the loopback to read an answer and send its next request, short
// enough that a server left alone goes to sleep at once.
bool TcpKeepsAwake() {
  constexpr auto kAwakeAfterAnswer = std::chrono::microseconds(200);
  const TcpState& s = State();
  return s.outboxes > 0 && Clock::now() - s.lastAnswer < kAwakeAfterAnswer;
}

uint32_t TcpConnectionPeer(int32_t connection) {
  TcpConnection* c = ConnectionOf(connection);
  return c ? c->peer : 0;
}

int32_t TcpReceiveWithin(int32_t connection, void* data, int32_t length, uint32_t milliseconds) {
  TcpConnection* c = ConnectionOf(connection);
  if (!c || !data || length <= 0 || SendsFailed(*c)) return kConnectionFailed;
  int32_t received = 0;
  return Receive(*c, static_cast<uint8_t*>(data), length, &received,
                 Clock::now() + std::chrono::milliseconds(milliseconds));
}

// Every number below the connection's descriptor is in use, and so is each other connection's and
// the listener's: the more of the two counts is the least the program holds open.
int32_t TcpDescriptorsLeft(int32_t connection) {
  const TcpConnection* c = ConnectionOf(connection);
  rlimit limit{};
  if (!c || getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > rlim_t(INT32_MAX)) return INT32_MAX;
  int64_t open = State().listener >= 0 ? 1 : 0;
  for (const TcpConnection& other : State().connections) open += other.fd >= 0 ? 1 : 0;
  // And the component's own: the readiness set and the sending threads' descriptors.
  open += (State().readySet >= 0 ? 1 : 0) + TcpSendDescriptorCount();
  const int64_t left = int64_t(limit.rlim_cur) - std::max<int64_t>(c->fd + 1, open);
  return int32_t(left < 0 ? 0 : left);
}

int64_t RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur != limit.rlim_max) {
    rlimit raised{limit.rlim_max, limit.rlim_max};
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur == RLIM_INFINITY ? INT64_MAX : int64_t(limit.rlim_cur);
}
