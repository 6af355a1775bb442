// The dialog owns its area for as long as the form shows it; the area is reached by its reference, so
// an area already released (a state reset) is never touched again.
#include "services/quickreport/CQuickReportDialog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbQuickDraw.h"
#include "services/quickreport/CQR_BuilderListView.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQuickReportPackage.h"
#include "services/quickreport/QuickReportState.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/views/VPlugIn.h"

namespace {

// Runs the modal quick report editor for one table and keeps the edited report for the next
// opening. OpenQuickReportEditor passes the last report's bytes to the dialog, which holds them
// until AdoptArea loads them into the area's panel. Buttons and menu commands then act on that
// panel through RunCommand, and Refresh brings the form back in step with the selection. After the
// dialog closes, OnClosed writes the report to a handle that TakeResult gives away. The editor
// pointer in the shared state lets the static area callback and CEnvironmentRestorer find the
// running dialog.
constexpr char kFormName[] = "NQR_Dialog";
constexpr char kAreaName[] = "nqr_area";
constexpr char kTextEntry[] = "nqr_text";

struct ButtonCommand {
  const char* name;
  int32_t command;
};

// The form's buttons that stand for the editor's commands; the others are on the area's toolbars.
constexpr ButtonCommand kButtons[] = {{"b_Preview", 2007}};

int32_t HandleBytes(TbHandle h) { return h ? int32_t(gDefaultMemoryMgr->GetBlockSize(h)) : 0; }

// StructureTableName fills a Pascal string: the first byte is the length and the text starts at
// the second.
std::string TableName(int16_t table) {
  unsigned char name[64] = {0};
  StructureTableName(table, name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

}  // namespace

CQuickReportDialog::CQuickReportDialog(int16_t table, TbHandle report, uint8_t hier, uint8_t wizard,
                                       uint8_t recherche, uint8_t ud)
    : VDialQ9(nullptr, kFormName, true), fTable(table), fHier(hier), fWizard(wizard), fRecherche(recherche), fUd(ud) {
  // The bytes are copied, so the caller may dispose of its handle as soon as the constructor
  // returns. A null or empty handle leaves fStart empty, and AdoptArea then loads nothing.
  if (const int32_t size = HandleBytes(report); size > 0)
    fStart.assign(reinterpret_cast<const uint8_t*>(*report), reinterpret_cast<const uint8_t*>(*report) + size);
  SetWindowType(5, true, false, true);
  SetTitle("Quick Report: " + TableName(table));
}

CQuickReportDialog::~CQuickReportDialog() {
  // Area() gives null for an area already released, and deleting null does nothing.
  delete Area();
  if (fResult) DisposeMemHandle(fResult);
  // The pointer is cleared only if it still names this dialog, so another running editor would
  // stay registered.
  if (CurrentQuickReportState().editor == this) CurrentQuickReportState().editor = nullptr;
}

CQR_BuilderPlugin* CQuickReportDialog::Area() const { return fArea ? FindQuickReportArea(fArea) : nullptr; }

// Suspends the editor's dialog context for the life of this object, but only if the area belongs
// to the running editor. For another area Save gets null, and the destructor has nothing to
// resume.
CEnvironmentRestorer::CEnvironmentRestorer(const CQR_BuilderPlugin* area) {
  const CQuickReportDialog* editor = RunningQuickReportEditor();
  Save(area && editor && editor->Area() == area ? editor : nullptr);
}

// The report is matched by address, so a copy of the editor's report doesn't count as the
// editor's.
CEnvironmentRestorer::CEnvironmentRestorer(const CQR_Document& report) {
  const CQuickReportDialog* editor = RunningQuickReportEditor();
  const CQR_BuilderPlugin* area = editor ? editor->Area() : nullptr;
  Save(area && &area->Report() == &report ? editor : nullptr);
}

void CEnvironmentRestorer::Save(const CQuickReportDialog* dialog) {
  fDialog = dialog ? dialog->GetContext() : nullptr;
  if (fDialog) SuspendDialogContext(fDialog, fSaved);
}

CEnvironmentRestorer::~CEnvironmentRestorer() {
  if (fDialog) ResumeDialogContext(fDialog, fSaved);
}

void CQuickReportDialog::AdoptArea(CQR_BuilderPlugin* area) {
  // One live area at a time: a second is turned away while the first exists, but a new one can be
  // adopted after the first was released.
  if (!area || Area()) return;
  fArea = area->Reference();
  if (!fStart.empty()) area->LoadReportFromBytes(fStart.data(), int32_t(fStart.size()));
  // Set after loading, so the dialog's table wins over whatever the loaded bytes brought.
  // ClearModified comes last, so that neither step counts as a change by the user.
  area->Report().SetMainTable(fTable);
  area->Report().ClearModified();
}

// Passes ownership to the caller, who disposes of the handle. A second call returns null, and a
// result never taken is freed by the destructor.
TbHandle CQuickReportDialog::TakeResult() {
  TbHandle h = fResult;
  fResult = nullptr;
  return h;
}

// Needs the area still alive, so it has to run before the dialog is destroyed. An earlier result
// is released first, so repeated calls don't leak.
void CQuickReportDialog::OnClosed() {
  CQR_BuilderPlugin* area = Area();
  if (!area) return;
  if (fResult) DisposeMemHandle(fResult), fResult = nullptr;
  area->SaveReportToHandle(&fResult);
}

bool CQuickReportDialog::BeforeOpen() {
  SetWindowType(5, true, false, true);
  return true;
}

bool CQuickReportDialog::BindAreas() {
  // The package makes the area's panel when the form opens the area, and asks the editor for its report.
  CurrentQuickReportState().editor = this;
  EnsureQuickReportPackage();
  BindAreaCallback(kAreaName, AreaCallback);
  return true;
}

bool CQuickReportDialog::AfterOpen() {
  SetVariableLong("nqr_hier", fHier);
  SetVariableLong("nqr_wizard", fWizard);
  SetVariableLong("nqr_recherche", fRecherche);
  SetVariableLong("nqr_ud", fUd);
  CurrentQuickReportState().editor = this;
  Refresh();
  return true;
}

// Returns 0 for a name that isn't in the table, which PressButton takes as not handled.
int32_t CQuickReportDialog::CommandOfButton(const std::string& name) {
  for (const ButtonCommand& b : kButtons)
    if (name == b.name) return b.command;
  return 0;
}

void CQuickReportDialog::ObjectClicked(const std::string& name, int16_t) { PressButton(name); }

// The answer tells whether the name is known, not whether the action worked: a sort that fails
// beeps and still returns true.
bool CQuickReportDialog::PressButton(const std::string& name) {
  CQR_BuilderPlugin* area = Area();
  if (!area || !area->ListView()) return false;
  CQR_BuilderListView& view = *area->ListView();
  bool handled = true;
  if (name == "b_SetText") {
    if (!area->SetSelectedCellText(GetVariableText(kTextEntry))) TbSysBeep(5);
    area->ReportChanged();
  } else if (name == "b_SortUp" || name == "b_SortDown") {
    if (!view.SortOnSelectedColumn(name == "b_SortDown")) TbSysBeep(5);
  } else if (name == "b_NoSort") {
    view.ClearSort();
  } else if (const int32_t command = CommandOfButton(name)) {
    if (!RunCommand(command)) TbSysBeep(5);
  } else {
    handled = false;
  }
  // The area is looked up again, because the pointer taken at the top may be out of date once a
  // command has run.
  if (handled && Area()) Refresh();
  return handled;
}

bool CQuickReportDialog::RunCommand(int32_t command) {
  CQR_BuilderPlugin* area = Area();
  if (!area) return false;
  // The preview is a movable window, which a modal one would hide: the editor steps aside for it.
  const bool preview = command == 2007 && area->CanRunCommand(command);
  // The window is hidden only if the preview can run, so a refused one doesn't make the editor
  // flicker; it is shown again whether or not the command succeeded.
  if (preview) SetVisible(false);
  const bool done = area->RunChosenCommand(command);
  if (preview) SetVisible(true);
  return done;
}

// Codes of 0 or below, or a missing area, are left unhandled. Any other code is claimed, even when
// the command fails and beeps.
bool CQuickReportDialog::HandleCommand(VFrame*, int32_t code, intptr_t) {
  CQR_BuilderPlugin* area = Area();
  if (!area || code <= 0) return false;
  if (!RunCommand(code)) TbSysBeep(5);
  if (Area()) Refresh();
  return true;
}

// Overwrites the text entry with the selected cell's text, so text typed there but not yet set is
// replaced.
void CQuickReportDialog::Refresh() {
  CQR_BuilderPlugin* area = Area();
  if (!area || !area->ListView() || !IsOpen()) return;
  SetVariableText(kTextEntry, area->SelectedCellText());
  area->RefreshCommands();
}

// The area's events go to the package, which makes, drives and releases the area's panel.
void CQuickReportDialog::AreaCallback(VPlugIn** slot, AreaCallData* data, int32_t, TbEventRecord* event) {
  CQuickReportDialog* dialog = RunningQuickReportEditor();
  if (!dialog || !data || !event || !slot) return;
  QuickReportStartedState& s = CurrentQuickReportState().started;
  if (!EnsureQuickReportPackage()) return;
  // Works on a copy, so the event and slot filled in here don't alter the caller's data.
  AreaCallData call = *data;
  call.event = event;
  call.panelSlot = slot;
  QuickReportEntry(kAreaSelector, &call, &s.packageCell, nullptr);
  // A click on the surface may have changed the selection the entry shows.
  if (event->what == kAreaMouseDownEvent && dialog->Area()) dialog->Refresh();
}

void CQuickReportDialog::FocusArea() {
  if (IsOpen()) FocusObject(kAreaName);
}

CQuickReportDialog* RunningQuickReportEditor() { return CurrentQuickReportState().editor; }

// Returns true once the dialog has been run, even if it wasn't accepted; that outcome goes to
// refused, which may be null. A bad table number, such as 0, or an editor already running sets
// refused and returns false. With startEmpty no stored report is read, and none is kept
// afterwards.
bool OpenQuickReportEditor(int16_t table, bool startEmpty, bool* refused, uint8_t hier, uint8_t wizard,
                           uint8_t recherche, uint8_t ud) {
  if (table < 1 || table > DescriptorTableCount() || !TableDescriptor(table)) {
    if (refused) *refused = true;
    return false;
  }
  // The server program edits no table's report of its own.
  if (ProgramIsServer() && !startEmpty) return false;
  // One editor at a time: a second opening while one runs brings nothing new.
  if (RunningQuickReportEditor()) {
    if (refused) *refused = true;
    return false;
  }
  TbHandle start = nullptr;
  if (!startEmpty) {
    const std::vector<uint8_t>& last = ProcessTableReportState(table).lastReport;
    if (!last.empty()) {
      // If the allocation fails, start stays null and the editor opens without the last report.
      start = NewMemHandle(int32_t(last.size()));
      if (start) std::memcpy(*start, last.data(), last.size());
    }
  }
  bool accepted = false;
  {
    // The inner block ends the dialog's life, and with it the editor registration, before the
    // function returns.
    CQuickReportDialog dialog(table, start, hier, wizard, recherche, ud);
    if (start) DisposeMemHandle(start);
    accepted = dialog.Open(0, kDialogModal);
    dialog.OnClosed();
    if (!startEmpty) {
      TbHandle result = dialog.TakeResult();
      std::vector<uint8_t>& kept = ProcessTableReportState(table).lastReport;
      // Cleared before the result is checked, so a missing or empty result leaves no last report.
      // The result is kept whatever Open returned.
      kept.clear();
      if (result) {
        const int32_t size = HandleBytes(result);
        if (size > 0) kept.assign(reinterpret_cast<const uint8_t*>(*result), reinterpret_cast<const uint8_t*>(*result) + size);
        DisposeMemHandle(result);
      }
    }
  }
  if (refused) *refused = !accepted;
  return true;
}
