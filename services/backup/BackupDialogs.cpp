// BackupDialogs: each dialog runs its form a step at a time in the caller's process; a step that
// ends on an object without an action answers its name here. The processes a dialog watches show
// their progress in it at most every 15 ticks and, when they end, accept it at its next event (the
// dialog's 15-tick timer wakes it), so the dialogs never poll.
#include "services/backup/BackupDialogs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbWindows.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DataFileOpening.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/JournalOpening.h"
#include "server/shell/ServerBackupPage.h"
#include "services/backup/BackupCodes.h"
#include "services/backup/BackupPaths.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupRestore.h"
#include "services/backup/BackupSettings.h"
#include "services/backup/BackupProgress.h"
#include "services/backup/VBackupJournal.h"
#include "services/backup/VBackupPref.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int16_t kDialogWindowType = 5;
constexpr int32_t kWatchTicks = 15;
constexpr int16_t kBackupDialogTexts = 1065;
constexpr int16_t kStopTitle = 4;
constexpr int16_t kBackupTexts = 3100;
constexpr int16_t kDamagedQuestion = 96;
constexpr int16_t kRestorePathPrompt = 97;
constexpr int16_t kManualRestorePrompt = 98;
constexpr int16_t kIntegrateQuestion = 99;
// The same value as kArchiveCancelled. The restore dialogs set it before they open, so it stays
// the result when the user leaves without a restore.
constexpr int16_t kCancelledResult = 218;
// The answer of the journal question that leaves the journal out; 1 is the answer that integrates
// it.
constexpr int32_t kLeaveJournal = 2;
constexpr int16_t kRecoverTop = 200, kRecoverLeft = 312, kRecoverWidth = 400, kRecoverHeight = 56;
constexpr int32_t kProcessSlice = 2;
constexpr int32_t kProcessStack = 256 * 1024;

std::string PercentText(int32_t percent) { return std::to_string(percent) + " %"; }

// Variables changed on an open dialog are shown when it is released.
void ChangeShown(DialogContext* c, const std::function<void(DialogContext*)>& change) {
  RetainDialog(c);
  change(c);
  ReleaseDialog(c);
}

void WatchEveryFifteenTicks(DialogContext* c) { SetDialogTimer(c, kWatchTicks, TbTickCount()); }

// The window of a backup dialog: the system dialogs' kind, titled with its form's name.
void ShapeWindow(VDialQ9& dialog, const char* form) {
  dialog.SetWindowType(kDialogWindowType, false, false, false);
  dialog.SetTitle(form);
}

// A dialog that an object's work ended (a backup that ended at once accepts it, the progress of a
// process that failed to start) ends now: the next step would start afresh and lose it.
void EndWhenEnded(VDialQ9& dialog) {
  // The work an object starts may already have marked the dialog as closing. That mark is turned
  // into the dialog's own Cancel or Accept before the click handler returns.
  const DialogFormFields* fields = DialogFields(dialog.GetContext());
  if (!fields || !fields->closing) return;
  if (fields->cancelled) dialog.Cancel();
  else dialog.Accept();
}

// The backup dialog set for a backup under way: only its button, which now stops it.
void ConfigureForBackup(DialogContext* c) {
  // b_Save stays enabled on purpose: while the backup process runs, ObjectClicked takes its click
  // as the request to stop. The call can be repeated, and is made on opening during a backup,
  // after a click that starts one and at the backup's first stage.
  EnableDialogObject(c, "b_Cancel", false);
  EnableDialogObject(c, "b_Prefs", false);
  unsigned char title[256] = {0};
  TbGetIndString(title, kBackupDialogTexts, kStopTitle);
  SetSystemDialogButtonTitle(c, "b_Save", title);
  WatchEveryFifteenTicks(c);
}

void FillBackupDialog(DialogContext* c) {
  const BackupSettings& s = Backup().settings;
  // Before the first backup the date and the time are empty, not the 0 of a variable never set.
  std::string date, time;
  if (s.currentBackupSet > 0 && !s.lastBackupDate.IsEmpty()) {
    // In the user's date order, as the server window's line shows it.
    date = ShownDate(s.lastBackupDate);
    time = ShownTime(s.lastBackupTime);
  }
  SetDialogVariableString(c, "txt_LastSaveDate", date);
  SetDialogVariableString(c, "txt_LastSaveTime", time);
  SetDialogVariableString(c, "txt_BackupFullName", s.destinationFolder);
  SetDialogVariableString(c, "thermo_Save", PercentText(BackupDialogs().progress));
  if (BackupProcessRuns()) ConfigureForBackup(c);
}

// The restore's end, seen by the dialog that watches it: it is accepted at its next event.
void EndWatchingDialog(DialogContext* c) {
  // The context is null when the dialog has already closed, since its CleanUp clears the pointer
  // that the process passes here.
  if (c) AcceptDialogLater(c);
}

// " 2026-12-27 16h05m09": the stamp a damaged file is set aside with, taken now.
std::string StampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TimeStampText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// The restored copy put at a segment's place. A place on another volume than the database folder
// takes a copy, written under a name of its own and renamed, so a kill leaves no half segment there.
bool PutInPlace(const std::string& restored, const std::string& place) {
  std::error_code failed;
  std::filesystem::create_directories(std::filesystem::path(place).parent_path(), failed);
  // A failure to create the folder is dropped here; the rename that follows decides whether the
  // place can be used.
  failed.clear();
  std::filesystem::rename(restored, place, failed);
  if (!failed) return true;
  // Only a move between volumes is worth a copy; after another error the restored file stays where
  // it was unpacked.
  if (failed != std::errc::cross_device_link) return false;
  const std::string copy = place + ".restoring";
  failed.clear();
  std::filesystem::copy_file(restored, copy, std::filesystem::copy_options::overwrite_existing, failed);
  if (!failed) {
    // The copy is flushed to the disk before it takes the segment's name, so the final name does
    // not point at contents still waiting to be written.
    const int fd = open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      fsync(fd);
      close(fd);
    }
    std::filesystem::rename(copy, place, failed);
  }
  // Removing the leftover copy overwrites the error code, so after a failure it is the test for
  // the place itself that gives false. This relies on the caller having cleared the old segment
  // away from the place first.
  if (failed) std::filesystem::remove(copy, failed);
  return !failed && std::filesystem::exists(place);
}

// The server's restore of damaged data: the last set unpacked beside the database and every data
// segment it holds found there before anything moves; then each damaged segment set aside under its
// time-stamped name (the first under the name typed) or deleted, and the restored segments put at
// the places the damaged data file gives them, wherever they lie; a segment the data file does not
// list goes to the data file's folder under its path in the set.
int16_t RestoreOverDamagedData(bool deleteDamaged, const std::string& newName) {
  // Works from shared state: the archive comes from the current backup settings, the data file and
  // its segments from the dialogs' state, so RestoreDamagedData fills all of them before either
  // way of restoring gets here.
  const std::string archive = Backup().settings.lastBackupPath;
  const std::string data = BackupDialogs().dataFile;
  const std::vector<std::string>& current = BackupDialogs().segments;
  if (archive.empty() || data.empty() || !std::filesystem::exists(archive)) return kArchiveFileMissing;
  const std::filesystem::path dataPath(data);
  const std::filesystem::path folder = dataPath.parent_path();
  const std::string unpacked = (folder / "Damaged-Restore").string() + "/";
  std::error_code ignored;
  // Leftovers of an earlier restore would mix with the files unpacked now, so the folder is
  // emptied first.
  std::filesystem::remove_all(unpacked, ignored);
  std::vector<std::string> restored;
  int16_t err = RestoreArchive(archive, unpacked, &restored);
  // The set must hold at least as many files as the data file has segments, because the two lists
  // are matched by position.
  if (err == 0 && (restored.empty() || restored.size() < current.size())) err = kArchiveFileMissing;
  // With a list of segments, the places are as many as its entries; without one, each restored
  // file gets a place.
  const size_t count = current.empty() ? restored.size() : current.size();
  std::vector<std::string> places;
  // This pass only checks and collects places, so a bad entry ends the restore while the damaged
  // files are still untouched. The prefix test also makes the cut below valid: with the folder
  // /db/Damaged-Restore/, a file /db/Damaged-Restore/Seg/a goes to /db/Seg/a.
  for (size_t n = 0; err == 0 && n < count; ++n) {
    if (restored[n].empty() || !std::filesystem::exists(restored[n]) ||
        restored[n].compare(0, unpacked.size(), unpacked) != 0)
      err = kArchiveFileMissing;
    else if (n < current.size() && !current[n].empty())
      places.push_back(current[n]);
    else
      places.push_back(n == 0 ? data : (folder / restored[n].substr(unpacked.size())).string());
  }
  // One stamp is taken for the whole set, so the segments set aside together carry the same time
  // even if the loop crosses a second.
  const std::string stamp = StampNow();
  for (size_t n = 0; err == 0 && n < places.size(); ++n) {
    const std::filesystem::path place(places[n]);
    if (!std::filesystem::exists(place)) continue;
    // Only the last part of the typed name is used, so the damaged first segment stays in its own
    // folder whatever path was typed. The other segments take the stamped name even when a name
    // was typed.
    const std::filesystem::path renamed = n == 0 && !newName.empty()
                                              ? place.parent_path() / std::filesystem::path(newName).filename()
                                              : std::filesystem::path(TimeStampedPath(places[n], stamp));
    std::error_code failed;
    // When the new name equals the current one there is nothing to rename to, so the damaged file
    // is deleted as if deletion had been chosen. Either way the place is free afterwards, which
    // PutInPlace counts on.
    if (!deleteDamaged && renamed != place) {
      std::filesystem::remove(renamed, failed);
      failed.clear();
      std::filesystem::rename(place, renamed, failed);
    } else {
      std::filesystem::remove(place, failed);
    }
    if (failed) err = kBackupArchiveWriteFailed;
  }
  // Starts only when every place has been cleared without an error. The first segment that cannot
  // be put in place ends the loop.
  for (size_t n = 0; err == 0 && n < places.size(); ++n)
    if (!PutInPlace(restored[n], places[n])) err = kBackupArchiveWriteFailed;
  // Runs after a failure too, so the unpacked files do not stay beside the database.
  std::filesystem::remove_all(unpacked, ignored);
  return err;
}

// After a restore, the journal that went on after the set's is integrated by the opening that
// follows, unless the user declines: it is then set aside there, before anything is numbered.
// Asked only when the set had a journal and its integration is not automatic.
void DecideJournalIntegration(const BackupSettings& settings) {
  // Without a journal path in the settings there is nothing to ask about, and with automatic
  // integration the question is already answered.
  if (settings.lastBackupLogPath.empty() || settings.automaticLogIntegration) return;
  if (AskIntegrateJournal() == kLeaveJournal) LeaveJournalAtNextOpening();
  else Backup().manualIntegration = true;
}

void RestoreProcessBody() {
  for (int i = 0; i < 3; ++i) YieldToScheduler();
  BackupDialogsState& d = BackupDialogs();
  // The result is stored before the process number is cleared and the dialog is told to end.
  // RunManualRestoreDialog reads the result after the dialog closes, and when the dialog was not
  // accepted it trusts it only if the number is 0.
  d.result = RestoreOverDamagedData(d.deleteChosen, d.destination);
  d.dialogProcess = 0;
  EndWatchingDialog(d.manualRestoreDialog);
}

void BackupDialogProcessMain() {
  for (int i = 0; i < 3; ++i) YieldToScheduler();
  RunBackupDialog();
  // Clearing the number lets StartBackupDialogProcess start a new process next time; until then it
  // returns the one under way.
  BackupDialogs().dialogProcess = 0;
}

}  // namespace


VBackupDialog::VBackupDialog() : VDialQ9(nullptr, "BackupPreferences", true) { ShapeWindow(*this, "BackupPreferences"); }

bool VBackupDialog::AfterOpen() {
  // Publishing the context is what lets the backup's progress and end calls reach this dialog;
  // CleanUp takes it back.
  BackupDialogs().backupDialog = GetContext();
  ChangeShown(GetContext(), [](DialogContext* c) {
    if (!BackupProcessRuns()) SetDialogVariableString(c, "txt_Message", std::string());
    FillBackupDialog(c);
  });
  return true;
}

void VBackupDialog::ObjectClicked(const std::string& name, int16_t /*page*/) {
  DialogContext* c = GetContext();
  if (name == "b_Prefs") {
    if (!BackupProcessRuns() && RunBackupSettingsDialog()) ChangeShown(c, FillBackupDialog);
    return;
  }
  // One button has two meanings, chosen by whether the backup process runs at the moment of the
  // click: it asks a running backup to stop, or starts one.
  if (name != "b_Save") return;
  if (BackupProcessRuns()) {
    Backup().stopRequested = true;  // the next progress call cancels the archive
    return;
  }
  // A backup can end before the start call returns, so the dialog is switched to its stop button
  // only if the process still runs.
  if (StartBackupProcess() != 0 && BackupProcessRuns()) ChangeShown(c, ConfigureForBackup);
  EndWhenEnded(*this);
}

void VBackupDialog::CleanUp() {
  // With the pointer cleared, later progress and end calls return at once, so they never touch a
  // closed dialog.
  BackupDialogs().backupDialog = nullptr;
  BackupDialogs().message.clear();
}

void RunBackupDialog() {
  // One backup dialog at a time: a second call returns without waiting for the first. The dialog
  // lives on this stack frame and is modal, so it is gone when the call returns.
  if (BackupDialogs().backupDialog) return;
  VBackupDialog dialog;
  dialog.Open(0, kDialogModal);
}

int16_t StartBackupDialogProcess() {
  BackupDialogsState& d = BackupDialogs();
  if (d.dialogProcess != 0) return d.dialogProcess;
  // A length byte followed by the text: hex 11 is 17, the length of BackupDialProcess. The literal
  // is split because B is a hex digit and would otherwise be read as part of the escape.
  static const unsigned char kName[] = "\x11" "BackupDialProcess";
  d.dialogProcess = NewLanguageProcess(BackupDialogProcessMain, kProcessSlice, kProcessStack, kName);
  return d.dialogProcess;
}

// Phase 0 sets the dialog up for a new backup, phase 1 reports progress and phase 2 shows 100
// percent.
void ShowBackupStageInDialog(int32_t phase, const std::string& message, int32_t percent) {
  BackupDialogsState& d = BackupDialogs();
  DialogContext* c = d.backupDialog;
  if (!c) return;
  const uint32_t now = TbTickCount();
  if (phase == 0) {
    d.message = message;
    d.progress = 0;
    d.lastShownTick = now;
    ChangeShown(c, [&](DialogContext* dialog) {
      ConfigureForBackup(dialog);
      SetDialogVariableString(dialog, "txt_Message", d.message);
      SetDialogVariableString(dialog, "thermo_Save", PercentText(0));
    });
    return;
  }
  d.progress = phase == 2 ? 100 : percent;
  // The value is kept even when it is not drawn. The unsigned difference stays right when the tick
  // counter wraps: from 4294967290 to 5 is 11 ticks, still under 15. Phase 2 is not held back, so
  // the last state is shown.
  if (phase == 1 && now - d.lastShownTick < uint32_t(kWatchTicks)) return;
  d.lastShownTick = now;
  ChangeShown(c, [&](DialogContext* dialog) { SetDialogVariableString(dialog, "thermo_Save", PercentText(d.progress)); });
}

void ShowRestoreProgressInDialog(int32_t phase, int32_t percent) {
  BackupDialogsState& d = BackupDialogs();
  // Both restores report through here, and the dialog that is open gets the text, the path dialog
  // first. The percentage is stored even when neither is open.
  DialogContext* c = d.restorePathDialog ? d.restorePathDialog : d.manualRestoreDialog;
  d.restoreProgress = percent;
  if (!c) return;
  const uint32_t now = TbTickCount();
  if (phase == 1 && now - d.lastShownTick < uint32_t(kWatchTicks)) return;
  d.lastShownTick = now;
  ChangeShown(c, [&](DialogContext* dialog) {
    SetDialogVariableString(dialog, "thermo_Restore", phase == 2 ? std::string() : PercentText(percent));
  });
}

namespace {

void ShowPlainProgress(PlainProgressWindow& w, const unsigned char* title, int32_t phase, uint64_t done,
                       uint64_t total) {
  // Phase 0 opens the window if there is none, phase 1 redraws it and phase 2 disposes of it.
  // Phases 1 and 2 do nothing without a window, so a caller need not know whether one was opened.
  if (phase == 2) {
    if (w.window) TbDisposeWindow(w.window);
    w.window = nullptr;
    return;
  }
  const uint32_t now = TbTickCount();
  if (phase == 0 && !w.window) {
    const TbRect bounds{kRecoverTop, kRecoverLeft, kRecoverTop + kRecoverHeight, kRecoverLeft + kRecoverWidth};
    w.window = TbNewCWindow(nullptr, &bounds, title, true, 0, kTbInFrontOfAll, false, 0);
    w.lastShownTick = now - uint32_t(kWatchTicks);
  }
  if (!w.window) return;
  w.percent = phase == 0 ? 0 : ScaledProgress(done, total, 100);
  if (phase == 1 && now - w.lastShownTick < uint32_t(kWatchTicks)) return;
  w.lastShownTick = now;
  // Drawing goes to the current port, so the caller's port is kept and set again at the end.
  TbPort* saved = TbGetPort();
  TbSetPort(&w.window->port);
  const TbRect all = w.window->port.portRect;
  TbEraseRect(&all);
  const TbRect gauge{int16_t(all.top + 12), int16_t(all.left + 12), int16_t(all.top + 26), int16_t(all.right - 12)};
  TbFrameRect(&gauge);
  // The bar is the percentage of the gauge's width: in a window 400 wide the gauge takes 376, and
  // 50 percent fills 188. The clamp keeps the bar inside its frame.
  const TbRect filled{gauge.top, gauge.left, gauge.bottom,
                      int16_t(gauge.left + (gauge.right - gauge.left) * std::clamp(w.percent, 0, 100) / 100)};
  TbPaintRect(&filled);
  unsigned char text[256];
  const std::string line = std::to_string(done) + " / " + std::to_string(total);
  // The first byte holds the length, so the text is cut at 255 characters.
  text[0] = uint8_t(std::min<size_t>(line.size(), 255));
  std::copy(line.begin(), line.begin() + text[0], text + 1);
  TbMoveTo(int16_t(all.left + 12), int16_t(all.top + 44));
  TbDrawString(text);
  TbSetPort(saved);
}

}  // namespace

void ShowRecoverWindow(int32_t phase, uint64_t done, uint64_t total) {
  static const unsigned char kTitle[] = "\x0d" "Recovering...";
  ShowPlainProgress(BackupDialogs().recover, kTitle, phase, done, total);
}

void ShowJournalProgress(const unsigned char* title, int32_t phase, uint64_t done, uint64_t total) {
  PlainProgressWindow& w = BackupDialogs().journal;
  // A window already open is still served when alerts are no longer allowed; otherwise its phase 2
  // would not dispose of it.
  if (AlertsAllowed() || w.window) ShowPlainProgress(w, title, phase, done, total);
}

void BackupEndedForDialog() {
  BackupDialogsState& d = BackupDialogs();
  if (!d.backupDialog) return;
  d.message.clear();
  ChangeShown(d.backupDialog, [](DialogContext* c) {
    SetDialogVariableString(c, "txt_Message", std::string());
    EnableDialogObject(c, "b_Cancel", true);
  });
  // Ends the dialog at its next event rather than here. When the backup ended inside the click
  // that started it, EndWhenEnded completes the closing.
  AcceptDialogLater(d.backupDialog);
}

VBackupDialogRestorePath::VBackupDialogRestorePath(std::string archive)
    : VDialQ9(nullptr, "BackupRestoreP", true), fArchive(std::move(archive)) {
  ShapeWindow(*this, "BackupRestoreP");
}

bool VBackupDialogRestorePath::AfterOpen() {
  BackupDialogsState& d = BackupDialogs();
  d.restorePathDialog = GetContext();
  ChangeShown(GetContext(), [&](DialogContext* c) {
    SetDialogVariableString(c, "mPrompt", TbIndText(kBackupTexts, kRestorePathPrompt));
    SetDialogVariableString(c, "var_DestinationFolder", d.destination);
    SetDialogVariableString(c, "thermo_Restore", std::string());
  });
  return true;
}

void VBackupDialogRestorePath::ObjectClicked(const std::string& name, int16_t /*page*/) {
  BackupDialogsState& d = BackupDialogs();
  DialogContext* c = GetContext();
  // While a restore process exists, both this button and b_ok are ignored, so the destination
  // cannot change under it and no second process starts.
  if (name == "b_Choose" && d.dialogProcess == 0) {
    FileDialogRequest request;
    request.prompt = TbIndText(kBackupTexts, kRestorePathPrompt);
    request.initialFolder = std::filesystem::path(fArchive).parent_path().string() + "/";
    FileDialogAnswer answer;
    if (VSystem::SelectFolder(request, &answer) == 0)
      ChangeShown(c, [&](DialogContext* dialog) { SetDialogVariableString(dialog, "var_DestinationFolder", answer.path); });
    return;
  }
  if (name != "b_ok" || d.dialogProcess != 0) return;
  // Read back from the dialog, since its value may differ from the folder proposed. The process
  // takes it from the shared state.
  d.destination = DialogVariableString(c, "var_DestinationFolder");
  static const unsigned char kName[] = "\x0e" "RestoreProcess";
  d.dialogProcess = NewLanguageProcess(RestoreProcessMain, kProcessSlice, kProcessStack, kName);
  ChangeShown(c, [](DialogContext* dialog) {
    EnableDialogObject(dialog, "b_ok", false);
    EnableDialogObject(dialog, "b_Cancel", false);
    WatchEveryFifteenTicks(dialog);
  });
  // Without a process nobody would end the dialog, whose buttons are now disabled, so it is
  // accepted here with a failure as its result.
  if (d.dialogProcess == 0) {
    d.result = kBackupArchiveWriteFailed;
    Accept();
  }
}

void VBackupDialogRestorePath::CleanUp() { BackupDialogs().restorePathDialog = nullptr; }

int16_t RestoreArchiveTo(const std::string& archive, const std::string& proposed, std::string* destination) {
  BackupDialogsState& d = BackupDialogs();
  d.archive = archive;
  d.destination = proposed.empty() ? DefaultRestoreFolder(archive) : proposed;
  // The result starts as cancelled, and the process replaces it when it has run. The destination
  // is handed back even after a cancel.
  d.result = kCancelledResult;
  d.restoreProgress = 0;
  VBackupDialogRestorePath dialog(archive);
  if (!dialog.Open(0, kDialogModal)) d.result = kCancelledResult;
  if (destination) *destination = d.destination;
  return d.result;
}

void RestoreProcessMain() {
  for (int i = 0; i < 3; ++i) YieldToScheduler();
  BackupDialogsState& d = BackupDialogs();
  int16_t result = kArchiveFileMissing;
  // If the dialog has gone during the three yields, nothing is restored and the result stays a
  // missing file. Only a restore that succeeded is logged.
  if (d.restorePathDialog) {
    const CivilMoment start = BackupNow();
    result = RestoreArchive(d.archive, d.destination);
    if (result == 0 && Backup().log) Backup().log->LogManualRestore(d.archive, start, BackupNow());
  }
  d.result = result;
  d.dialogProcess = 0;
  EndWatchingDialog(d.restorePathDialog);
}

int16_t StartRestoreProcess() {
  BackupDialogsState& d = BackupDialogs();
  static const unsigned char kName[] = "\x0e" "RestoreProcess";
  // Shares its process name with the path dialog's restore but runs another body: this one
  // replaces the damaged data, while RestoreProcessMain unpacks the archive into the chosen
  // folder.
  d.dialogProcess = NewLanguageProcess(RestoreProcessBody, kProcessSlice, kProcessStack, kName);
  return d.dialogProcess;
}

VBackupDialogRestoreManual::VBackupDialogRestoreManual() : VDialQ9(nullptr, "BackupRestoreManual", true) {
  ShapeWindow(*this, "BackupRestoreManual");
}

void VBackupDialogRestoreManual::StartRestore() {
  BackupDialogsState& d = BackupDialogs();
  ChangeShown(GetContext(), [&](DialogContext* c) {
    // The choices are copied to the shared state before the process is created, because
    // RestoreProcessBody reads them there. The start time is kept for the log entry that
    // RunManualRestoreDialog writes.
    d.deleteChosen = GetDialogVariableLong(c, "rd_Delete") != 0;
    d.destination = DialogVariableString(c, "var_DataFileName");
    d.restoreStart = BackupNow();
    for (const char* name : {"rd_Rename", "rd_Delete", "var_DataFileName", "b_cancel", "b_next"})
      EnableDialogObject(c, name, false);
    WatchEveryFifteenTicks(c);
  });
  if (StartRestoreProcess() == 0) {
    d.result = kBackupArchiveWriteFailed;
    Accept();
  }
}

bool VBackupDialogRestoreManual::AfterOpen() {
  BackupDialogsState& d = BackupDialogs();
  d.manualRestoreDialog = GetContext();
  ChangeShown(GetContext(), [&](DialogContext* c) {
    SetDialogVariableString(c, "mPrompt", TbIndText(kBackupTexts, kManualRestorePrompt));
    SetDialogVariableLong(c, "rd_Rename", 1);
    SetDialogVariableLong(c, "rd_Delete", 0);
    SetDialogVariableString(c, "var_DataFileName", std::filesystem::path(TimeStampedPath(d.dataFile, StampNow())).filename().string());
    SetDialogVariableString(c, "thermo_Restore", std::string());
  });
  // Must come after the fields are filled, because StartRestore reads them: an automatic restore
  // therefore renames the damaged file to the stamped name proposed above.
  if (Backup().settings.automaticRestore) StartRestore();
  return true;
}

void VBackupDialogRestoreManual::ObjectClicked(const std::string& name, int16_t /*page*/) {
  DialogContext* c = GetContext();
  if (name == "rd_Rename" || name == "rd_Delete")
    ChangeShown(c, [](DialogContext* dialog) {
      // The name matters only when the damaged file is renamed, so its field follows the rename
      // choice.
      EnableDialogObject(dialog, "var_DataFileName", GetDialogVariableLong(dialog, "rd_Rename") != 0);
    });
  else if (name == "b_next" && BackupDialogs().dialogProcess == 0)
    StartRestore();
}

void VBackupDialogRestoreManual::CleanUp() { BackupDialogs().manualRestoreDialog = nullptr; }

int16_t RunManualRestoreDialog() {
  BackupDialogsState& d = BackupDialogs();
  d.result = kCancelledResult;
  d.restoreProgress = 0;
  d.deleteChosen = false;
  const bool automatic = Backup().settings.automaticRestore;
  VBackupDialogRestoreManual dialog;
  // A dialog that was not accepted gives the stored result only when no restore process is left;
  // while one still runs, the answer is cancelled.
  if (!dialog.Open(0, kDialogModal)) return d.dialogProcess == 0 ? d.result : kCancelledResult;
  if (d.result == 0 && Backup().log) {
    if (automatic) Backup().log->LogAutomaticRestore(Backup().settings.lastBackupPath, d.restoreStart, BackupNow());
    else Backup().log->LogManualRestore(Backup().settings.lastBackupPath, d.restoreStart, BackupNow());
  }
  return d.result;
}

bool DeleteChosen() { return BackupDialogs().deleteChosen; }

int16_t RestoreDamagedData(const std::string& dataFile, const std::vector<std::string>& segments) {
  BackupDatabasePlace place;
  place.structureFile = NativePathOf(gDatabase.structureSpec);
  place.folder = std::filesystem::path(place.structureFile).parent_path().string() + "/";
  place.dataFile = dataFile;
  BackupSettings settings;
  std::string problem;
  // The settings are read into a local copy first, so the shared backup state stays as it was when
  // they cannot be read, no set has been made or the archive is gone.
  if (ReadBackupSettings(GetBackupSettingsPath(place), place, settings, &problem) != 0)
    return kArchiveFileMissing;
  if (settings.currentBackupSet <= 0 || !std::filesystem::exists(settings.lastBackupPath)) return kArchiveFileMissing;
  Backup().place = place;
  Backup().settings = settings;
  if (!Backup().log) OpenServerBackupJournal();
  BackupDialogs().dataFile = dataFile;
  BackupDialogs().segments = segments;
  if (!gCurrentTaskUser) {
    // No desktop to ask on: only an automatic restore is made, and logged as such.
    if (!settings.automaticRestore) return kCancelledResult;
    const CivilMoment start = BackupNow();
    // The empty name makes the first segment take a time-stamped name like the others.
    const int16_t err = RestoreOverDamagedData(false, std::string());
    if (err == 0) Backup().log->LogAutomaticRestore(settings.lastBackupPath, start, BackupNow());
    return err;
  }
  // An automatic restore skips the question but still runs the dialog, which starts the work by
  // itself and shows its progress.
  if (!settings.automaticRestore && !AskRestoreDamagedData()) return kCancelledResult;
  const int16_t restored = RunManualRestoreDialog();
  if (restored == 0) DecideJournalIntegration(settings);
  return restored;
}

VBackupDialogDataDamaged::VBackupDialogDataDamaged(uint8_t* answer)
    : VDialQ9(nullptr, "BackupDataDamaged", true), fAnswer(answer) {
  ShapeWindow(*this, "BackupDataDamaged");
}

bool VBackupDialogDataDamaged::AfterOpen() {
  *fAnswer = 0;
  ChangeShown(GetContext(), [](DialogContext* c) { SetDialogVariableString(c, "mess0", TbIndText(kBackupTexts, kDamagedQuestion)); });
  return true;
}

// The only place that answers yes. The answer is set to 0 before the dialog opens and again on
// opening, so a cancel or a failure to open counts as no.
bool VBackupDialogDataDamaged::Accepted() {
  *fAnswer = 1;
  return true;
}

bool AskRestoreDamagedData() {
  uint8_t answer = 0;
  VBackupDialogDataDamaged dialog(&answer);
  dialog.Open(0, kDialogModal);
  return answer == 1;
}

VBackupDialogIntegrate::VBackupDialogIntegrate(int32_t* answer)
    : VDialQ9(nullptr, "BackupIntegrat", true), fAnswer(answer) {
  ShapeWindow(*this, "BackupIntegrat");
}

bool VBackupDialogIntegrate::AfterOpen() {
  *fAnswer = 1;
  ChangeShown(GetContext(), [](DialogContext* c) {
    SetDialogVariableString(c, "mess0", TbIndText(kBackupTexts, kIntegrateQuestion));
    SetDialogVariableLong(c, "br_Integrate", 1);
    SetDialogVariableLong(c, "br_Leave", 0);
  });
  return true;
}

// Any choice other than br_Integrate gives 2. Without an accept the answer keeps its starting 1,
// so closing the dialog another way means the journal is integrated.
bool VBackupDialogIntegrate::Accepted() {
  *fAnswer = GetDialogVariableLong(GetContext(), "br_Integrate") != 0 ? 1 : kLeaveJournal;
  return true;
}

int32_t AskIntegrateJournal() {
  int32_t answer = 1;
  VBackupDialogIntegrate dialog(&answer);
  dialog.Open(0, kDialogModal);
  return answer;
}
