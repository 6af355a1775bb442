// BackupProgress: the backup process only records its progress; the dialog or the server window
// takes it at its own pace, so a backup never waits on drawing.
#include "services/backup/BackupProgress.h"

#include "platform/porting/TbResources.h"
#include "server/shell/ServerBackupPage.h"
#include "services/backup/BackupCodes.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/BackupProcess.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr int16_t kBackupTexts = 3100;

std::string TwoDigits(int32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

int32_t ProgressPercent(uint64_t done, uint64_t total) { return ScaledProgress(done, total, 100); }

// The stage's text is looked up only in phase 0; later phases hand the dialog an empty string.
// `cancel` is only ever set to 1 here and never cleared, so the caller must zero it first. With no
// backup dialog open it stays untouched, and the server page gets the raw counts instead of a
// percentage.
void ReportBackupProgress(BackupProgressStage stage, int32_t phase, uint64_t done, uint64_t total, uint8_t* cancel) {
  if (BackupDialogs().backupDialog) {
    if (phase == 1 && Backup().stopRequested) *cancel = 1;
    ShowBackupStageInDialog(phase, phase == 0 ? TbIndText(kBackupTexts, stage) : std::string(),
                            ProgressPercent(done, total));
    return;
  }
  if (phase == 0) SetBackupPageMessage(TbIndText(kBackupTexts, stage));
  ShowBackupProgressOnPage(false, int16_t(phase), done, total);
}

// Each count arrives as two 32-bit halves: high 1 and low 0 make 4294967296. `cancel` is cleared
// on every call, so this call-back never stops a restore.
void RecoverProgress(int32_t phase, uint32_t doneLow, uint32_t doneHigh, uint32_t allLow, uint32_t allHigh,
                     uint8_t* cancel) {
  *cancel = 0;
  // Only phase 1 reads the counts: the start shows 0 and any other phase 100, whatever they hold.
  const int32_t percent =
      phase == 1 ? ProgressPercent(uint64_t(doneHigh) << 32 | doneLow, uint64_t(allHigh) << 32 | allLow)
                 : (phase == 0 ? 0 : 100);
  if (BackupDialogs().restorePathDialog || BackupDialogs().manualRestoreDialog)
    ShowRestoreProgressInDialog(phase, percent);
  else
    ShowRecoverWindow(phase, uint64_t(doneHigh) << 32 | doneLow, uint64_t(allHigh) << 32 | allLow);
  if (InsideProcess()) YieldIfSliceOver();
}

// With '/' as separator, 5 March 2026 gives "05/03/2026", "2026/03/05" or "03/05/2026". Without a
// system object, or with an order not tested here, the month comes first.
std::string ShownDate(const CivilDate& d) {
  const int16_t order = gVSystem ? gVSystem->GetDateOrder() : kDateMonthDayYear;
  // A space or a control character is replaced by the slash too.
  const char16_t mark = gVSystem ? gVSystem->GetDateSeparator() : u'/';
  // A separator outside ASCII (none of the usual locales has one) is shown as the slash.
  const std::string separator(1, mark > u' ' && mark < 0x7F ? char(mark) : '/');
  const std::string day = TwoDigits(d.day), month = TwoDigits(d.month), year = std::to_string(d.year);
  if (order == kDateDayMonthYear) return day + separator + month + separator + year;
  if (order == kDateYearMonthDay) return year + separator + month + separator + day;
  return month + separator + day + separator + year;
}

// 50700 gives 14, 845 % 60 = 5 and 0: "14:05:00". Hours are not wrapped, so 86400 gives
// "24:00:00".
std::string ShownTime(int32_t seconds) {
  return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

std::string BackupStatusLine() {
  const BackupSettings& s = Backup().settings;
  std::string line;
  // Both a set number and a date are needed; otherwise a failure's text stands alone, without the
  // leading "; ".
  if (s.currentBackupSet > 0 && !s.lastBackupDate.IsEmpty())
    line = ShownDate(s.lastBackupDate) + " " + ShownTime(s.lastBackupTime) + ", set " + std::to_string(s.currentBackupSet);
  const int16_t state = Backup().backupState;
  if (state > 0) line += (line.empty() ? "" : "; ") + std::string("the last one failed (") + std::to_string(state) + ")";
  if (state == kBackupNoDestination) line += ": the destination folder " + s.destinationFolder + " cannot be created";
  return line;
}
