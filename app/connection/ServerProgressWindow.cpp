#include "app/connection/ServerProgressWindow.h"

#include <map>
#include <memory>

#include "app/connection/ConnectionState.h"
#include "toolbox/system/InterruptRequest.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/views/ACadran.h"

namespace {

constexpr uint8_t kThermometerStyle = 1;

// One window per process: while one process waits for the server, another may start a long request.
std::map<int16_t, std::unique_ptr<ACadran_Ecran>>& Gauges() { return CurrentConnectionState().windows.gauges; }

ACadran_Ecran* OwnGauge() {
  const auto found = Gauges().find(CurrentProcessNumber());
  return found == Gauges().end() ? nullptr : found->second.get();
}

// A press left from before belongs to no request: the first request starts with the flag down.
void Open(int16_t message, int32_t total) {
  if (Gauges().empty()) InterruptRequested = 0;
  // The server already spaces its messages: each one is drawn.
  auto gauge = std::make_unique<ACadran_Ecran>(nullptr, message, kCadranEveryUpdate, kThermometerStyle);
  // The connection is in the middle of the exchange: no other process runs until it is over.
  gauge->SetYields(false);
  gauge->Progress(0, total);
  Gauges()[CurrentProcessNumber()] = std::move(gauge);
}

void Show(int32_t position) {
  if (ACadran_Ecran* gauge = OwnGauge()) gauge->Progress(position, -1);
}

bool StopAsked() { return InterruptRequested != 0; }

// The request is over: once no other request is followed, the stop it was answered with is spent.
void Close() {
  Gauges().erase(CurrentProcessNumber());
  if (Gauges().empty()) InterruptRequested = 0;
}

}  // namespace

ServerProgressDisplay ServerProgressWindowDisplay() { return {Open, Show, StopAsked, Close}; }

void InstallServerProgressWindow() { InstallServerProgressDisplay(ServerProgressWindowDisplay()); }

ACadran_Ecran* ServerProgressGauge() { return OwnGauge(); }
