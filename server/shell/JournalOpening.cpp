// JournalOpening: the journal is read through once before anything is applied, so that one that
// cannot continue the data file is refused before the data file changes. A read-only data file is
// not brought up to date (that would write it) and takes no journal: it cannot change.
#include "server/shell/JournalOpening.h"
#include "server/shell/ServerShellState.h"

#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/JournalOperations.h"
#include "server/index/Journal.h"
#include "server/index/JournalFile.h"
#include "server/index/xBackupLogParser.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/FileProblems.h"
#include "server/shell/ServerLog.h"
#include "server/shell/ServerShellCodes.h"
#include "server/shell/VPrefsXMLData.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int16_t kBadJournal = 220;  // the journal cannot be replayed over the data file

JournalIntegration& Integration() { return TheServerShellState().journalIntegration; }

bool& LeaveJournal() { return TheServerShellState().leaveJournal; }

// The journal moved out of the way under a name of its own; 0 or the file error.
int16_t SetAside(const std::string& path) {
  std::string aside = path + ".not-integrated";
  std::error_code error;
  for (int n = 2; std::filesystem::exists(aside, error) && n < 1000; ++n) aside = path + ".not-integrated-" + std::to_string(n);
  std::filesystem::rename(path, aside, error);
  if (error) return kTbIoErr;
  LogServerLine("journal: " + path + " is not integrated; it is kept as " + aside);
  return 0;
}

std::string DataFolder() {
  const std::string data = NativePathOf(gDatabase.dataFileSpec);
  const size_t slash = data.rfind('/');
  return slash == std::string::npos ? std::string() : data.substr(0, slash + 1);
}

std::string StoredText() {
  VText text;
  if (!gDatabase.dataFileOpen || !DatabasePrefs()->GetText(kJournalPathKey, text) || text.GetLength() == 0) return {};
  std::vector<char> bytes(size_t(text.GetLength()) * 4 + 1);
  text.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
  return bytes.data();
}

// Beside the data file the name alone, so that the database folder can move with its journal.
std::string TextToStore(const std::string& path) {
  const std::string folder = DataFolder();
  if (!folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
      path.find('/', folder.size()) == std::string::npos)
    return path.substr(folder.size());
  return path;
}

int16_t Refuse(const std::string& path, const std::string& problem, int16_t code) {
  ShowFileProblem(path, "the journal " + problem, code);
  return kOpenMessageShown;
}

// What the journal holds: its first and last operation numbers; false when it cannot be read. The
// records' data are stepped over. Unmatched transaction marks do not stop the opening: the replay
// applies what was validated, and the journal's own opening closes a transaction left open.
bool ReadThrough(const std::string& path, int64_t* first, int64_t* last, int16_t* err) {
  xBackupLogParser parser(path);
  xBackupError error;
  if ((*err = parser.Open(&error)) != 0) return false;
  if (const int16_t marks = parser.Analyse(&error, false); marks != 0)
    LogServerLine("journal: transaction marks that do not match in " + path);
  *first = parser.Header().firstOperation;
  *last = parser.LastOperation();
  return true;
}

int16_t CatchUp(const std::string& path) {
  int64_t first = 0, last = 0;
  int16_t err = 0;
  if (!ReadThrough(path, &first, &last, &err)) return Refuse(path, "cannot be read", err);
  const int64_t held = DirectoryHead().lastOperation;
  if (first > held)
    return Refuse(path,
                  "begins after operation " + std::to_string(first) + " but the data file holds operations up to " +
                      std::to_string(held) + " only",
                  kBadJournal);
  if (last < held)
    return Refuse(path,
                  "ends at operation " + std::to_string(last) + ", before the data file's last operation " +
                      std::to_string(held) + "; move it away to start a new one",
                  kBadJournal);
  if (last == held) return 0;
  JournalFault fault;
  if (!CheckJournalOperations(path, last, &fault))
    return Refuse(path,
                  "has a damaged record at byte " + std::to_string(fault.offset) + " (operation " +
                      std::to_string(fault.operation) + "): " + fault.reason + "; nothing of it was applied",
                  kBadJournal);
  LogServerLine("journal: replaying operations " + std::to_string(held + 1) + " to " + std::to_string(last) +
                " of " + path);
  const int64_t started = std::time(nullptr);
  if ((err = ReplayJournal(last, false)) != 0)
    return Refuse(path, "has an operation that could not be applied after operation " +
                            std::to_string(DirectoryHead().lastOperation), err);
  Integration() = JournalIntegration{path, started, int64_t(std::time(nullptr)), Integration().number + 1};
  return 0;
}

}  // namespace

const JournalIntegration& LastJournalIntegration() { return Integration(); }

void ForgetJournalIntegration() { Integration() = JournalIntegration{{}, 0, 0, Integration().number}; }

int16_t ReplayJournal(int64_t journalRange, bool checkFirst) {
  const std::string path = RecordedJournalPath();
  if (checkFirst) {
    xBackupLogParser parser(path);
    if (int16_t err = parser.Open(nullptr)) return err;
  }
  return ReplayJournalOperations(path, journalRange);
}

void LeaveJournalAtNextOpening() { LeaveJournal() = true; }

std::string RecordedJournalPath() {
  const std::string text = StoredText();
  if (text.empty() || text[0] == '/') return text;
  return DataFolder() + text;
}

int16_t RecordJournalInDataFile(const char* path) {
  if (!gDatabase.dataFileOpen || DataFileIsReadOnly()) return 0;
  const std::string text = path && *path ? TextToStore(path) : std::string();
  if (text == StoredText()) return 0;
  VText value;
  value.FromCString(text.c_str(), kCharSetUtf8);
  return DatabasePrefs()->SetText(kJournalPathKey, value) ? 0 : kTbIoErr;
}

int16_t OpenDatabaseJournal() {
  const std::string path = RecordedJournalPath();
  if (path.empty() || DataFileIsReadOnly()) {
    CloseJournal();
    return 0;
  }
  TbFileSpec spec{};
  if (TbOSErr made = MakeFileSpecFromPath(path.c_str(), &spec, 0); made != 0 && made != kTbFnfErr)
    return Refuse(path, "has no place to be made", made);
  const bool leave = std::exchange(LeaveJournal(), false);
  if (SpecExists(spec) && leave) {
    if (int16_t err = SetAside(path)) return Refuse(path, "cannot be set aside", err);
  } else if (SpecExists(spec)) {
    if (int16_t err = CatchUp(path)) return err;
  }
  if (!SpecExists(spec)) {
    LogServerLine("journal: " + path + " is missing; a new one begins at operation " +
                  std::to_string(DirectoryHead().lastOperation));
  }
  if (int16_t err = OpenJournal(&spec)) return Refuse(path, "cannot be opened", err);
  LogServerLine("journal: " + path);
  return 0;
}
