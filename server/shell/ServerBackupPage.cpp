#include "server/shell/ServerBackupPage.h"

#include "server/shell/ServerShellState.h"
#include "platform/porting/TbTime.h"
#include "server/shell/ServerWindowProcess.h"

namespace {

constexpr uint32_t kUpdateTicks = 15;
constexpr int32_t kGaugeRange = 200;

}  // namespace

ServerBackupPageState& ServerBackupPage() { return TheServerShellState().backupPage; }

void ResetServerBackupPage() { ServerBackupPage() = ServerBackupPageState{}; }

void ShowBackupProgressOnPage(bool withContext, int16_t phase, uint64_t done, uint64_t total) {
  ServerBackupPageState& s = ServerBackupPage();
  const uint32_t now = TbTickCount();
  if (!withContext) {
    s.phase = phase;
    if (phase == 1) {
      s.done = done;
      s.total = total;
    }
    if (phase != 1 || now - s.lastWakeTick > kUpdateTicks) {
      s.lastWakeTick = now;
      RequestServerWindowRefresh();
    }
    return;
  }
  if (s.phase == 0 || s.phase == 2) {
    s.gaugeShown = s.phase == 0;
    s.gauge = 0;
    s.done = s.total = 0;
    s.lastUpdateTick = now - kUpdateTicks - 1;
  }
  if (s.gaugeShown && now - s.lastUpdateTick > kUpdateTicks) {
    s.lastUpdateTick = now;
    s.gauge = ScaledProgress(s.done, s.total, kGaugeRange);
  }
  s.phase = 1;
}

int32_t ScaledProgress(uint64_t done, uint64_t total, int32_t range) {
  while (total > 0x7FFFFFFFu) {
    done >>= 1;
    total >>= 1;
  }
  if (total == 0) return 0;
  if (done > total) done = total;
  return int32_t(done * uint64_t(range) / total);
}

void SetBackupPageMessage(const std::string& message) { ServerBackupPage().message = message; }
