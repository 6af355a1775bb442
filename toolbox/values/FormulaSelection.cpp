#include "toolbox/values/FormulaSelection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/values/VArrayListOf.h"

namespace {

bool No() { return false; }
bool NoTable(int16_t) { return false; }
void NoChange(int16_t, bool) {}
int32_t None(int16_t) { return 0; }
int32_t NoRecord(int16_t) { return -1; }
int32_t NoRecordAt(int32_t, int16_t) { return -1; }
void NoPosition(int16_t, int32_t) {}
bool CannotLocate(int16_t, int32_t) { return false; }
bool CannotLoad(int32_t, int16_t) { return false; }
void Nothing() {}
void NothingFor(int16_t) {}
void NoSet(int16_t, const int32_t*, int32_t) {}
void NoFormula(TbHandle, int16_t) {}
void NoFlag(bool) {}
void NoProgress(const unsigned char*) {}
void NoUpdate(int32_t, int32_t) {}
void EmptyText(unsigned char* text) { text[0] = 0; }
void EmptyName(int16_t, unsigned char* name) { name[0] = 0; }
int16_t NoCurrentTable() { return 0; }
bool NoEditor(int16_t, TbHandle, bool, uint32_t) { return false; }

}  // namespace

template <>
const FormulaSelectionServices ServiceHook<FormulaSelectionServices>::kStandard = {
    .onServer = No,
    .refreshStructureIfStale = Nothing,
    .tableStateBit = NoTable,
    .setTableStateBit = NoChange,
    .selectionSize = None,
    .selectionPosition = None,
    .setSelectionPosition = NoPosition,
    .currentRecord = NoRecord,
    .selectionRecord = NoRecordAt,
    .canLocateRecord = CannotLocate,
    .loadRecord = CannotLoad,
    .recordLoaded = NoTable,
    .loadedReadOnly = NoTable,
    .recordModified = NoTable,
    .saveRecord = NothingFor,
    .unloadRecord = NothingFor,
    .storeLockedSet = NoSet,
    .executeFormula = NoFormula,
    .errorStops = No,
    .errorPending = No,
    .clearPendingError = Nothing,
    .interrupted = No,
    .setInterrupted = NoFlag,
    .beginProgress = NoProgress,
    .updateProgress = NoUpdate,
    .endProgress = Nothing,
    .progressTitle = EmptyText,
    .tableName = EmptyName,
    .setOK = NoFlag,
    .closePendingDebugWindow = Nothing,
    .redrawCurrentWindow = Nothing,
    .currentTable = NoCurrentTable,
    .runFormulaEditor = NoEditor,
    .queryByFormula = NoFormula,
};

namespace {

constexpr int16_t kDimmedMenus = 7;  // the application's first menu and six after it

// Records at 18,000,000 and up are a transaction's, which the server always holds.
constexpr int32_t kTransactionRecordBase = 17999999;

// The title: the first part followed by the table's name, at most 255 characters.
void ProgressTitle(const FormulaSelectionServices& s, int16_t table, unsigned char* title) {
  s.progressTitle(title);
  unsigned char name[256];
  s.tableName(table, name);
  const int n = std::min<int>(name[0], 255 - title[0]);
  std::memcpy(title + 1 + title[0], name + 1, size_t(n));
  title[0] = uint8_t(title[0] + n);
}

// The record at position i, loaded and, unless it was done already, run through the formula and
// saved when it changed; a record read-only because another process holds it joins the list.
void ApplyToPosition(const FormulaSelectionServices& s, TbHandle formula, int16_t table, int32_t i, bool firstDone,
                     VArrayListOf<int32_t>& locked) {
  if (!firstDone) {
    const int32_t record = s.selectionRecord(i, table);
    if (s.onServer() && record <= kTransactionRecordBase && !s.canLocateRecord(table, record)) return;
    s.loadRecord(record, table);
  }
  if (!s.recordLoaded(table)) return;
  const int32_t current = s.currentRecord(table);
  if (!firstDone) {
    s.setSelectionPosition(table, i);
    s.executeFormula(formula, table);
  }
  // A formula that made another record current leaves that record to its own saving.
  if (s.currentRecord(table) == current && s.recordLoaded(table) && !s.errorPending() && s.recordModified(table))
    s.saveRecord(table);
  if (s.loadedReadOnly(table)) locked.Add(s.selectionRecord(i, table));
}

void DimMenus(bool dim, std::vector<TbMenuHandle>& dimmed) {
  if (dim) {
    const int16_t count = std::min<int16_t>(TbCountMenuBarMenus(), kDimmedMenus);
    for (int16_t m = 1; m <= count; ++m) {
      TbMenuHandle menu = TbGetIndMenuBarMenu(m);
      // Only what was enabled comes back enabled.
      if (!menu || !TbIsMenuEnabled(menu)) continue;
      TbDisableMenuItem(menu, 0);
      dimmed.push_back(menu);
    }
  } else {
    for (TbMenuHandle menu : dimmed)
      if (TbIsMenu(menu)) TbEnableMenuItem(menu, 0);
  }
  TbDrawMenuBar();
}

}  // namespace

void ApplyFormulaToSelection(TbHandle formula, int16_t table, bool firstDone) {
  const FormulaSelectionServices& s = Installed<FormulaSelectionServices>();
  // The server's structure is its own: it is never stale there.
  if (!s.onServer()) s.refreshStructureIfStale();
  TbPort* port = TbGetPort();
  s.setInterrupted(false);
  const bool wasUnder = s.tableStateBit(table);
  s.setTableStateBit(table, true);
  const int32_t count = s.selectionSize(table);
  if (count > 0 && (s.selectionPosition(table) != 0 || s.currentRecord(table) != s.selectionRecord(0, table)))
    firstDone = false;
  unsigned char title[256];
  ProgressTitle(s, table, title);
  s.beginProgress(title);
  s.clearPendingError();
  VArrayListOf<int32_t> locked;
  for (int32_t i = 0; i < count; ++i) {
    if (s.errorStops() || s.interrupted()) break;
    s.updateProgress(i + 1, count);
    // What the formula does to the flag does not count: only the progress window's stop does.
    const bool stopped = s.interrupted();
    ApplyToPosition(s, formula, table, i, firstDone, locked);
    s.setInterrupted(stopped);
    firstDone = false;
  }
  std::vector<int32_t> records;
  for (int32_t n = 1; n <= locked.GetCount(); ++n) records.push_back(locked.GetNth(n));
  s.storeLockedSet(table, records.data(), int32_t(records.size()));
  s.unloadRecord(table);
  s.endProgress();
  if (!wasUnder) s.setTableStateBit(table, false);
  // The stop is spent with the run, so that it stops no later operation.
  const bool ok = !s.interrupted();
  s.setInterrupted(false);
  s.closePendingDebugWindow();
  s.setOK(ok);
  s.redrawCurrentWindow();
  TbSetPort(port);
}

void RunFormulaDialog(int16_t kind, int16_t table) {
  const FormulaSelectionServices& s = Installed<FormulaSelectionServices>();
  if (table <= 0) table = s.currentTable();
  TbHandle formula = TbNewHandleClear(0);
  if (!formula) return;
  std::vector<TbMenuHandle> dimmed;
  DimMenus(true, dimmed);
  const bool apply = kind == kFormulaDialogApply;
  const bool confirmed =
      table > 0 && s.runFormulaEditor(table, formula, apply, apply ? kApplyFormulaKind : kQueryFormulaKind);
  DimMenus(false, dimmed);
  if (confirmed && TbGetHandleSize(formula) > 0) {
    if (kind == kFormulaDialogQuery) s.queryByFormula(formula, table);
    else if (apply) ApplyFormulaToSelection(formula, table, false);
  }
  TbDisposeHandle(formula);
  s.closePendingDebugWindow();
}

void QueryByFormulaDialog(int16_t table) { RunFormulaDialog(kFormulaDialogQuery, table); }

void ApplyFormulaDialog(int16_t table) { RunFormulaDialog(kFormulaDialogApply, table); }
