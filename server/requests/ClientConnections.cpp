#include "server/requests/ClientConnections.h"
#include "server/requests/ServerRequestsState.h"

#include <sys/random.h>

#include <map>

#include "server/requests/ClientAdmission.h"
#include "toolbox/system/ASemaphore.h"
#include "app/network/ClientServerProtocol.h"
#include "app/network/NetComponentCall.h"
#include "app/network/WireOrder.h"
#include "server/engine/EngineProcess.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "server/requests/ServerClientLoop.h"
#include "server/requests/ServerMain.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerSessionServices.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ServerListenerState.h"
#include "platform/porting/TbTime.h"

namespace {

constexpr int16_t kComponent = 1;
constexpr uint32_t kClientSlice = 4;
constexpr uint32_t kClientStack = 0x80000;

// Connections handed to processes that have not started yet, by process number.
std::map<int16_t, int32_t>& WaitingConnections() { return TheServerRequestsState().waitingConnections; }

void SendGreeting(int32_t connection, int16_t status) { NetSendBytes(kComponent, connection, &status, 2); }

uint32_t NewSessionKey() {
  uint32_t key = 0;
  while (key == 0)
    if (getrandom(&key, sizeof key, 0) != sizeof key) key = 0x5A17C3E9u;
  return key;
}

// The client's stamp in its order and its flags; ours in our order and the session key.
bool AgreeOnOrder(ServerProcessRecord& p) {
  uint8_t opening[kOpeningBytes];
  if (NetReceiveBytesWithin(p.component, p.connection, opening, kOpeningBytes, LoginIdleMilliseconds()) != 0)
    return false;
  const uint32_t stamp = ReadWire<uint32_t>(opening, false);
  const uint32_t reversed = ReverseBytes(stamp);
  auto accepted = [](uint32_t s) { return s >= kOldestAcceptedStamp && s <= kNewestAcceptedStamp; };
  if (accepted(stamp)) p.reversed = false;
  else if (accepted(reversed)) p.reversed = true;
  else return false;
  const uint32_t flags = ReadWire<uint32_t>(opening + 4, p.reversed);
  p.sessionKey = (flags & kOpeningWantsEncryption) ? NewSessionKey() : 0;
  uint8_t answer[kOpeningBytes];
  WriteWire<uint32_t>(answer, kConnectionStamp, false);
  WriteWire<uint32_t>(answer + 4, p.sessionKey, false);
  return NetSendBytes(p.component, p.connection, answer, kOpeningBytes) == 0;
}

// With encrypted client/server connections a client speaks through the secure layer from its first
// byte; false when it does not (or the handshake fails).
bool StartSecureLayerIfRequired(int32_t connection) {
  NetParamBlock ask;
  ask.operation = kNetIsSecure;
  if (NetComponentCall(&ask, kComponent) != 0 || ask.optionValue == 0) return true;
  NetParamBlock start;
  start.operation = kNetStartSecureLayer;
  start.connection = connection;
  start.optionValue = 1;
  return NetComponentCall(&start, kComponent) == 0;
}

void ClientProcessMain() {
  const int16_t self = CurrentProcessNumber();
  auto& waiting = WaitingConnections();
  while (waiting.find(self) == waiting.end()) YieldToScheduler();
  const int32_t connection = waiting[self];
  waiting.erase(self);
  ServerProcessRecord& p = NewServerProcessRecord(self);
  p.component = kComponent;
  p.connection = connection;
  p.peer = NetConnectionPeer(connection);
  const ServerSessionServices& session = Installed<ServerSessionServices>();
  if (!StartSecureLayerIfRequired(connection)) {
    SendGreeting(connection, kGreetingEncryptionRequired);
  } else if (session.connectionOpened(p.user, connection, self) != 0) {
    SendGreeting(connection, kGreetingRefusedByMethod);
  } else {
    SendGreeting(connection, kGreetingAccepted);
    if (AgreeOnOrder(p)) ServerClientLoop();
    session.connectionClosed(p.user, connection, self);
  }
  // The semaphores the client's processes took through this one are given back with the connection.
  ReleaseCurrentProcessSemaphores();
  ReleasePseudoResEditLocks(self);
  ReleaseEngineProcess(self);
  NetCloseConnection(kComponent, connection);
  ForgetServerProcessRecord(self);
}

// False when the accept run is to stop: the descriptors kept for the database's files are not for
// connections, whose run goes on once those asked to make room have left.
bool StartClientProcess(int32_t connection) {
  static const unsigned char kName[] = "\x06" "Client";
  if (!AdmitClientConnection(connection)) {
    SendGreeting(connection, kGreetingNoProcess);
    NetCloseConnection(kComponent, connection);
    return false;
  }
  const bool roomLeft = NetDescriptorsLeft(connection) >= kReservedDescriptors;
  const int16_t n = NewLanguageProcess(ClientProcessMain, kClientSlice, kClientStack, kName);
  if (n <= 0) {
    SendGreeting(connection, kGreetingNoProcess);
    NetCloseConnection(kComponent, connection);
    return false;
  }
  WaitingConnections()[n] = connection;
  return roomLeft;
}

}  // namespace

int16_t PublishServerConnections(uint16_t port, int32_t* reason) {
  if (reason) *reason = 0;
  RaiseDescriptorLimit();
  NetParamBlock option;
  option.operation = kNetSetOption;
  option.optionKey = kNetOptionPort;
  option.optionValue = port;
  if (int32_t r = NetComponentCall(&option, kComponent); r != 0) return int16_t(r);
  NetParamBlock publish;
  publish.operation = kNetPublish;
  const int32_t r = NetComponentCall(&publish, kComponent);
  if (r != 0 && reason) *reason = publish.optionValue;
  return int16_t(r);
}

void WithdrawServerConnections() {
  NetParamBlock b;
  b.operation = kNetWithdraw;
  NetComponentCall(&b, kComponent);
  if (gServerListener.process == CurrentProcessNumber()) gServerListener.poll = nullptr;
}

void BecomeClientListener() {
  SetProgramIsServer(true);
  gServerListener.process = CurrentProcessNumber();
  gServerListener.poll = PollServerConnection;
}

// With the connection handed over, the others already waiting are taken in the same run: a burst of
// clients is greeted in one pass rather than one a tick. The run is bounded so that the other
// processes get the processor between runs, and it ends where the reserved descriptors begin (a
// server without a descriptor cannot open its files); the rest are handed over at the next pass.
bool AcceptHandedConnection() {
  constexpr int kMostAcceptedInARun = 256;
  if (!gServerListener.handedOver) return false;
  gServerListener.handedOver = 0;
  gServerListener.busy = 1;
  bool more = StartClientProcess(gServerListener.handedWords[0]);
  int32_t words[2] = {0, 0};
  for (int n = 1; more && n < kMostAcceptedInARun && gServerListener.poll && gServerListener.poll(words) == 0; ++n)
    more = StartClientProcess(words[0]);
  gServerListener.busy = 0;
  return true;
}

void ServeClientConnections(const volatile uint8_t* stop) {
  BecomeClientListener();
  while (!*stop) {
    AcceptHandedConnection();
    YieldToScheduler();
  }
  WithdrawServerConnections();
}

namespace {

void ListenerProcessMain() {
  const ServerRequestsState& s = TheServerRequestsState();
  const bool published = PublishServerConnections(s.servedPort) == 0;
  if (s.published) s.published(published);
  if (published) ServeClientConnections(s.serveStop);
}

}  // namespace

bool ServeDatabaseOnPort(uint16_t port, const volatile uint8_t* stop, void (*published)(bool)) {
  constexpr uint32_t kGraceTicks = 600;
  static const unsigned char kName[] = "\x08" "Listener";
  ServerRequestsState& s = TheServerRequestsState();
  s.servedPort = port;
  s.serveStop = stop;
  s.published = published;
  InitSchedulerSettings();
  if (NewLanguageProcess(ListenerProcessMain, kClientSlice, kClientStack, kName) <= 0) {
    if (published) published(false);
    return false;
  }
  while (!*stop) RunSchedulerPass(true);
  for (int16_t n : ServerClientProcesses()) AskProcessToEnd(n);
  const bool ended = RunSchedulerUntil([] { return ConnectedClientCount() == 0; }, kGraceTicks);
  for (int16_t n : ServerClientProcesses()) ForceEndClientProcess(n);
  // The last answers and notices leave before the program goes on to close (or end).
  constexpr uint32_t kLastSendsMs = 2000;
  NetFinishSends(kLastSendsMs);
  return ended;
}

void ForceEndClientProcess(int16_t process) {
  if (ServerProcessRecord* p = ServerProcessOf(process)) NetCloseConnection(p->component, p->connection);
  // Killing ends the process's language state; what it held of the engine and the structure's
  // edits is given back after it, as its own end would have.
  KillProcess(process);
  ReleasePseudoResEditLocks(process);
  ReleaseEngineProcess(process);
  ForgetServerProcessRecord(process);
}

int16_t ConnectedClientCount() { return int16_t(ServerClientProcesses().size()); }
