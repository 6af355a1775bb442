// The dialog has no grid of its own to draw (the forms runtime draws a plug-in area's frame only):
// it shows the latest operations as lines of text inside the area, and the operation to bring the
// database back to is typed in; everything else follows the browser's rules.
#include "services/backup/JournalBrowser.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/shell/UsersAndGroups.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbResources.h"
#include "server/index/Journal.h"
#include "services/backup/BackupPaths.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupRollback.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"

namespace {

constexpr int16_t kOperationNames = 3039;
constexpr int16_t kBrowserTexts = 3100;
constexpr int16_t kUnreadableJournalText = 85;
constexpr int16_t kChooseOperationText = 86;
constexpr int16_t kConfirmRollbackText = 100;
constexpr int16_t kColumnTitles = 3040;
constexpr int16_t kLastOperationType = 15;
constexpr int16_t kShownRows = 10;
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

void ShowRows(DialogContext* c, JournalBrowser& browser) {
  const int64_t from = browser.Count() > kShownRows ? browser.Count() - kShownRows + 1 : 1;
  for (int16_t i = 0; i < kShownRows; ++i) {
    const int64_t row = from + i;
    unsigned char text[256];
    ToPascal(row <= browser.Count() ? RowLine(browser, row) : std::string(), text);
    SetDialogVariableText(c, ("mess" + std::to_string(i)).c_str(), text);
  }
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

int16_t OpenJournalBrowser() {
  HeldScheduler held;
  JournalBrowser browser;
  const bool backupExists = !LastBackupToRestore().empty();
  const JournalState journal = CurrentJournalState();
  const int16_t read = journal.inUse ? browser.Open(journal.path) : kNoJournal;
  std::string typed;
  SystemDialogRun run;
  run.fill = [&](DialogContext* c) {
    unsigned char text[256];
    std::string header;
    for (int16_t kind = 1; kind <= kJournalBrowserColumns; ++kind) header += "  " + IndString(kColumnTitles, kind);
    ToPascal(header, text);
    SetDialogVariableText(c, "mHeader", text);
    ToPascal(IndString(kBrowserTexts, kChooseOperationText), text);
    SetDialogVariableText(c, "mChoose", text);
    text[0] = 0;
    SetDialogVariableText(c, "Ent0", text);
    ShowRows(c, browser);
    if (read != 0) {
      ToPascal(IndString(kBrowserTexts, kUnreadableJournalText), text);
      SetDialogVariableText(c, "mess0", text);
    }
  };
  run.opened = [&](DialogContext* c) { EnableDialogObject(c, "b_Integrate", backupExists && read == 0); };
  run.read = [&](DialogContext* c) {
    unsigned char text[256] = {0};
    GetDialogVariableText(c, "Ent0", text);
    typed = Pascal(text);
  };
  const std::optional<bool> accepted = RunSystemDialog("BackupLogReader", run);
  if (!accepted || !*accepted || read != 0) return 1;
  char* end = nullptr;
  const long long operation = std::strtoll(typed.c_str(), &end, 10);
  if (typed.empty() || *end != 0) return 1;
  browser.Select(operation - browser.FirstNumber());
  if (!browser.MayIntegrate(backupExists) || browser.SelectedOperation() != operation) return 1;
  unsigned char question[256];
  ToPascal(IndString(kBrowserTexts, kConfirmRollbackText), question);
  if (!ShowConfirmDialog(nullptr, question)) return 1;
  return RollBackTo(browser.SelectedOperation());
}
