/*
 * Steers the engine's progress calls to the gauge of the running client process, which turns them
 * into an exchange with that client. The constructor enters the gauge in a map by process number,
 * the installed hooks look it up there, and Close takes it out, after which they fall back to the
 * display saved at installation. Updates alternate one message with one answer, and each update of
 * an open gauge ends by considering whether to yield.
 */
#include "server/requests/ServerReplyProgress.h"

#include "server/requests/ServerRequestsState.h"

#include <cstring>
#include <map>

#include "app/network/NetComponentCall.h"
#include "platform/porting/TbTime.h"
#include "server/engine/EngineMessageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint32_t kYieldAfterTicks = 61;
constexpr uint32_t kRecentRequestTicks = 5;
constexpr uint32_t kGiveWayTicks = 120;

std::map<int16_t, ACadran_Reseau*>& Gauges() { return TheServerRequestsState().gauges; }

// Another client's request came in a moment ago.
bool AnotherClientJustAsked(int16_t self, uint32_t now) {
  for (int16_t n : ServerClientProcesses()) {
    const ServerProcessRecord* p = ServerProcessOf(n);
    // A request 4 ticks old counts as recent, one 5 ticks old does not.
    if (n != self && p && TbTickDistance(now, p->lastRequestTick) < kRecentRequestTicks) return true;
  }
  return false;
}

void GaugeOpen(int16_t titleKind) {
  if (!CurrentNetworkGauge()) TheServerRequestsState().ownDisplay.progressOpen(titleKind);
}

void GaugeSet(int32_t done, int32_t total) {
  if (ACadran_Reseau* g = CurrentNetworkGauge()) return g->Progress(done, total);
  TheServerRequestsState().ownDisplay.progressSet(done, total);
}

void GaugeClose() {
  if (!CurrentNetworkGauge()) TheServerRequestsState().ownDisplay.progressClose();
}

}  // namespace

ACadran_Reseau::ACadran_Reseau() : fProcess(CurrentProcessNumber()) {
  interval = TheServerRequestsState().gaugeUpdateTicks;
  lastTick = TbTickCount();
  yields = false;  // its fairness step gives way
  fLastYield = lastTick;
  Gauges()[fProcess] = this;
  ChangeProcessHoldCount(fProcess, false);
}

ACadran_Reseau::~ACadran_Reseau() {
  // The client still needs an ending when the handler left early, for example on an error path.
  if (!fClosed) Close(kBadRequestData);
  ChangeProcessHoldCount(fProcess, true);
  SetProcessYieldFlag(fProcess, 0);
}

void ACadran_Reseau::Update(bool) {
  if (fClosed) return;
  if (!fStarted) {
    // The opening goes out as a framed reply, so waiting notices precede it and the reply owed is
    // cleared; the later messages bypass the framing.
    ServerReplyLong(total);
    fStarted = true;
  } else {
    Exchange(current);
  }
  GiveWay();
}

// The answer to the last message, when it is there: false while it is still on its way.
bool ACadran_Reseau::TakeAnswer() {
  ServerProcessRecord* p = CurrentServerProcess();
  if (!p || p->broken) {
    fStopped = true;
    return false;
  }
  NetParamBlock b;
  b.operation = kNetReceive;
  b.connection = p->connection;
  b.data = fAnswer + fAnswerBytes;
  // The length is what is still missing, given as a negative number: with one byte of two already
  // in, it is -1 and the data go to fAnswer + 1.
  b.length = -(kProgressAnswerBytes - fAnswerBytes);
  const int32_t r = NetComponentCall(&b, p->component);
  // No data yet is not a failure: the state stays kAwaitingAnswer and the next update tries again.
  if (r == kNetNoDataYet) return false;
  if (r != 0) {
    p->broken = true;
    fStopped = true;
    return false;
  }
  fAnswerBytes += b.length;
  // Part of an answer is kept in fAnswer across calls until the rest arrives.
  if (fAnswerBytes < kProgressAnswerBytes) return false;
  int16_t answer = 0;
  std::memcpy(&answer, fAnswer, 2);
  if (answer == kProgressStop) fStopped = true;
  fState = State::kIdle;
  return true;
}

// The next message goes out once the last one is answered; the client's stop, or a broken
// connection, stops the engine's work.
void ACadran_Reseau::Exchange(int32_t position) {
  // Positions reached while an answer is outstanding are skipped, not queued: if 10 is unanswered
  // at 20 and 30 and answered by 40, the client sees 10 and then 40.
  if (fState == State::kIdle || TakeAnswer()) {
    uint8_t message[kProgressMessageBytes];
    const int16_t head = 0;
    std::memcpy(message, &head, 2);
    std::memcpy(message + 2, &position, 4);
    if (ServerWriteRaw(message, kProgressMessageBytes) != 0) {
      fStopped = true;
    } else {
      fState = State::kAwaitingAnswer;
      fAnswerBytes = 0;
      // An answer that is already there is taken at once, which leaves the next update free to
      // send.
      TakeAnswer();
    }
  }
  // fStopped is not reset, so each later exchange raises the interruption again.
  if (fStopped) CurrentEngineProcess().interrupted = true;
}

// Long work hands the processor over now and then, and steps aside for a while when other clients
// are sending requests.
void ACadran_Reseau::GiveWay() {
  const uint32_t now = TbTickCount();
  if (TbTickDistance(now, fLastYield) < kYieldAfterTicks || !InsideProcess()) return;
  SetProcessYieldFlag(fProcess, 1);
  // The delay is set before the yield, so that this process is already put off when the scheduler
  // chooses.
  if (AnotherClientJustAsked(fProcess, now)) DelayProcess(fProcess, kGiveWayTicks);
  YieldToScheduler();
  // The clock is read again because time spent away must not count towards the next 61 ticks.
  fLastYield = TbTickCount();
}

bool ACadran_Reseau::Close(int16_t error) {
  if (fClosed) return false;
  fClosed = true;
  // Removed before the closing exchange, so that a failure further down leaves no pointer to this
  // gauge in the map.
  Gauges().erase(fProcess);
  if (!fStarted) {
    // With no opening sent, the client expects an ordinary reply; true needs both a successful
    // send and error 0.
    return ServerReplyStatus(error) == 0 && error == 0;
  }
  ServerProcessRecord* p = CurrentServerProcess();
  if (!p || p->broken) return false;
  // The outstanding answer has to be read first, or its bytes would be taken for the answer to the
  // closing message.
  if (fState == State::kAwaitingAnswer &&
      ServerReadRaw(fAnswer + fAnswerBytes, kProgressAnswerBytes - fAnswerBytes) != 0)
    return false;
  uint8_t message[kProgressMessageBytes];
  const int32_t closing = kProgressClosingValue;
  std::memcpy(message, &error, 2);
  std::memcpy(message + 2, &closing, 4);
  int16_t answer = 0;
  if (ServerWriteRaw(message, kProgressMessageBytes) != 0 || ServerReadRaw(&answer, kProgressAnswerBytes) != 0)
    return false;
  // A stop that arrives this late is noted for Stopped() but does not change the result.
  if (answer == kProgressStop) fStopped = true;
  return error == 0;
}

ACadran_Reseau* CurrentNetworkGauge() {
  const auto found = Gauges().find(CurrentProcessNumber());
  return found == Gauges().end() ? nullptr : found->second;
}

void InstallReplyProgressHooks() {
  const EngineMessageServices& installed = Installed<EngineMessageServices>();
  // Installing twice must change nothing: saving GaugeSet as the own display would make it call
  // itself endlessly in a process without a gauge.
  if (installed.progressSet == GaugeSet) return;
  TheServerRequestsState().ownDisplay = installed;
  // Starting from a copy keeps the engine's other message services as they were.
  EngineMessageServices s = installed;
  s.progressOpen = GaugeOpen;
  s.progressSet = GaugeSet;
  s.progressClose = GaugeClose;
  InstallHook<EngineMessageServices>(s);
}

void SetNetworkGaugeInterval(uint32_t ticks) { TheServerRequestsState().gaugeUpdateTicks = ticks; }
