// VBackupJournal: a block goes to the file in one append, so that a block is whole or missing after a
// crash; lines longer than 2,048 bytes are cut.
#include "services/backup/VBackupJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/porting/TbResources.h"
#include "services/backup/BackupPaths.h"

namespace {

// Turns backup events into text blocks and appends them to one log file. The event methods collect
// their lines, most of them through the shared helpers for labelled values, deleted files and
// moments, and end in Write, which joins the lines, opens the file, appends and closes it. File
// errors passed to AddErrors wait in fErrors until LogBackupAborted prints them. Write empties
// that list whichever event it records, so errors have to be added just before the abort they
// belong to.
constexpr size_t kLongestLine = 2048;
constexpr int16_t kNoLogFile = 213;

// Pads but does not cut: 7 gives "07", 42 gives "42" and 100 stays "100".
std::string TwoDigits(int32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// One deleted file on the labelled line; several under a heading, a tab before each. The two
// headings differ: the archives' ends at its colon, the journal backups' keeps the space after it.
void AddDeleted(std::vector<std::string>& lines, const char* label, const char* heading,
                const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  if (paths.size() == 1) {
    lines.push_back(label + paths[0]);
    return;
  }
  lines.push_back(heading);
  for (const std::string& path : paths) lines.push_back("\t" + path);
}

constexpr int16_t kBackupTexts = 3100, kBackupLogName = 95;

// The slash stays on the result, so a file name can follow directly: "/db/Shop.data" gives "/db/".
// A bare name gives "./", the current folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace

std::string BackupLogPath(const BackupDatabasePlace& place) {
  // The text comes back with its length in the first byte. The zeroed buffer makes an item that
  // was not filled in look like an empty one, and the fixed name is then used.
  unsigned char name[256] = {0};
  TbGetIndString(name, kBackupTexts, kBackupLogName);
  const std::string file = name[0] != 0 ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : kBackupLogFileName;
  // Without a data file the log goes to the database folder. No separator is added here or on the
  // next line, so place.folder has to end with its slash.
  const std::string path = FolderOf(place.dataFile.empty() ? place.folder : place.dataFile) + file;
  const std::string old = place.folder + kBackupLogFileName;
  // The old log is moved only when the new place is a different path and still free. Without the
  // second test, rename would replace a log that is already there.
  if (old == path || BackupItemExists(path) || !BackupItemExists(old)) return path;
  // Within one volume the move is one step; across volumes the old file stays the log.
  return std::rename(old.c_str(), path.c_str()) == 0 ? path : old;
}

// The log is a file: one fixed form, whatever the locale of whoever reads it (ISO 8601).
std::string VBackupJournal::MomentText(const CivilMoment& m) {
  // The time is in seconds since midnight: 45,296 gives 12 hours, 45,296 / 60 % 60 = 34 minutes
  // and 56 seconds, so "12:34:56".
  return std::to_string(m.date.year) + "-" + TwoDigits(m.date.month) + "-" + TwoDigits(m.date.day) + " " +
         TwoDigits(m.time / 3600) + ":" + TwoDigits(m.time / 60 % 60) + ":" + TwoDigits(m.time % 60);
}

std::string VBackupJournal::FormatSize(uint64_t bytes) {
  static const struct {
    uint64_t above;
    int shift;
    const char* unit;
  } kUnits[] = {{1073741824ull, 30, "GB"}, {1048576ull, 20, "MB"}, {1024ull, 10, "KB"}};
  for (const auto& u : kUnits) {
    // The limit itself still belongs to the smaller unit: 1,024 gives "1024B" and 1,025 gives
    // "1KB".
    if (bytes <= u.above) continue;
    const uint64_t whole = bytes >> u.shift;
    // What is left below the whole unit, in hundredths. For 1,100,000 bytes the whole is 1 and the
    // rest 51,424; times 100 and shifted by 20 that is 4, so the text is "1.04MB". TwoDigits keeps
    // the zero in front, and one zero at the end is dropped, so 50 hundredths show as ".5".
    const uint64_t hundredths = ((bytes - (whole << u.shift)) * 100) >> u.shift;
    std::string text = std::to_string(whole);
    if (hundredths != 0) {
      text += "." + TwoDigits(int32_t(hundredths));
      if (text.back() == '0') text.pop_back();
    }
    return text + u.unit;
  }
  return std::to_string(bytes) + "B";
}

void VBackupJournal::Labelled(std::vector<std::string>& lines, const char* label, const std::string& value) {
  // A part that did not take place, such as a backup without a log backup, leaves no line instead
  // of a label with nothing after it.
  if (!value.empty()) lines.push_back(std::string(label) + value);
}

void VBackupJournal::Moments(std::vector<std::string>& lines, const CivilMoment* scheduled, const CivilMoment& start,
                             const CivilMoment& end) {
  // Restores and integrations pass null here, since they have no planned time.
  if (scheduled) lines.push_back("Scheduled : " + MomentText(*scheduled));
  lines.push_back("Starting : " + MomentText(start));
  lines.push_back("Ending : " + MomentText(end));
}

int16_t VBackupJournal::LogFullBackup(const FullBackup& b) {
  std::vector<std::string> lines{"*** Full Backup"};
  Labelled(lines, "Creating archive : ", b.archive);
  AddDeleted(lines, "Deleting old archive : ", "Deleting old archive :", b.deletedArchives);
  Labelled(lines, "Creating log backup : ", b.logBackup);
  AddDeleted(lines, "Deleting old log backup : ", "Deleting old log backup : ", b.deletedLogBackups);
  // Names and sizes are matched by index. When their counts differ the whole content list is left
  // out, because sizes could stand beside the wrong names.
  if (b.entryNames.size() == b.entrySizes.size()) {
    lines.push_back("Archive content :");
    for (size_t i = 0; i < b.entryNames.size(); ++i)
      lines.push_back("\t" + b.entryNames[i] + "\t\t" + FormatSize(b.entrySizes[i]));
  }
  Moments(lines, &b.scheduled, b.start, b.end);
  return Write(lines);
}

int16_t VBackupJournal::LogBackupAborted(const std::string& message, const CivilMoment& scheduled,
                                         const CivilMoment& start, const CivilMoment& end) {
  std::vector<std::string> lines{"*** Full Backup aborted"};
  Labelled(lines, "Error reported : ", message);
  // Two lines for each error gathered by AddErrors, the file and then its message. They are copied
  // into the block before Write clears fErrors.
  for (const BackupFileError& error : fErrors) {
    lines.push_back(error.file);
    lines.push_back(error.message);
  }
  Moments(lines, &scheduled, start, end);
  return Write(lines);
}

int16_t VBackupJournal::LogAutomaticRestore(const std::string& archive, const CivilMoment& start,
                                            const CivilMoment& end) {
  std::vector<std::string> lines{"*** Automatic Full Backup Restore"};
  Labelled(lines, "Archive restored : ", archive);
  Moments(lines, nullptr, start, end);
  return Write(lines);
}

int16_t VBackupJournal::LogManualRestore(const std::string& archive, const CivilMoment& start, const CivilMoment& end) {
  std::vector<std::string> lines{"*** Manual Full Backup Restore"};
  Labelled(lines, "Archive restored : ", archive);
  Moments(lines, nullptr, start, end);
  return Write(lines);
}

int16_t VBackupJournal::LogAutomaticIntegration(const std::string& journal, const CivilMoment& start,
                                                const CivilMoment& end) {
  std::vector<std::string> lines{"*** Automatic log integration"};
  Labelled(lines, "Log file : ", journal);
  Moments(lines, nullptr, start, end);
  return Write(lines);
}

int16_t VBackupJournal::LogManualIntegration(const std::string& journal, const CivilMoment& start,
                                             const CivilMoment& end) {
  std::vector<std::string> lines{"*** Manual log integration"};
  Labelled(lines, "Log file : ", journal);
  Moments(lines, nullptr, start, end);
  return Write(lines);
}

int16_t VBackupJournal::LogNewJournal(const CivilMoment& at) {
  return Write({"*** New log file created.", "Starting : " + MomentText(at)});
}

int16_t VBackupJournal::LogSchedulerStarted(const CivilMoment& at) {
  return Write({"*** Backup scheduler started.", "At " + MomentText(at)});
}

int16_t VBackupJournal::LogSchedulerStopped(const CivilMoment& at) {
  return Write({"*** The number of backup try is reached, the backup scheduler is stopped.", "At " + MomentText(at)});
}

void VBackupJournal::AddErrors(const std::vector<BackupFileError>& errors) {
  fErrors.insert(fErrors.end(), errors.begin(), errors.end());
}

int16_t VBackupJournal::Write(const std::vector<std::string>& lines) {
  // The lines are built by now, so the pending errors can go. They go even when the write below
  // fails, which keeps them out of a later block.
  fErrors.clear();
  if (fPath.empty()) return lastResult = kNoLogFile;
  std::string block;
  // The cut comes before the line end is added, so a shortened line still ends properly and the
  // next one starts on its own line.
  for (const std::string& line : lines) block += line.substr(0, kLongestLine) + "\r\n";
  block += "\r\n";
  // Append mode puts the block at the end of the file as it is at the moment of writing, and a
  // missing log is created here.
  const int fd = open(fPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return lastResult = kNoLogFile;
  const ssize_t n = write(fd, block.data(), block.size());
  // A write that stored less than the block counts as failed, though the bytes it did store stay
  // in the file.
  lastResult = n == ssize_t(block.size()) ? 0 : int16_t(-36);
  close(fd);
  return lastResult;
}
