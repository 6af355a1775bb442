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
#include "services/quickreport/QuickReportState.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/views/VPlugIn.h"

namespace {

constexpr char kFormName[] = "NQR_Dialog";
constexpr char kAreaName[] = "nqr_area";
constexpr char kTextEntry[] = "nqr_text";

struct ButtonCommand {
  const char* name;
  int32_t command;
};

// The buttons that stand for the editor's commands.
constexpr ButtonCommand kButtons[] = {
    {"b_Sum", 506},      {"b_Average", 507},  {"b_Minimum", 508}, {"b_Maximum", 509}, {"b_Count", 510},
    {"b_Delete", 2601},  {"b_Hide", 2602},    {"b_Left", 3002},   {"b_Right", 3003},  {"b_Bold", 500},
    {"b_Italic", 501},   {"b_Underline", 502}, {"b_AlignLeft", 503}, {"b_AlignCentre", 504},
    {"b_AlignRight", 505}, {"b_Printer", 2500}, {"b_TextFile", 2501}, {"b_HTML", 2504}, {"b_New", 2000},
    {"b_Open", 2001},    {"b_Save", 2002},    {"b_SaveAs", 2003}, {"b_Preview", 2007}, {"b_Print", 2008}, {"b_Borders", 2609}, {"b_Spacing", 2610},
};

TbRect AreaRect(const AreaCallData* data) {
  return TbRect{data->rectangle[0], data->rectangle[1], data->rectangle[2], data->rectangle[3]};
}

int32_t HandleBytes(TbHandle h) { return h ? int32_t(gDefaultMemoryMgr->GetBlockSize(h)) : 0; }

std::string TableName(int16_t table) {
  unsigned char name[64] = {0};
  StructureTableName(table, name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

}  // namespace

CQuickReportDialog::CQuickReportDialog(int16_t table, TbHandle report, uint8_t hier, uint8_t wizard,
                                       uint8_t recherche, uint8_t ud)
    : VDialQ9(nullptr, kFormName, true), fHier(hier), fWizard(wizard), fRecherche(recherche), fUd(ud) {
  auto* area = new CQR_BuilderPlugin(table, false);
  fArea = area->Reference();
  if (HandleBytes(report) > 0) area->LoadReportFromBytes(*report, HandleBytes(report));
  area->Report().SetMainTable(table);
  area->Report().ClearModified();
  SetWindowType(5, true, false, true);
  SetTitle("Quick Report: " + TableName(table));
}

CQuickReportDialog::~CQuickReportDialog() {
  delete Area();
  if (fResult) DisposeMemHandle(fResult);
  if (CurrentQuickReportState().editor == this) CurrentQuickReportState().editor = nullptr;
}

CQR_BuilderPlugin* CQuickReportDialog::Area() const { return FindQuickReportArea(fArea); }

TbHandle CQuickReportDialog::TakeResult() {
  TbHandle h = fResult;
  fResult = nullptr;
  return h;
}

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

int32_t CQuickReportDialog::CommandOfButton(const std::string& name) {
  for (const ButtonCommand& b : kButtons)
    if (name == b.name) return b.command;
  return 0;
}

void CQuickReportDialog::ObjectClicked(const std::string& name, int16_t) { PressButton(name); }

bool CQuickReportDialog::PressButton(const std::string& name) {
  CQR_BuilderPlugin* area = Area();
  if (!area || !area->ListView()) return false;
  CQR_BuilderListView& view = *area->ListView();
  bool handled = true;
  if (name == "b_SetText") {
    if (!view.SetSelectedText(GetVariableText(kTextEntry))) TbSysBeep(5);
    area->ReportChanged();
  } else if (name == "b_SortUp" || name == "b_SortDown") {
    if (!view.SortOnSelectedColumn(name == "b_SortDown")) TbSysBeep(5);
  } else if (name == "b_NoSort") {
    view.ClearSort();
  } else if (const int32_t command = CommandOfButton(name)) {
    // The preview is a movable window, which a modal one would hide: the editor steps aside for it.
    const bool preview = command == 2007 && area->CanRunCommand(command);
    if (preview) SetVisible(false);
    if (!area->DoCommand(command)) TbSysBeep(5);
    if (preview) SetVisible(true);
  } else {
    handled = false;
  }
  if (handled && Area()) Refresh();
  return handled;
}

void CQuickReportDialog::Refresh() {
  CQR_BuilderPlugin* area = Area();
  if (!area || !area->ListView() || !IsOpen()) return;
  SetVariableText(kTextEntry, area->ListView()->SelectedText());
  InvalidateObject(kAreaName);
}

void CQuickReportDialog::DrawArea(const TbRect& r) {
  CQR_BuilderPlugin* area = Area();
  HDC dc = TbGetPortHDC();
  if (!area || !area->ListView() || !dc) return;
  VPainter painter(dc, false);
  painter.PushOrigin(r.left, r.top);
  painter.PushClip(false);
  painter.ClipRect(VRect(0, 0, r.right - r.left, r.bottom - r.top), true);
  area->ListView()->Draw(painter, r.right - r.left, r.bottom - r.top);
  painter.PopClip();
  painter.PopOrigin();
}

// A press on a field of the list drags it: the drop mark follows the mouse over the grid until the
// release, where the field becomes a column. A press on the grid selects.
void CQuickReportDialog::MouseDown(const TbRect& r, TbPoint where) {
  CQR_BuilderPlugin* area = Area();
  if (!area || !area->ListView()) return;
  CQR_BuilderListView& view = *area->ListView();
  const int16_t field = view.FieldAt(where.h - r.left, where.v - r.top);
  if (field == 0) {
    view.Click(where.h - r.left, where.v - r.top);
    Refresh();
    return;
  }
  view.PressedField() = field;
  DrawArea(r);
  TbPoint at = where;
  int32_t mark = 0;
  while (TbStillDown()) {
    YieldIfSliceOver();
    TbGetMouse(&at);
    const int32_t now = view.DropIndexAt(at.h - r.left, at.v - r.top);
    if (now != mark) {
      mark = now;
      view.SetDropMark(mark);
      DrawArea(r);
    }
  }
  TbGetMouse(&at);
  view.SetDropMark(0);
  if (view.DropField(field, at.h - r.left, at.v - r.top)) area->ReportChanged();
  Refresh();
  DrawArea(r);
}

void CQuickReportDialog::AreaCallback(VPlugIn**, AreaCallData* data, int32_t, TbEventRecord* event) {
  CQuickReportDialog* dialog = RunningQuickReportEditor();
  if (!dialog || !data || !event || !data->rectangle) return;
  const TbRect r = AreaRect(data);
  switch (event->what) {
    case kAreaUpdateEvent: dialog->DrawArea(r); break;
    case kAreaMouseDownEvent:
      dialog->MouseDown(r, event->where);
      event->message = kAreaAnswerTaken;
      break;
    case kAreaKeyDownEvent:
    case kAreaAutoKeyEvent: event->message = kAreaAnswerNotHandled; break;
    case kAreaActiveQuery: event->message = kAreaAnswerActive; break;
    default: break;
  }
}

CQuickReportDialog* RunningQuickReportEditor() { return CurrentQuickReportState().editor; }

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
  QuickReportState& s = CurrentQuickReportState();
  TbHandle start = nullptr;
  if (!startEmpty) {
    auto it = s.lastReports.find(table);
    if (it != s.lastReports.end() && !it->second.empty()) {
      start = NewMemHandle(int32_t(it->second.size()));
      if (start) std::memcpy(*start, it->second.data(), it->second.size());
    }
  }
  bool accepted = false;
  {
    CQuickReportDialog dialog(table, start, hier, wizard, recherche, ud);
    if (start) DisposeMemHandle(start);
    accepted = dialog.Open(0, kDialogModal);
    dialog.OnClosed();
    if (!startEmpty) {
      TbHandle result = dialog.TakeResult();
      std::vector<uint8_t>& kept = s.lastReports[table];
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
