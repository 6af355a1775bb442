// ServerBackupPage: the backup's place in the server window. The backup's progress call-backs run
// in the backup process and only record their phase and share here (no context); the window
// process applies them at its refresh (with its context): the gauge shown at the start, hidden at
// the end, its value (0 to 200) taken at most every 15 ticks, so a backup never draws by itself.
#pragma once

#include <cstdint>
#include <string>

struct ServerBackupPageState {
  int16_t phase = 1;         // 0 start, 1 under way, 2 end: what the window has still to apply
  uint64_t done = 0;
  uint64_t total = 0;
  bool gaugeShown = false;   // the gauge and its label
  int32_t gauge = 0;         // done x 200 / total at the last update
  uint32_t lastUpdateTick = 0;
  uint32_t lastWakeTick = 0;
  std::string message;       // what the backup is doing, beside the gauge
};
ServerBackupPageState& ServerBackupPage();
void ResetServerBackupPage();

// Without a context (the backup's side): the phase recorded, with done and total while under way;
// the window is woken at the start and the end, and at most every 15 ticks between. With one (the
// window's refresh): the recorded start or end shows or hides the gauge, which then follows done.
void ShowBackupProgressOnPage(bool withContext, int16_t phase, uint64_t done, uint64_t total);
// done x range / total without overflow: both halved together until the total fits in 31 bits.
int32_t ScaledProgress(uint64_t done, uint64_t total, int32_t range);
// The text beside the gauge while it is shown.
void SetBackupPageMessage(const std::string& message);
