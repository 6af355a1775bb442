// VBackupScheduler: when the next automatic backup is due, from the last backup's date and time and
// the scheduler settings, and the request for an immediate backup. It reads the settings at every
// question, so a change of them takes effect at once.
#pragma once

#include "services/backup/BackupCalendar.h"
#include "services/backup/BackupSettings.h"

class VBackupScheduler {
 public:
  explicit VBackupScheduler(const BackupSettings& settings) : fSettings(settings) {}

  void Activate() { fActive = true; }
  void Stop() { fActive = false; }
  bool IsActive() const { return fActive; }
  void RequestBackup(bool flag) { fRequested = flag; }
  bool IsRequested() const { return fRequested; }

  // Requested, or active with a frequency and past the next due moment (at once without a backup).
  bool IsDue(const CivilMoment& now);
  // The next due moment after `from`, or, without it, after the last backup moved on by the dates
  // skipped while the data did not change. An empty date for "never"; now when there is no backup yet.
  CivilMoment NextBackupTime(const CivilMoment& now, const CivilMoment* from = nullptr) const;

 private:
  CivilMoment After(const CivilMoment& reference, const CivilMoment& now) const;
  CivilMoment Weekly(const CivilMoment& reference, const CivilMoment& now) const;

  const BackupSettings& fSettings;
  bool fActive = false;
  bool fRequested = false;
  bool fPending = false;
};
