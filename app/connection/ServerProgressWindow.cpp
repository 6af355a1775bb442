#include "app/connection/ServerProgressWindow.h"

#include <memory>

#include "toolbox/system/InterruptRequest.h"
#include "toolbox/views/ACadran.h"

namespace {

constexpr uint8_t kThermometerStyle = 1;

std::unique_ptr<ACadran_Ecran> gGauge;

// A press left from before belongs to no request: each request starts with the flag down.
void Open(int16_t message, int32_t total) {
  InterruptRequested = 0;
  // The server already spaces its messages: each one is drawn.
  gGauge = std::make_unique<ACadran_Ecran>(nullptr, message, kCadranEveryUpdate, kThermometerStyle);
  // The connection is in the middle of the exchange: no other process runs until it is over.
  gGauge->SetYields(false);
  gGauge->Progress(0, total);
}

void Show(int32_t position) {
  if (gGauge) gGauge->Progress(position, -1);
}

bool StopAsked() { return InterruptRequested != 0; }

// The request is over: the stop it was answered with is spent.
void Close() {
  gGauge.reset();
  InterruptRequested = 0;
}

}  // namespace

ServerProgressDisplay ServerProgressWindowDisplay() { return {Open, Show, StopAsked, Close}; }

void InstallServerProgressWindow() { InstallServerProgressDisplay(ServerProgressWindowDisplay()); }

ACadran_Ecran* ServerProgressGauge() { return gGauge.get(); }
