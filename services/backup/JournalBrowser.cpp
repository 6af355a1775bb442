// The dialog's area "xBackupPlugin" holds the grid of the journal's operations (JournalGridView),
// one row per operation; the row clicked is the operation to bring the database back to, and
// "b_Integrate" follows the choice.
#include "services/backup/JournalBrowser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "app/shell/UsersAndGroups.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormWindow.h"
#include "language/callback/EngineCallBack.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/index/Journal.h"
#include "services/backup/BackupPaths.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupRollback.h"
#include "services/backup/JournalGrid.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/graphics/VShape.h"

namespace {

constexpr int16_t kOperationNames = 3039;
constexpr int16_t kBrowserTexts = 3100;
constexpr int16_t kUnreadableJournalText = 85;
constexpr int16_t kConfirmRollbackText = 100;
// CellText looks up a name for kinds 1 to 15 and leaves the cell empty for a kind outside that
// range.
constexpr int16_t kLastOperationType = 15;
constexpr char kList[] = "xBackupPlugin";
constexpr int16_t kSelBeginBackup = 443, kSelEndBackup = 444;
// Takes the place of the parser's error when no journal is in use: a non-zero result shows the
// unreadable text and bars the rollback.
constexpr int16_t kNoJournal = 208;

std::string IndString(int16_t list, int16_t index) {
  unsigned char text[256];
  TbGetIndString(text, list, index);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string Pascal(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// Text beyond 255 bytes is cut, since the length must fit the first byte.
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

// The old parser and choice go first, so a failure leaves Count() at 0 even though fFirst and
// fLast keep their former numbers.
int16_t JournalBrowser::Open(const std::string& path) {
  fParser.reset();
  fSelected = 0;
  auto parser = std::make_unique<xBackupLogParser>(path);
  if (int16_t err = parser->Open(nullptr)) return err;
  // Unmatched marks do not stop the browsing: the journal is listed all the same, while another
  // error drops the new parser.
  if (int16_t err = parser->Analyse(nullptr, true); err != 0 && err != kJournalMarksUnmatched) return err;
  fFirst = parser->Header().firstOperation;
  fLast = parser->LastOperation();
  fParser = std::move(parser);
  return 0;
}

// Rows can be asked for in random order, because the parser is positioned anew for each one. With
// fFirst 100, row 3 seeks the place after operation 102 and reads the next one, which must carry
// number 103; a failed seek or another number gives false.
bool JournalBrowser::Operation(int64_t row, JournalRecord* record) {
  if (!fParser || row < 1 || row > Count()) return false;
  if (fParser->PositionAfter(fFirst + row - 1) == 0) return false;
  return fParser->ReadNextOperation(record) && record->operation == fFirst + row;
}

std::string JournalBrowser::CellText(int16_t kind, int64_t row) {
  JournalRecord record;
  if (!Operation(row, &record)) return {};
  const JournalRecordHead& h = record.head;
  // For kinds up to the modified record the head's first value is a table number; for the others
  // the table cell stays empty.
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

// The value is not decoded here: the record's bytes from the journal go to the engine's call-back
// with a small description naming the table, and the answer comes back in the block. The text is
// therefore the value as that operation wrote it.
std::string JournalBrowser::FieldText(int64_t row, int16_t table, int16_t field) {
  constexpr int16_t kSelRecordBlockFieldText = 128;
  constexpr int32_t kDescriptionTableAt = 18;
  constexpr size_t kMostShown = 255;
  JournalRecord record;
  if (table <= 0 || field <= 0 || !Operation(row, &record)) return {};
  const JournalRecordHead& h = record.head;
  if (h.kind != kJournalNewRecord && h.kind != kJournalModifiedRecord) return {};
  // A field number has meaning only within its own table, so a record of another table shows
  // nothing.
  if (h.first != table || record.data.empty()) return {};
  // Zero except for the table number, which takes bytes 18 and 19 of the 24.
  uint8_t description[24] = {};
  std::memcpy(description + kDescriptionTableAt, &table, sizeof table);
  TbHandle packed = TbNewHandle(int32_t(record.data.size()));
  if (!packed) return {};
  std::memcpy(*packed, record.data.data(), record.data.size());
  EngineBlock block;
  block.first = reinterpret_cast<intptr_t>(description);
  block.handle = reinterpret_cast<intptr_t>(packed);
  block.second = field;
  DispatchEngineCallBack(kSelRecordBlockFieldText, &block);
  std::string text = block.error == 0 ? Pascal(block.secondText) : std::string();
  // A text or picture comes as a copy of its data, which is ours.
  if (auto* data = reinterpret_cast<TbHandle>(block.valueHandle)) {
    // The length in the block bounds the copy, and 255 bytes are the most the grid draws of a
    // cell. The handle is disposed of even when the call-back reports an error.
    if (block.error == 0 && block.seventh > 0 && *data)
      text.assign(reinterpret_cast<const char*>(*data), std::min<size_t>(size_t(block.seventh), kMostShown));
    TbDisposeHandle(data);
  }
  TbDisposeHandle(packed);
  return text;
}

// Both parts are reduced to 32 bits and their sum wraps: with fFirst 4294967295, row 2 is headed
// 1.
std::string JournalBrowser::RowHeader(int64_t row) const {
  return std::to_string(uint32_t(uint64_t(fFirst) & 0xFFFFFFFFu) + uint32_t(row));
}

// A refused row leaves the former choice in place. Without a journal Count() is 0, so row 0 alone
// is accepted.
void JournalBrowser::Select(int64_t row) {
  if (row >= 0 && row <= Count()) fSelected = row;
}

std::string LastBackupToRestore() {
  const std::string& path = Backup().settings.lastBackupPath;
  return !path.empty() && BackupItemExists(path) ? path : std::string();
}

namespace {

// The grid over the form's area, a child of the form's view (which deletes it with the window).
JournalGridView* PlaceGrid(DialogContext* c, JournalBrowser& browser, std::function<void()> chosen) {
  // Without the window, its view or the area there is no grid; no row can then be clicked, and
  // "b_Integrate" stays disabled.
  auto* form = static_cast<VFormContext*>(c->form);
  VFormWindow* window = form ? form->FindWindow() : nullptr;
  VFormObject* area = form ? form->FindFormObjectByVariable(kList) : nullptr;
  if (!window || !window->GetView() || !area) return nullptr;
  const ObjectRect r = area->GetWindowRect();
  // The area is given by its edges but the shape wants a size: left 10 and right 410 make a width
  // of 400.
  const VRect place(r.left, r.top, r.right - r.left, r.bottom - r.top);
  return new JournalGridView(window->GetView(), &place, browser, std::move(chosen));
}

// The scheduler of backups is held while the browser is open.
struct HeldScheduler {
  bool wasActive = false;
  HeldScheduler() {
    // Remembers whether the scheduler was running, so that one already stopped is not started at
    // the end.
    if (Backup().scheduler && (wasActive = Backup().scheduler->IsActive())) Backup().scheduler->Stop();
  }
  ~HeldScheduler() {
    // The scheduler is looked up again rather than kept from the constructor, since the record may
    // hold another one, or none, by now.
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
    // A begin that failed counts as ended, so End() sends no 444 for a backup that never began.
    ended = error != 0;
  }
  void End() {
    // Sends the end once, whether it is reached by the explicit call or by the destructor on an
    // early return.
    if (std::exchange(ended, true)) return;
    EngineBlock block;
    block.flag = journal ? 1 : 0;
    DispatchEngineCallBack(-kSelEndBackup, &block);
  }
  ~EngineBackup() { End(); }
};

}  // namespace

int16_t OpenJournalBrowser() {
  // Declared first and so destroyed last: the scheduler stays held through the rollback in the
  // final return.
  HeldScheduler held;
  JournalBrowser browser;
  const bool backupExists = !LastBackupToRestore().empty();
  const JournalState journal = CurrentJournalState();
  EngineBackup engine(journal.inUse);
  if (engine.error != 0) return engine.error;
  // An error here does not end the function: the dialog still opens, with the unreadable text as
  // its header, and closing it answers 1.
  const int16_t read = journal.inUse ? browser.Open(journal.path) : kNoJournal;
  // Captured by reference and called from the grid, so the browser and this function object must
  // outlive the dialog; as locals of this function they do.
  const auto choose = [&](DialogContext* c) { EnableDialogObject(c, "b_Integrate", browser.MayIntegrate(backupExists)); };
  SystemDialogRun run;
  run.fill = [&](DialogContext* c) {
    unsigned char text[256];
    ToPascal(read != 0 ? IndString(kBrowserTexts, kUnreadableJournalText) : std::string(), text);
    SetDialogVariableText(c, "mHeader", text);
  };
  // The dialog is retained while the grid is placed and the button set, and again around each
  // change of choice, so that it is not released in the middle of either.
  run.opened = [&](DialogContext* c) {
    RetainDialog(c);
    PlaceGrid(c, browser, [&choose, c] {
      RetainDialog(c);
      choose(c);
      ReleaseDialog(c);
    });
    choose(c);
    ReleaseDialog(c);
  };
  run.read = choose;
  const std::optional<bool> accepted = RunSystemDialog("BackupLogReader", run);
  // Ended on each outcome and before the question is put, so the engine's backup is not held while
  // the user decides.
  engine.End();
  // An absent answer counts as a cancel. The choice is tested again here, because without a row
  // SelectedOperation() would hand operation 0 to the rollback.
  if (!accepted || !*accepted || read != 0 || !browser.MayIntegrate(backupExists)) return 1;
  unsigned char question[256];
  ToPascal(IndString(kBrowserTexts, kConfirmRollbackText), question);
  if (!ShowConfirmDialog(nullptr, question)) return 1;
  return RollBackTo(browser.SelectedOperation());
}
