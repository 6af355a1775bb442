// The dialog's list "xBackupPlugin" holds one row per operation (the latest ones when the journal is
// very long), its columns under the titles of the header; the row clicked is the operation to bring
// the database back to, and "b_Integrate" follows the choice.
#include "services/backup/JournalBrowser.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "app/shell/UsersAndGroups.h"
#include "language/callback/EngineCallBack.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbResources.h"
#include "server/index/Journal.h"
#include "services/backup/BackupPaths.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupRollback.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"

namespace {

constexpr int16_t kOperationNames = 3039;
constexpr int16_t kBrowserTexts = 3100;
constexpr int16_t kUnreadableJournalText = 85;
constexpr int16_t kConfirmRollbackText = 100;
constexpr int16_t kColumnTitles = 3040;
constexpr int16_t kLastOperationType = 15;
constexpr int64_t kMostRows = 10000;  // a longer journal shows its latest operations
constexpr char kList[] = "xBackupPlugin";
constexpr int16_t kSelBeginBackup = 443, kSelEndBackup = 444;
constexpr int16_t kNoJournal = 208;

std::string IndString(int16_t list, int16_t index) {
  unsigned char text[256];
  TbGetIndString(text, list, index);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string Pascal(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

void ToPascal(const std::string& s, unsigned char out[256]) {
  const size_t n = s.size() > 255 ? 255 : s.size();
  out[0] = uint8_t(n);
  s.copy(reinterpret_cast<char*>(out + 1), n);
}

std::string TableText(int16_t table) {
  if (table <= 0) return {};
  unsigned char name[256] = {0};
  StructureTableName(table, name);
  return Pascal(name);
}

std::string UserText(int16_t user) {
  const UserRecord* record = GetUserRecord(CurrentUsersAndGroups(), user);
  return record ? record->Name() : std::string();
}

TbDateTimeRec Stamp(uint32_t seconds) {
  TbDateTimeRec date{};
  TbSecondsToDate(seconds, &date);
  return date;
}

std::string Format(const char* format, int a, int b, int c) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

int16_t JournalBrowser::Open(const std::string& path) {
  fParser.reset();
  fSelected = 0;
  auto parser = std::make_unique<JournalParser>();
  if (int16_t err = parser->Open(path)) return err;
  if (int16_t err = parser->Analyse(true); err != 0 && err != kJournalMarksUnmatched) return err;
  fFirst = parser->Header().firstOperation;
  fLast = parser->LastOperation();
  fParser = std::move(parser);
  return 0;
}

bool JournalBrowser::Operation(int64_t row, JournalRecord* record) {
  if (!fParser || row < 1 || row > Count()) return false;
  if (fParser->PositionAfter(fFirst + row - 1) == 0) return false;
  return fParser->ReadNextOperation(record) && record->operation == fFirst + row;
}

std::string JournalBrowser::CellText(int16_t kind, int64_t row) {
  JournalRecord record;
  if (!Operation(row, &record)) return {};
  const JournalRecordHead& h = record.head;
  const bool recordOperation = h.kind <= kJournalModifiedRecord;
  switch (kind) {
    case kJournalColumnOperation:
      return h.kind >= 1 && h.kind <= kLastOperationType ? IndString(kOperationNames, h.kind) : std::string();
    case kJournalColumnTable: return recordOperation ? TableText(h.first) : std::string();
    case kJournalColumnUser: return UserText(h.user);
    case kJournalColumnDate: {
      const TbDateTimeRec d = Stamp(h.time);
      return Format("%02d/%02d/%04d", d.month, d.day, d.year);
    }
    case kJournalColumnTime: {
      const TbDateTimeRec d = Stamp(h.time);
      return Format("%02d:%02d:%02d", d.hour, d.minute, d.second);
    }
    case kJournalColumnFirstValue: return std::to_string(h.first);
    case kJournalColumnRecord: return std::to_string(h.record);
    case kJournalColumnLength: return std::to_string(h.length);
    default: return {};
  }
}

std::string JournalBrowser::RowHeader(int64_t row) const {
  return std::to_string(uint32_t(uint64_t(fFirst) & 0xFFFFFFFFu) + uint32_t(row));
}

void JournalBrowser::Select(int64_t row) {
  if (row >= 0 && row <= Count()) fSelected = row;
}

std::string LastBackupToRestore() {
  const std::string& path = Backup().settings.lastBackupPath;
  return !path.empty() && BackupItemExists(path) ? path : std::string();
}

namespace {

// One line of the list: the row's header and its five columns.
std::string RowLine(JournalBrowser& browser, int64_t row) {
  std::string line = browser.RowHeader(row);
  for (int16_t kind = 1; kind <= kJournalBrowserColumns; ++kind) line += "  " + browser.CellText(kind, row);
  return line;
}

// The rows from the browser's row `from` on, as the list's lines.
void ShowRows(DialogContext* c, JournalBrowser& browser, int64_t from) {
  NewDialogTextArray(c, kList);
  unsigned char text[256];
  for (int64_t row = from; row <= browser.Count(); ++row) {
    ToPascal(RowLine(browser, row), text);
    SetDialogArrayElementText(c, kList, 0, text);
  }
}

// The list's chosen line (0 none).
int32_t ChosenLine(DialogContext* c) {
  int32_t line = 0;
  InDialogScope(c, kList, [&](const unsigned char* name) {
    LangValue value;
    ReadScopeVariable(name, value);
    if (value.array.current >= 1 && value.array.current <= value.array.count) line = value.array.current;
  });
  return line;
}

// The scheduler of backups is held while the browser is open.
struct HeldScheduler {
  bool wasActive = false;
  HeldScheduler() {
    if (Backup().scheduler && (wasActive = Backup().scheduler->IsActive())) Backup().scheduler->Stop();
  }
  ~HeldScheduler() {
    if (wasActive && Backup().scheduler) Backup().scheduler->Activate();
  }
};

}  // namespace

namespace {

// The engine's backup begun (the call-back's 443) for the time of the dialog, ended (444) before a
// rollback closes the database.
struct EngineBackup {
  bool journal;
  int16_t error = 0;
  bool ended = false;
  explicit EngineBackup(bool journalInUse) : journal(journalInUse) {
    EngineBlock block;
    block.flag = journal ? 1 : 0;
    DispatchEngineCallBack(-kSelBeginBackup, &block);
    error = block.error;
    ended = error != 0;
  }
  void End() {
    if (std::exchange(ended, true)) return;
    EngineBlock block;
    block.flag = journal ? 1 : 0;
    DispatchEngineCallBack(-kSelEndBackup, &block);
  }
  ~EngineBackup() { End(); }
};

}  // namespace

int16_t OpenJournalBrowser() {
  HeldScheduler held;
  JournalBrowser browser;
  const bool backupExists = !LastBackupToRestore().empty();
  const JournalState journal = CurrentJournalState();
  EngineBackup engine(journal.inUse);
  if (engine.error != 0) return engine.error;
  const int16_t read = journal.inUse ? browser.Open(journal.path) : kNoJournal;
  const int64_t from = browser.Count() > kMostRows ? browser.Count() - kMostRows + 1 : 1;
  const auto choose = [&](DialogContext* c) {
    const int32_t line = ChosenLine(c);
    browser.Select(line == 0 ? 0 : from - 1 + line);
    EnableDialogObject(c, "b_Integrate", browser.MayIntegrate(backupExists));
  };
  SystemDialogRun run;
  run.fill = [&](DialogContext* c) {
    unsigned char text[256];
    std::string header;
    for (int16_t kind = 1; kind <= kJournalBrowserColumns; ++kind) header += "  " + IndString(kColumnTitles, kind);
    ToPascal(read != 0 ? IndString(kBrowserTexts, kUnreadableJournalText) : header, text);
    SetDialogVariableText(c, "mHeader", text);
    ShowRows(c, browser, from);
  };
  run.opened = [&](DialogContext* c) {
    RetainDialog(c);
    choose(c);
    ReleaseDialog(c);
  };
  run.object = [&](DialogContext* c, const unsigned char* name) {
    if (!EqualPascalToCString(name, kList)) return;
    RetainDialog(c);
    choose(c);
    ReleaseDialog(c);
  };
  run.read = choose;
  const std::optional<bool> accepted = RunSystemDialog("BackupLogReader", run);
  engine.End();
  if (!accepted || !*accepted || read != 0 || !browser.MayIntegrate(backupExists)) return 1;
  unsigned char question[256];
  ToPascal(IndString(kBrowserTexts, kConfirmRollbackText), question);
  if (!ShowConfirmDialog(nullptr, question)) return 1;
  return RollBackTo(browser.SelectedOperation());
}
