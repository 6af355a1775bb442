// BackupProcess: the steps of a backup, each answering the state code it ends with. The snapshot
// (flush, hold, journal cut) is one step without a yield, so no operation falls between the data
// file's last flush and the journal's cut.
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Transactions.h"
#include "server/index/CacheWriter.h"
#include "server/index/Journal.h"
#include "server/index/JournalFile.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/JournalOpening.h"
#include "server/shell/ServerBackupPage.h"
#include "server/shell/ServerLog.h"
#include "services/backup/BackupCodes.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/BackupDiskWait.h"
#include "services/backup/BackupProgress.h"
#include "services/backup/BackupSets.h"
#include "services/backup/RecentBackupPaths.h"
#include "services/backup/VBackupPref.h"
#include "services/web/WebSettings.h"
#include "toolbox/dialogs/BackupPaths.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileFolderStream.h"
#include "toolbox/streams/VFileFolderUnStream.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr TbTypeCode kArchiveType = TbFourCC("Q9BK");
constexpr TbTypeCode kLogBackupType = TbFourCC("Q9BL");
constexpr TbTypeCode kCreator = TbFourCC("Q906");
constexpr uint32_t kBackupTimeSlice = 2;
constexpr uint32_t kBackupStackSize = 262144;
constexpr uint32_t kTicksPerSecond = 60;
constexpr uint32_t kWaitBoundTicks = 60;

VText T(const std::string& s) { return BackupPathText(s); }

bool Exists(const std::string& path) { return BackupItemExists(path); }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string WithExtension(const std::string& path, const char* extension) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
  return stem + extension;
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string DataBase() { return WithoutExtension(NameOf(Backup().place.dataFile)); }

BackupDatabasePlace CurrentPlace() {
  BackupDatabasePlace place;
  place.structureFile = NativePathOf(gDatabase.structureSpec);
  place.folder = FolderOf(place.structureFile);
  if (const SegmentInfo* first = Segment(1)) place.dataFile = NativePathOf(first->spec);
  struct stat st {};
  if (!place.dataFile.empty() && stat(place.dataFile.c_str(), &st) == 0) {
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    place.dataCreationDate = CivilDate{int16_t(local.tm_year + 1900), int16_t(local.tm_mon + 1), int16_t(local.tm_mday)};
    place.dataCreationTime = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  }
  return place;
}

void LoadSettings() { LoadBackupSettings(Backup().settings, Backup().place); }

void SaveSettings() {
  BackupProcessState& b = Backup();
  std::string problem;
  WriteBackupSettings(GetBackupSettingsPath(b.place), b.place, b.settings, &problem);
  if (!problem.empty()) LogServerLine("backup: the settings cannot be written: " + problem);
}

// The data's change mark: the engine's current operation number.
int64_t ChangeMark() { return JournalCurrentOperation(); }

// The backup gives way to the other processes this often, whatever its slice: a client's request
// that arrives meanwhile waits no longer than that (the scheduler looks at the sockets in between).
constexpr std::chrono::milliseconds kBackupTurn{2};

void GiveWayWhenTurnOver() {
  if (!InsideProcess()) return;
  const auto now = std::chrono::steady_clock::now();
  auto& turnBegan = CurrentBackupState().writing.turnBegan;
  if (now - turnBegan < kBackupTurn) return;
  YieldToScheduler();
  turnBegan = std::chrono::steady_clock::now();
}

}  // namespace

// The file an archive is being written to. The server runs on one thread, so the sync that closes
// the archive would stop every client for as long as the disk takes to write it all: the writeback
// is started as the archive grows and waited for a piece at a time, the other processes going on
// between the pieces, and what is left once the last piece is written is waited for the same way,
// so that closing sync finds nothing but the stream's last buffer.
struct ArchiveWriteback {
  std::string path;
  int fd = -1;
  uint64_t started = 0;  // the writeback is under way up to here
  uint64_t durable = 0;  // and has reached the disk up to here
  ~ArchiveWriteback() {
    if (fd >= 0) close(fd);
  }
};

namespace {
constexpr uint64_t kWritebackStep = 4ull << 20;
constexpr uint64_t kWaitPiece = 4ull << 20;

// The backup's waits for the disk, the clients served meanwhile. A ring is the process's own: a
// process forked from one that had made it lets its copy go and makes its own.
BackupDiskWait& DiskWait() {
  BackupWritingState& writing = CurrentBackupState().writing;
  if (!writing.diskWait || writing.diskWaitOwner != getpid()) {
    writing.diskWait = std::make_unique<BackupDiskWait>();
    writing.diskWaitOwner = getpid();
  }
  return *writing.diskWait;
}

void WaitForDiskInPieces(int fd, uint64_t from, uint64_t to) {
  while (from < to) {
    const uint64_t piece = std::min(kWaitPiece, to - from);
    DiskWait().WriteRange(fd, from, piece);
    from += piece;
    GiveWayWhenTurnOver();
  }
}

// What was started one step ago is waited for before the next step starts: the pages not yet on
// disk stay below two steps, so the kernel's throttle of a writer with too many of them does not
// hold the server either. With `all`, everything written so far is waited for.
void FollowWriteback(uint64_t written, bool all) {
  ArchiveWriteback& w = *CurrentBackupState().writing.writeback;
  if (!all && written < w.started + kWritebackStep) return;
  if (w.fd < 0) w.fd = open(w.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (w.fd < 0) return;
  WaitForDiskInPieces(w.fd, w.durable, w.started);
  w.durable = w.started;
  if (written > w.started) DiskWait().StartRange(w.fd, w.started, written - w.started);
  w.started = std::max(w.started, written);
  if (!all) return;
  WaitForDiskInPieces(w.fd, w.durable, w.started);
  w.durable = w.started;
  DiskWait().SyncData(w.fd);
}

// The archive file's length now (the stream's buffer not yet in it).
uint64_t ArchiveLength() {
  struct stat st {};
  return stat(CurrentBackupState().writing.writeback->path.c_str(), &st) == 0 ? uint64_t(st.st_size) : 0;
}

// The data file's pages the disk has not taken yet are written a piece at a time, other processes
// going on between the pieces, so that the flush at the snapshot (one step: no process may change
// the data while it writes) finds little left for its sync. A segment closed meanwhile is left.
constexpr off_t kSyncPiece = off_t(kWaitPiece);

int SegmentDescriptor(int32_t number) {
  const SegmentInfo* segment = Segment(number);
  return segment && segment->open ? TbNativeFileHandle(segment->refNum) : -1;
}

// With `durable`, each file's size and the places of its blocks are then made durable too, so that
// the flush's own sync has only the device to ask.
void SyncSegmentsInPieces(bool durable = false) {
  for (int32_t i = 1; i <= SegmentCount(); ++i) {
    for (off_t at = 0;; at += kSyncPiece) {
      const int fd = SegmentDescriptor(i);
      struct stat st {};
      if (fd < 0 || fstat(fd, &st) != 0 || at >= st.st_size) break;
      DiskWait().WriteRange(fd, uint64_t(at), uint64_t(kSyncPiece));
      GiveWayWhenTurnOver();
    }
    if (const int fd = SegmentDescriptor(i); durable && fd >= 0) DiskWait().SyncData(fd);
  }
}

}  // namespace

// The files an archive is made of or read from, read through the ring a little ahead of the copy:
// the data file of a busy server is seldom all in memory, and a read that waits for the disk in the
// copy itself would hold every client. Its own reads then find the pages in memory. The files are
// taken one after the other, as the copy takes them; `done` is how far the copy is.
class ReadAhead {
 public:
  explicit ReadAhead(const std::vector<std::string>& paths) : fBuffer(kPiece) {
    for (const std::string& path : paths) {
      const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      struct stat st {};
      if (fd >= 0 && fstat(fd, &st) == 0) fFiles.push_back({fd, uint64_t(st.st_size)});
      else if (fd >= 0) close(fd);
    }
  }
  ~ReadAhead() {
    for (const File& f : fFiles) close(f.fd);
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  void Keep(uint64_t done) {
    while (fFile < fFiles.size() && fFetched < done + kWindow) {
      File& f = fFiles[fFile];
      if (fAt >= f.size) {
        ++fFile;
        fAt = 0;
        continue;
      }
      const uint32_t piece = uint32_t(std::min<uint64_t>(kPiece, f.size - fAt));
      const int64_t got = DiskWait().Read(f.fd, fBuffer.data(), piece, fAt);
      if (got <= 0) {  // shorter than it was: the copy will say so
        fAt = f.size;
        continue;
      }
      fAt += uint64_t(got);
      fFetched += uint64_t(got);
      GiveWayWhenTurnOver();
    }
  }

 private:
  struct File {
    int fd;
    uint64_t size;
  };
  static constexpr uint32_t kPiece = 4u << 20;
  static constexpr uint64_t kWindow = 16ull << 20;
  std::vector<File> fFiles;
  std::vector<uint8_t> fBuffer;
  size_t fFile = 0;
  uint64_t fAt = 0;
  uint64_t fFetched = 0;
};

namespace {

// Other processes go on between the pieces of an archive; a stop request cancels it.
void StageProgress(BackupProgressStage stage, int32_t phase, uint32_t doneLow, uint32_t doneHigh, uint32_t allLow,
                   uint32_t allHigh, uint8_t* cancel) {
  *cancel = Backup().stopRequested ? 1 : 0;
  const uint64_t done = uint64_t(doneHigh) << 32 | doneLow;
  ReportBackupProgress(stage, phase, done, uint64_t(allHigh) << 32 | allLow, cancel);
  if (CurrentBackupState().writing.readAhead && (phase == 0 || phase == 1)) CurrentBackupState().writing.readAhead->Keep(done);
  if (CurrentBackupState().writing.writeback && phase == 1) FollowWriteback(ArchiveLength(), done >= (uint64_t(allHigh) << 32 | allLow));
  GiveWayWhenTurnOver();
}

// The progress call-backs of the four stages, one each as the streams take them.
void ArchiveProgress(int32_t phase, uint32_t doneLow, uint32_t doneHigh, uint32_t allLow, uint32_t allHigh,
                     uint8_t* cancel) {
  StageProgress(kStageArchive, phase, doneLow, doneHigh, allLow, allHigh, cancel);
}
void LogBackupProgress(int32_t phase, uint32_t doneLow, uint32_t doneHigh, uint32_t allLow, uint32_t allHigh,
                       uint8_t* cancel) {
  StageProgress(kStageLogBackup, phase, doneLow, doneHigh, allLow, allHigh, cancel);
}
void ArchiveVerifyProgress(int32_t phase, uint32_t doneLow, uint32_t doneHigh, uint32_t allLow, uint32_t allHigh,
                           uint8_t* cancel) {
  StageProgress(kStageArchiveVerify, phase, doneLow, doneHigh, allLow, allHigh, cancel);
}
void LogVerifyProgress(int32_t phase, uint32_t doneLow, uint32_t doneHigh, uint32_t allLow, uint32_t allHigh,
                       uint8_t* cancel) {
  StageProgress(kStageLogVerify, phase, doneLow, doneHigh, allLow, allHigh, cancel);
}

std::vector<BackupFileError> ErrorsOf(const VFileErrorStack& stack) {
  std::vector<BackupFileError> errors;
  for (int32_t n = 1; const VFileError* e = stack.GetError(n); ++n) {
    const VText& path = e->GetPath();
    const VText& message = e->GetMessage();
    std::vector<char> a(size_t(path.GetLength()) * 4 + 1), m(size_t(message.GetLength()) * 4 + 1);
    path.ToCString(a.data(), int32_t(a.size()), kCharSetUtf8);
    message.ToCString(m.data(), int32_t(m.size()), kCharSetUtf8);
    errors.push_back({a.data(), m.data()});
  }
  return errors;
}

// Running validations end first; a transaction still writing after the time-out stops the backup.
bool WaitForTransactions() {
  const BackupSettings& s = Backup().settings;
  const uint32_t start = TbTickCount();
  while (WriteSectionOwner() >= 0) {
    if (!s.waitForEndOfTransaction && TbTickCount() - start >= uint32_t(s.transactionTimeout) * kTicksPerSecond)
      return false;
    if (!InsideProcess()) return false;
    YieldToScheduler();
  }
  return true;
}

constexpr int16_t kBackupStartupMethodKind = 9, kBackupShutdownMethodKind = 10;

struct Run {
  CivilMoment scheduled, start;
  std::string archive, logBackup, aside;
  bool cut = false;
  bool journal = false;
  std::vector<std::string> deletedArchives, deletedLogs, entryNames;
  std::vector<uint64_t> entrySizes;
  std::vector<BackupFileError> errors;
};

// The first file of what was written under `path`: the path itself, or its first segment's once the
// stream cut it into segments.
std::string FirstFileOf(const std::string& path) {
  const std::string first = SegmentPath(path, 1);
  return !Exists(path) && Exists(first) ? first : path;
}

int16_t Verify(const std::string& written, Run* run, bool keepContents) {
  const std::string path = FirstFileOf(written);
  if (!Exists(path)) return -1;
  ReadAhead ahead({path});
  CurrentBackupState().writing.readAhead = &ahead;
  struct Done {
    ~Done() { CurrentBackupState().writing.readAhead = nullptr; }
  } done;
  VFileFolderUnStream reader;
  reader.SetProgressCallback(keepContents ? ArchiveVerifyProgress : LogVerifyProgress);
  reader.SetSegmentNameCallback(SegmentFileName);
  int16_t err = reader.SetArchivePath(T(path));
  if (err == 0) err = reader.ReadCatalog();
  if (err == 0 && keepContents) {
    for (int32_t n = 1; n <= reader.GetRawNames().GetCount(); ++n) {
      VText name(*reader.GetRawNames().GetElementString(n));
      std::vector<char> bytes(size_t(name.GetLength()) * 4 + 1);
      name.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
      run->entryNames.push_back(bytes.data());
      run->entrySizes.push_back(uint32_t(reader.GetDataSizes().GetLong(n)));
    }
  }
  if (err == 0) err = reader.ReadAll();
  if (err != 0 && err != kArchiveCancelled) run->errors = ErrorsOf(reader.GetErrorStack());
  return err;
}

void Packing(VFileFolderStream& stream, const std::string& path, TbTypeCode type) {
  const BackupSettings& s = Backup().settings;
  stream.SetArchiveFile(T(path));
  stream.SetFileType(type);
  stream.SetCreator(kCreator);
  // Every set carries its data's digests, compressed or not, so that a restore finds a changed byte.
  stream.SetCompression(s.compression == kArchiveNoCompression ? int32_t(kArchiveSealedNoCompression) : s.compression);
  stream.SetRedundancy(s.redundancy);
  stream.SetInterlacing(s.interlacing);
  stream.SetSegmentSize(s.segmentSizeMB > 0 ? uint32_t(s.segmentSizeMB) * 1048576u : 0);
  stream.SetProgressCallback(type == kLogBackupType ? LogBackupProgress : ArchiveProgress);
  stream.SetSegmentNameCallback(SegmentFileName);
  stream.SetBaseFolder(T(Backup().place.folder));
}

void AddFileEntry(VFileFolderStream& stream, const std::string& path, const std::string& tag) {
  if (!Exists(path)) return;
  stream.AddFile(new VFile(T(path), 0, 0, kFileKeepsExtension), nullptr, T(tag));
}

// The open structure is locked whole by the server, so a file of the archive's own would be refused
// as if another program wrote it: the archive reads it through a descriptor of the porting layer,
// which takes no part in the sharing, and gives the descriptor back (`fork`) once written.
void AddStructureEntry(VFileFolderStream& stream, const std::string& path, int16_t* fork) {
  if (TbOpenDataFork(&gDatabase.structureSpec, kTbFsRdPerm, fork) != kTbNoErr) {
    *fork = 0;
    AddFileEntry(stream, path, "StructFile");
    return;
  }
  auto* file = new VFile(T(path), 0, 0, kFileKeepsExtension);
  file->AttachOpenFile(*fork);
  stream.AddFile(file, nullptr, T("StructFile"));
}

// The data segments, first in the archive.
std::vector<std::string> SegmentPaths() {
  std::vector<std::string> paths;
  if (!Backup().settings.includeDataFile) return paths;
  for (int32_t i = 1; i <= SegmentCount(); ++i)
    if (const SegmentInfo* segment = Segment(i)) paths.push_back(NativePathOf(segment->spec));
  return paths;
}

// The entries: the data segments, their resource file, the structure and its resource file, the
// Preferences folder, the web folder, the files the user listed (from the last).
void AddArchiveEntries(VFileFolderStream& stream, int16_t* structureFork) {
  const BackupProcessState& b = Backup();
  const BackupSettings& s = b.settings;
  if (s.includeDataFile) {
    for (int32_t i = 1; i <= SegmentCount(); ++i) {
      const SegmentInfo* segment = Segment(i);
      char tag[16];
      std::snprintf(tag, sizeof tag, "Data-%4d", i);
      if (segment) AddFileEntry(stream, NativePathOf(segment->spec), tag);
    }
    AddFileEntry(stream, WithExtension(b.place.dataFile, ".Q9R"), "RezData");
  }
  if (s.includeStructureFile && Exists(b.place.structureFile)) {
    AddFileEntry(stream, WithExtension(b.place.structureFile, ".RSR"), "StructRezFile");
    AddStructureEntry(stream, b.place.structureFile, structureFork);
  }
  const std::string preferences = b.place.folder + "Preferences";
  if (Exists(preferences)) stream.AddFolder(T(preferences));
  // The web folder the web settings name goes along, unless it is (or holds) the database's folder.
  std::string web = LoadWebSettings(false).folder;
  if (!web.empty() && web.back() != '/') web += '/';
  if (!web.empty() && Exists(web) && FolderMayBeIncluded(web, b.place)) stream.AddFolder(T(web));
  for (auto item = s.includesFiles.rbegin(); item != s.includesFiles.rend(); ++item) {
    std::string path = *item;
    if (path.rfind("./", 0) == 0) path = b.place.folder + path.substr(2);
    if (path.empty() || !Exists(path)) continue;
    if (path.back() == '/') stream.AddFolder(T(path));
    else stream.AddPath(T(path));
  }
}

// A journal set aside by a cut whose backup never ended (the server stopped meanwhile) holds
// operations that lie in no journal backup, and the next cut would overwrite it. When the journal in
// use goes on from it, it takes the journal's name again with the records written since behind it,
// so the next journal backup holds them; another one is kept under a name no cut uses.
void JoinLeftoverJournal() {
  const JournalState journal = CurrentJournalState();
  if (!journal.inUse) return;
  const std::string aside = journal.path + ".old";
  if (!Exists(aside)) return;
  JournalReader leftover;
  const bool opened = leftover.Open(aside) == 0;
  if (opened && leftover.Header().sequence + 1 == journal.sequence && RejoinJournalFile(aside) == 0) {
    LogServerLine("backup: the journal set aside by a backup that did not end joins the journal again: " + aside);
    return;
  }
  const std::string kept = aside + "." + std::to_string(opened ? leftover.Header().sequence : 0);
  if (rename(aside.c_str(), kept.c_str()) == 0)
    LogServerLine("backup: the journal set aside by a backup that did not end is kept as " + kept);
  else
    LogServerLine("backup: the journal set aside by a backup that did not end cannot be kept: " + aside);
}

// The data file held as its last flush left it, the journal cut there. The flush and the cut are
// one step, made short: what the flush will put where the file on disk uses nothing is written
// ahead, and the disk is brought up to date, a piece at a time, twice (the second pass takes what
// the clients wrote during the first) and made durable, so that the flush leaves those chunks out
// and its syncs have nothing left to wait for.
int16_t TakeSnapshot(Run* run) {
  SyncSegmentsInPieces();
  if (int16_t err = WriteEngineChangesAhead()) return err;
  SyncSegmentsInPieces();
  SyncSegmentsInPieces(true);
  if (int16_t err = FlushCache()) return err;
  HoldDataFileWrites(true);
  run->journal = JournalIsOn();
  if (!run->journal) return 0;
  run->aside = CurrentJournalState().path + ".old";
  if (int16_t err = SwitchJournalFile(run->aside)) return err;
  run->cut = true;
  return 0;
}

// The stream written with its file's writeback followed.
int16_t WriteFollowed(VFileFolderStream& stream, const std::string& path, const std::vector<std::string>& sources) {
  ArchiveWriteback writeback{path};
  ReadAhead ahead(sources);
  CurrentBackupState().writing.writeback = &writeback;
  CurrentBackupState().writing.readAhead = &ahead;
  const int16_t err = stream.Write();
  CurrentBackupState().writing.writeback = nullptr;
  CurrentBackupState().writing.readAhead = nullptr;
  return err;
}

int16_t WriteLogBackup(Run* run) {
  const JournalState journal = CurrentJournalState();
  run->logBackup = LogBackupName(Backup().settings.destinationFolder, DataBase(), Backup().settings.currentBackupSet,
                                 journal.sequence - 1);
  VFileFolderStream stream;
  Packing(stream, UnfinishedName(run->logBackup), kLogBackupType);
  stream.SetBaseFolder(T(FolderOf(run->aside)));
  AddFileEntry(stream, run->aside, "");
  const int16_t err = WriteFollowed(stream, UnfinishedName(run->logBackup), {run->aside});
  if (err == kArchiveCancelled) return kBackupCancelled;
  if (err != 0) {
    run->errors = ErrorsOf(stream.GetErrorStack());
    return kBackupJournalWriteFailed;
  }
  return 0;
}

int16_t WriteArchive(Run* run) {
  int16_t structureFork = 0;
  int16_t err = 0;
  {
    VFileFolderStream stream;
    Packing(stream, UnfinishedName(run->archive), kArchiveType);
    AddArchiveEntries(stream, &structureFork);
    err = WriteFollowed(stream, UnfinishedName(run->archive), SegmentPaths());
    // What the clients wrote ahead of the flush meanwhile is on disk before the held flush runs.
    SyncSegmentsInPieces();
    HoldDataFileWrites(false);
    if (err != 0 && err != kArchiveCancelled) run->errors = ErrorsOf(stream.GetErrorStack());
  }
  if (structureFork != 0) TbCloseFile(structureFork);
  if (err == kArchiveCancelled) return kBackupCancelled;
  return err != 0 ? kBackupArchiveWriteFailed : 0;
}

int16_t VerifyAll(Run* run) {
  const int16_t archive = Verify(UnfinishedName(run->archive), run, true);
  if (archive == -1) return kBackupArchiveMissing;
  if (archive == kArchiveCancelled) return kBackupCancelled;
  if (archive != 0) return kBackupArchiveVerifyFailed;
  if (!run->journal) return 0;
  const int16_t log = Verify(UnfinishedName(run->logBackup), run, false);
  if (log == -1) return kBackupJournalMissing;
  if (log == kArchiveCancelled) return kBackupCancelled;
  return log != 0 ? kBackupJournalVerifyFailed : 0;
}

// What was written under its unfinished name takes the final one, segment by segment, the first
// last; the final path of its first file, empty when a rename failed.
std::string TakeFinalName(const std::string& final) {
  const std::string unfinished = UnfinishedName(final);
  if (Exists(unfinished)) return rename(unfinished.c_str(), final.c_str()) == 0 ? final : std::string();
  int32_t count = 0;
  while (count < 9999 && Exists(SegmentPath(unfinished, count + 1))) ++count;
  if (count == 0) return {};
  // Only the first segment's writeback was followed: the others reach the disk before they are named.
  for (int32_t k = count; k >= 1; --k) {
    const std::string from = SegmentPath(unfinished, k);
    if (const int fd = open(from.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
      fdatasync(fd);
      close(fd);
    }
    if (rename(from.c_str(), SegmentPath(final, k).c_str()) != 0) return {};
  }
  return SegmentPath(final, 1);
}

// The set takes its names: the journal backup first, the archive last, which makes the set whole.
// A segmented file is known by its first segment's path.
int16_t NameTheSet(Run* run) {
  if (run->journal) {
    const std::string log = TakeFinalName(run->logBackup);
    if (log.empty()) return kBackupJournalWriteFailed;
    run->logBackup = log;
  }
  const std::string archive = TakeFinalName(run->archive);
  if (archive.empty()) return kBackupArchiveWriteFailed;
  run->archive = archive;
  SyncFolder(Backup().settings.destinationFolder);
  return 0;
}


void RecordSuccess(Run* run) {
  BackupProcessState& b = Backup();
  BackupSettings& s = b.settings;
  s.lastBackupPath = run->archive;
  s.lastBackupLogPath = run->journal ? run->logBackup : std::string();
  s.lastBackupDate = run->start.date;
  s.lastBackupTime = run->start.time;
  ++s.currentBackupSet;
  // The structure remembers where its last backup went.
  SaveLastBackupPath(T(run->archive));
  AddRecentBackupPath(run->archive, kRecentArchives);
  AddRecentBackupPath(b.place.dataFile, kRecentDataFiles);
  AddRecentBackupPath(b.place.structureFile, kRecentStructureFiles);
  SaveSettings();
  VBackupJournal::FullBackup entry{run->archive, run->deletedArchives, s.lastBackupLogPath, run->deletedLogs,
                                   run->entryNames, run->entrySizes, run->scheduled, run->start, BackupNow()};
  if (b.log) b.log->LogFullBackup(entry);
}

// The block of a backup that did not take place, with what stopped it.
void LogAborted(const Run& run, int16_t state) {
  BackupProcessState& b = Backup();
  if (!b.log) return;
  std::string message = "Error during Backup.";
  if (state == kBackupCancelled) message = "Backup canceled by user.";
  else if (state == kBackupTransactionsRunning) message = "Process with transactions are running. The backup can not be started.";
  else if (state == kBackupNoDestination) message = "Destination folder can not be created : " + b.settings.destinationFolder;
  b.log->AddErrors(run.errors);
  b.log->LogBackupAborted(message, run.scheduled, run.start, BackupNow());
}

// The database method run before a backup, given 0: a result other than 0 cancels the backup. A
// database without it lets every backup go.
bool StartupMethodAllowsBackup() {
  MethodInvocation method;
  if (!method.SelectDatabaseMethod(kBackupStartupMethodKind)) return true;
  LanguageTaskScope scope;
  MethodArgumentList arguments(2);
  arguments.SetArgumentLong(0, 0);
  arguments.SetArgumentLong(1, 0);
  method.RunMethod(arguments);
  PendingRuntimeError() = 0;
  const LangValue* result = arguments.Slot(0);
  if (!result || (result->tag != kLangLong && result->tag != kLangReal)) return true;
  return result->tag == kLangLong ? result->longValue == 0 : std::lround(result->real) == 0;
}

// The database method run after a backup, given its outcome.
void RunShutdownMethod(int16_t state) {
  MethodInvocation method;
  if (!method.SelectDatabaseMethod(kBackupShutdownMethodKind)) return;
  LanguageTaskScope scope;
  MethodArgumentList arguments(2);
  arguments.SetArgumentLong(0, 0);
  arguments.SetArgumentLong(1, state);
  method.RunMethod(arguments);
  PendingRuntimeError() = 0;
}

void Undo(Run* run, int16_t state) {
  HoldDataFileWrites(false);
  std::vector<std::string> archives, logBackups;
  DeletePartialBackupSet(&archives, &logBackups);
  if (run->cut && RejoinJournalFile(run->aside) != 0)
    LogServerLine("backup: the journal set aside at " + run->aside + " could not be joined again");
  LogAborted(*run, state);
}

int16_t Steps(Run* run) {
  BackupProcessState& b = Backup();
  const BackupSettings& s = b.settings;
  JoinLeftoverJournal();
  if (!WaitForTransactions()) {
    // The backup does not start: an open backup dialog closes now, not after a retry.
    BackupEndedForDialog();
    return kBackupTransactionsRunning;
  }
  {
    std::unique_ptr<VFolder> made(CreateFolderPath(T(s.destinationFolder)));
    if (!made || !Exists(s.destinationFolder)) {
      std::error_code why;  // the folder layer answers no reason; the file system, asked again, does
      std::filesystem::create_directories(s.destinationFolder, why);
      LogServerLine("backup: the destination folder " + s.destinationFolder + " cannot be created" +
                    (why ? ": " + why.message() : std::string()));
      return kBackupNoDestination;
    }
  }
  DeleteUnfinishedFiles(s.destinationFolder, DataBase());
  if (s.eraseOldBackupBefore)
    DeleteOldBackupSets(&run->deletedArchives, &run->deletedLogs);
  run->archive = ArchiveName(s.destinationFolder, DataBase(), s.currentBackupSet + 1);
  if (TakeSnapshot(run) != 0) return kBackupJournalWriteFailed;
  if (run->journal)
    if (int16_t state = WriteLogBackup(run)) return state;
  if (int16_t state = WriteArchive(run)) return state;
  if (int16_t state = VerifyAll(run)) return state;
  return NameTheSet(run);
}

}  // namespace

void DeleteOldBackupSets(std::vector<std::string>* archives, std::vector<std::string>* logBackups) {
  const BackupSettings& s = Backup().settings;
  if (!s.setNumberEnable || s.setNumberValue <= 0) return;  // every set is kept
  // The set that keeping SetNumberValue sets lets go; older ones a smaller number left behind too.
  const int32_t oldest = s.currentBackupSet + 1 - s.setNumberValue;
  for (int32_t set = oldest; set >= 1 && set > oldest - 64; --set)
    DeleteBackupSet(s.destinationFolder, DataBase(), set, archives, logBackups);
}

void DeletePartialBackupSet(std::vector<std::string>* archives, std::vector<std::string>* logBackups) {
  const BackupSettings& s = Backup().settings;
  // Only one backup runs: every unfinished file of this database is the one cut short.
  DeleteUnfinishedFiles(s.destinationFolder, DataBase());
  DeleteBackupSet(s.destinationFolder, DataBase(), s.currentBackupSet + 1, archives, logBackups);
}

std::string MakeArchiveName() {
  const BackupSettings& s = Backup().settings;
  return ArchiveName(s.destinationFolder, DataBase(), s.currentBackupSet + 1);
}

std::string MakeLogBackupName() {
  const BackupSettings& s = Backup().settings;
  return LogBackupName(s.destinationFolder, DataBase(), s.currentBackupSet, CurrentJournalState().sequence);
}

void OpenServerBackupJournal() { Backup().log = std::make_unique<VBackupJournal>(BackupLogPath(Backup().place)); }

void CreateBackupObjects(bool createSettings) {
  BackupProcessState& b = Backup();
  b.place = CurrentPlace();
  LoadBackupSettings(b.settings, b.place, createSettings);
  b.scheduler = std::make_unique<VBackupScheduler>(b.settings);
  OpenServerBackupJournal();
  b.scheduler->Activate();
  b.open = true;
  const JournalIntegration& integration = LastJournalIntegration();
  if (!integration.journal.empty() && integration.number != b.integrationLogged) {
    const CivilMoment started = LocalMoment(integration.started), ended = LocalMoment(integration.ended);
    if (b.manualIntegration) b.log->LogManualIntegration(integration.journal, started, ended);
    else b.log->LogAutomaticIntegration(integration.journal, started, ended);
    b.integrationLogged = integration.number;
  }
  b.manualIntegration = false;
}

uint8_t StructureBackupPolicy() {
  TbHandle policy = GetPseudoResource(kBackupPolicyType, kBackupPolicyId, false);
  if (!policy || !*policy || TbGetHandleSize(policy) < 1) return 0;
  return uint8_t((*policy)[0]);
}

void InitBackup(bool readStructureFlag) {
  Backup().process = 0;
  JoinLeftoverJournal();
  CreateBackupObjects(readStructureFlag && StructureBackupPolicy() != 0);
}

int16_t BeginEngineBackup(bool journalInUse) {
  if (!WaitForTransactions()) return kBackupTransactionsRunning;
  if (journalInUse && JournalIsOn()) FlushJournal();
  ++Backup().engineBackups;
  return 0;
}

void EndEngineBackup(bool) {
  BackupProcessState& b = Backup();
  if (b.engineBackups > 0) --b.engineBackups;
}

void ReleaseBackupObjects() {
  BackupProcessState& b = Backup();
  b.scheduler.reset();
  b.log.reset();
  b.open = false;
}

void RunBackup() {
  BackupProcessState& b = Backup();
  b.backupState = kBackupRunningOrNone;
  if (b.busy || b.engineBackups > 0 || !gDatabase.dataFileOpen) return;
  b.busy = true;
  b.stopRequested = false;
  Run run;
  run.start = BackupNow();
  run.scheduled = b.scheduler ? b.scheduler->NextBackupTime(run.start) : run.start;
  LoadSettings();
  const int64_t mark = ChangeMark();
  if (!StartupMethodAllowsBackup()) {
    LogAborted(run, kBackupCancelled);
    RunShutdownMethod(kBackupCancelled);
    b.backupState = kBackupCancelled;
    b.busy = false;
    return;
  }
  int16_t state = Steps(&run);
  if (state == 0) {
    if (run.cut) unlink(run.aside.c_str());
    if (!b.settings.eraseOldBackupBefore)
      DeleteOldBackupSets(&run.deletedArchives, &run.deletedLogs);
    RecordSuccess(&run);
    b.changeMarkAtBackup = mark;
    LogServerLine("backup: " + run.archive);
  } else {
    Undo(&run, state);
    LogServerLine("backup: failed with " + std::to_string(state));
  }
  b.backupState = state;
  RunShutdownMethod(state);
  b.busy = false;
}

// A process ended from outside leaves the flag set, which is mended here.
bool BackupProcessRuns() {
  BackupProcessState& b = Backup();
  if (b.running != 0 && b.process != 0 && !LiveProcessEntry(b.process)) {
    b.running = 0;
    b.process = 0;
  }
  return b.running != 0;
}

void BackupProcessMain() {
  BackupProcessState& b = Backup();
  b.process = CurrentProcessNumber();
  // Due by the schedule: a failure is retried as the settings say. A requested backup is tried once,
  // so that whoever asked for it is answered its failure after that attempt.
  const bool requested = b.scheduler && b.scheduler->IsRequested();
  bool scheduled = !requested && b.scheduler && b.scheduler->IsDue(BackupNow());
  if (b.scheduler) b.scheduler->RequestBackup(false);
  int32_t attempts = b.settings.retryCountBeforeAbort;
  for (;;) {
    RunBackup();
    if (b.backupState == kBackupDone || !scheduled || !b.scheduler || b.scheduler->IsRequested()) break;
    const BackupSettings& s = b.settings;
    if (s.abortIfBackupFail && b.backupState != kBackupCancelled) {
      if (attempts <= 1) {
        b.backupState = kBackupSchedulerStopped;
        b.scheduler->Stop();
        if (b.log) b.log->LogSchedulerStopped(BackupNow());
        break;
      }
      --attempts;
    }
    if (s.retryAtNextScheduledDate || b.backupState == kBackupCancelled) {
      ++b.settings.dataChangeSkip;
      break;
    }
    DelayProcess(CurrentProcessNumber(), uint32_t(s.retryAfter > 0 ? s.retryAfter : 1) * kTicksPerSecond);
    YieldToScheduler();
    // Asked for meanwhile: the next attempt is the asker's, and its outcome ends the retries.
    if (b.scheduler && b.scheduler->IsRequested()) scheduled = false;
  }
  if (b.scheduler) b.scheduler->RequestBackup(false);  // whoever asked is answered by this outcome
  if (b.backupState == kBackupDone && b.scheduler && !b.scheduler->IsActive()) {
    b.scheduler->Activate();
    if (b.log) b.log->LogSchedulerStarted(BackupNow());
  }
  b.process = 0;
  b.running = 0;  // wakes whoever waits for the outcome
  BackupEndedForDialog();
  ShowBackupProgressOnPage(false, 2, 0, 0);  // a backup that failed midway leaves no gauge shown
}

int16_t StartBackupProcess() {
  BackupProcessState& b = Backup();
  if (BackupProcessRuns()) return b.process;
  static const unsigned char kName[] = "\x0d" "BackupProcess";
  // Set first: the new process may run to its end before its creation returns.
  b.running = 1;
  const int16_t n = NewLanguageProcess(BackupProcessMain, kBackupTimeSlice, kBackupStackSize, kName);
  if (n == 0) b.running = 0;
  return n;
}

bool EnsureBackupObjects() {
  BackupProcessState& b = Backup();
  if (!b.open && gDatabase.databaseOpen && gDatabase.dataFileOpen) InitBackup(true);
  return b.open;
}

void BackupPeriodicPass() {
  BackupProcessState& b = Backup();
  EnsureBackupObjects();
  if (b.open && !gDatabase.dataFileOpen) ReleaseBackupObjects();
  if (!b.open || !b.scheduler || b.busy || BackupProcessRuns()) return;
  if (!b.scheduler->IsDue(BackupNow())) return;
  const bool changed = ChangeMark() != b.changeMarkAtBackup;
  if (b.settings.dataChangeSkip == 0 || changed || b.scheduler->IsRequested()) {
    if (b.settings.dataChangeSkip != 0) b.settings.dataChangeSkip = 1;
    StartBackupProcess();
  } else {
    ++b.settings.dataChangeSkip;
  }
}

namespace {

// The caller sleeps in the scheduler until the backup process clears the flag; the bound wakes it
// now and then to notice a backup process ended from outside.
void WaitForBackupProcess() {
  BackupProcessState& b = Backup();
  const int16_t self = CurrentProcessNumber();
  while (BackupProcessRuns()) {
    if (self == 0) {
      RunSchedulerPass(true);
      continue;
    }
    SetProcessFlagWait(&b.running);
    DelayProcess(self, kWaitBoundTicks);
    YieldToScheduler();
    ClearProcessFlagWait(self);
  }
}

}  // namespace

int16_t BackupNowAndWait() {
  BackupProcessState& b = Backup();
  if (!EnsureBackupObjects()) return kArchiveFileMissing;
  if (InTransaction()) return b.backupState = kBackupInsideTransaction;
  if (BackupProcessRuns()) {  // a backup waiting to retry goes at once, and its attempt answers
    if (b.scheduler) b.scheduler->RequestBackup(true);
    DelayProcess(b.process, 0);
    WaitForBackupProcess();
    return b.backupState;
  }
  if (b.scheduler) b.scheduler->RequestBackup(true);
  if (StartBackupProcess() == 0) return kBackupArchiveWriteFailed;
  WaitForBackupProcess();
  return b.backupState;
}
