/*
 * Hosts a quick report in a plug-in panel or off-screen and turns commands into work on that
 * report. On screen it keeps two surfaces, one for lists and one for cross tables, each in its own
 * scroller, and shows the one that fits the report's kind. A chosen command goes from
 * HandleCommand to RunChosenCommand, which offers it to a project method and otherwise gives it to
 * DoCommand; that ends any cell edit, asks CanRunCommand, then acts on the report or passes the
 * command to the view in use. SurfaceChanged afterwards brings buttons, checks and drawing up to
 * date. Areas are found by a number in the shared state, entered by Register and removed by the
 * destructor.
 */
#include "services/quickreport/CQR_BuilderPlugin.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "forms/runtime/FormEvents.h"
#include "forms/runtime/RunningForms.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/MenuItemCommands.h"
#include "language/commands/CommandSupport.h"
#include "language/core/MethodCalls.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "services/quickreport/CQR_BuilderListView.h"
#include "toolbox/views/VViewScroller.h"
#include "platform/porting/TbResources.h"
#include "services/quickreport/CQR_BuilderXView.h"
#include "services/quickreport/CQRHeadersFootersDialog.h"
#include "services/quickreport/CQR_AutoFormatDialog.h"
#include "services/quickreport/CQR_Output.h"
#include "services/quickreport/QRSpreadsheetArea.h"
#include "services/quickreport/QuickReportCommands.h"
#include "services/quickreport/CQuickReportDialog.h"
#include "services/quickreport/CQuickReportPackage.h"
#include "services/quickreport/QuickReportState.h"
#include "services/quickreport/QuickReportTexts.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VMenuToolBar.h"
#include "toolbox/views/VToolBar.h"

namespace {

// The highest command the area handles itself, and the last index of fEnabled, which has 3007
// bytes. Raising this number needs a larger array, since the range checks below rely on the two
// agreeing.
constexpr int32_t kLastCommand = 3006;
constexpr char kDocumentExtension[] = "Q9QR";

// A dialog error and an empty answer both count as a refusal. The caller's path is written only on
// success, so it keeps its former value after a cancel.
bool AskForDocument(bool saving, const std::string& proposed, std::string* path) {
  FileDialogRequest request;
  request.filters.push_back(FileDialogFilter{.description = "Quick report", .extension = kDocumentExtension});
  request.proposedName = proposed;
  FileDialogAnswer answer;
  const TbOSErr e = saving ? VSystem::SelectFileToSave(request, &answer) : VSystem::SelectFileToOpen(request, &answer);
  if (e != 0 || answer.path.empty()) return false;
  *path = answer.path;
  return true;
}

struct BarCommand {
  int32_t number;
  const char* name;
};

// The commands the toolbars' buttons send.
constexpr BarCommand kBarCommands[] = {
    {500, "Bold"},       {501, "Italic"},    {502, "Underline"}, {503, "Align left"}, {504, "Centre"},
    {505, "Align right"}, {506, "Sum"},      {507, "Average"},   {508, "Minimum"},    {509, "Maximum"},
    {510, "Count"},      {2000, "New"},      {2001, "Open..."},  {2002, "Save"},      {2003, "Save as..."}, {2004, "Revert"}, {2005, "Headers and footers..."}, {2006, "Page setup..."},
    {2007, "Preview"},   {2008, "Print"},    {2500, "Printer"},  {2501, "Text file"}, {2502, "Graph"}, {2503, "Spreadsheet"}, {2504, "HTML"},
    {2601, "Delete"},    {2602, "Hide"},     {2609, "Borders..."}, {2611, "Automatic formatting..."}, {2610, "Spacing..."}, {3002, "Move left"},
    {3003, "Move right"}, {kQRListKindCommand, "List"}, {kQRCrossKindCommand, "Cross table"},
    {2050, "Menu bar"},  {2051, "Document bar"}, {2052, "Output bar"}, {2053, "Format bar"}, {2054, "Columns bar"},
};

// The commands only the context menus show, and those that toggle.
constexpr BarCommand kMenuCommands[] = {
    {513, "Standard deviation"}, {511, "Plain"}, {2605, "Automatic width"}, {2600, "Insert column..."},
    {2603, "Formula..."}, {2604, "Repeated values"}, {2607, "Hide line"}, {2608, "Add column..."},
    {512, "Default alignment"}, {1006, "Alignment"}, {1007, "Style"},
};
// The commands that carry a value for the format submenus (their names the submenus' titles).
constexpr BarCommand kValueCommands[] = {
    {kQRFontCommand, "Font"}, {kQRSizeCommand, "Size"}, {kQRTextColourCommand, "Text colour"},
    {kQRBackColourCommand, "Background"}, {kQRSecondBackColourCommand, "Second background"},
    {kQRDisplayFormatCommand, "Display format"},
};
// The editor's commands that go to the area's method when it has one.
bool IsMethodCommand(int32_t c) {
  // Commands outside these ranges skip the method and go straight to DoCommand. The kind commands
  // 2010 and 2011 are such a case: a project method is not told of them through this route.
  return (c >= 500 && c <= 513) || (c >= 1000 && c <= 1003) || c == 1005 || (c >= 2000 && c <= 2008) ||
         (c >= 2050 && c <= 2054) || (c >= 2300 && c <= 2399) || (c >= 2500 && c <= 2504) ||
         (c >= 2600 && c <= 2611) || c == 3002 || c == 3003 || c == 3006;
}

// RefreshCommands checks these by asking the surface in use. The output and size commands are left
// out because their checks come from the report's output and the shared font size.
constexpr int32_t kCheckedCommands[] = {500, 501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 2602, 2604, 2605, 2607};

}  // namespace

// The part both constructors share. The registry holds a plain pointer, so the entry has to leave
// with the object, which the destructor sees to.
void CQR_BuilderPlugin::Register(int16_t table) {
  QuickReportState& s = CurrentQuickReportState();
  fReference = s.nextReference++;
  s.areas[fReference] = this;
  fReport = std::make_unique<CQR_Document>(this, table);
  // Every command starts enabled; EnableCommand and the off-screen constructor switch single ones
  // off. The fill works because each entry is one byte.
  std::memset(fEnabled, 1, sizeof fEnabled);
  // Kinds and types the properties may already hold are removed first, so the quick report kind
  // and its flavour are the only ones set here.
  fDragProperties.ClearKinds();
  fDragProperties.RemoveAcceptedTypes();
  fDragProperties.RemoveOfferedTypes();
  fDragProperties.AddKinds(kDragKindQuickReport);
  fDragProperties.AddType(false, true, kQRDragFlavour);
  // The value commands are made here, not with the toolbar's, so that an area without toolbars
  // also has somewhere to keep a font, a size or a colour. SetCommandText does nothing for a
  // command that was not made.
  for (const BarCommand& c : kValueCommands) {
    VStr<63> text;
    text.FromCString(c.name, kCharSetMac);
    MakeCommand(c.number, text);
  }
}

// Makes an area without toolbars or scrollers, so Surface() stays null and RefreshCommands returns
// at once. When made by a command it has no views either, and CanRunCommand then refuses every
// command; such an area is worked through its report.
CQR_BuilderPlugin::CQR_BuilderPlugin(int16_t table, bool madeByCommand)
    : VPlugIn(nullptr, nullptr, nullptr), fMadeByCommand(madeByCommand) {
  Register(table);
  // An area made by a command has no bars to show or hide.
  if (madeByCommand)
    for (int32_t n = 2050; n <= 2054; ++n) fEnabled[n] = 0;
  else
    fListView = new CQR_BuilderListView(nullptr, this);
  // The two views exist together or not at all. Other methods test only fListView and then use
  // fXView, so this pairing must hold.
  if (fListView) fXView = new CQR_BuilderXView(nullptr, this);
}

// Builds the on-screen panel. The commands exist before their states are set, and the scrollers
// before RefreshCommands, which would return without doing anything while there is no surface.
CQR_BuilderPlugin::CQR_BuilderPlugin(VObject* dialog, const unsigned char* name, AreaCallData* data, int16_t table)
    : VPlugIn(dialog, name, data), fMadeByCommand(false) {
  Register(table);
  if (CQuickReportPackage* package = QuickReportPackage()) package->AddLiveView(this);
  for (const BarCommand& c : kBarCommands) {
    VStr<63> text;
    text.FromCString(c.name, kCharSetMac);
    MakeCommand(c.number, text);
  }
  for (const BarCommand& c : kMenuCommands) {
    VStr<63> text;
    text.FromCString(c.name, kCharSetMac);
    MakeCommand(c.number, text);
  }
  {
    VStr<63> title;
    title.FromCString("Cell", kCharSetMac);
    MakeCommand(kQRContextMenuCommand, title);
  }
  // The sizes the size submenu offers, a command each.
  for (int16_t item = 1; item <= 100; ++item) {
    // The list is read until its first empty string, or 100 items at most. The strings carry their
    // length in the first byte, so a zero there marks the end.
    unsigned char text[256] = {0};
    TbGetIndString(text, kQRSizesList, item);
    if (text[0] == 0) break;
    VStr<63> name;
    name.FromMacPString(text);
    // The number in the text gives the command: "12" becomes 2312. Text that does not start with a
    // number gives 0 and is passed over, and the limit of 99 keeps the commands within 2300 to
    // 2399.
    const int32_t n = std::atoi(std::string(reinterpret_cast<const char*>(text + 1), text[0]).c_str());
    if (n > 0 && n < 100) MakeCommand(kQRFirstSizeCommand + n, name);
  }
  // The edit commands (undo to clear), whose states the panel keeps for the edit menu.
  for (int32_t n = 1; n <= 6; ++n) MakeCommand(n, VStr<1>());
  // The menu toolbar's buttons: their commands only give them their look.
  for (int32_t n = kQRFirstMenuButtonCommand; n <= kQRLastMenuButtonCommand; ++n) MakeCommand(n, VStr<1>());
  if (VResourceFile* file = ProgramResourceFile()) LoadShortcuts(*file, kQREditorDock);
  // The painter is needed only while the dock resource loads, and is released only if one was
  // obtained.
  VPainter* painter = GetPainter();
  LoadDockResource(painter, ProgramResourceFile(), kQREditorDock);
  if (painter) ReleasePainter();
  // Each surface in its own scroller; the list's shows first.
  fListScroller = new VViewScroller(this, true, true, false);
  fListView = new CQR_BuilderListView(fListScroller, this);
  fListScroller->SetScrolledView(fListView, false);
  fXScroller = new VViewScroller(this, true, true, false);
  fXView = new CQR_BuilderXView(fXScroller, this);
  fXScroller->SetScrolledView(fXView, false);
  fXScroller->SetVisible(false);
  SetContent(fListScroller);
  fListScroller->UpdateScrollBars(kRedrawNone);
  // A report read before the scrollers were made is shown in its kind's.
  ShowSurfaceForKind(fReport->ReportKind());
  UpdateBarCommands();
  RefreshCommands();
}

CQR_BuilderPlugin::~CQR_BuilderPlugin() {
  // Views destroyed after the package find none and have no list to leave.
  if (CQuickReportPackage* package = QuickReportPackage()) package->RemoveLiveView(this);
  // The surfaces go before the report they show: with their scrollers on screen, else alone.
  if (fListScroller) {
    // Each scroller takes its view with it, so the views are not deleted here as well. After
    // PrepareToClose all four pointers are null and the deletes in either branch do nothing.
    delete fXScroller;
    delete fListScroller;
  } else {
    delete fXView;
    delete fListView;
  }
  fXScroller = fListScroller = nullptr;
  fXView = nullptr;
  fListView = nullptr;
  fReport.reset();
  // The reference stays in the registry until the report is gone; from here on FindQuickReportArea
  // answers null for it.
  CurrentQuickReportState().areas.erase(fReference);
}

// Brings the commands in line with the report and the selection, then has the surface measured and
// drawn again. Enabling goes through CanRunCommand, so a button is never enabled for something
// DoCommand would refuse in the same state.
void CQR_BuilderPlugin::RefreshCommands() {
  CQR_BuilderView* surface = Surface();
  if (!surface) return;
  for (const BarCommand& c : kBarCommands)
    if (VCommand* command = GetCommand(c.number)) command->SetEnabled(CanRunCommand(c.number), kRedrawLater);
  for (const BarCommand& c : kMenuCommands)
    if (VCommand* command = GetCommand(c.number)) command->SetEnabled(CanRunCommand(c.number), kRedrawLater);
  for (int32_t n : kCheckedCommands)
    if (VCommand* command = GetCommand(n)) {
      const int32_t checked = IsCommandChecked(n) ? 1 : 0;
      if (command->GetLong() != checked) command->SetLong(nullptr, checked, kRedrawLater);
    }
  // The output commands show which output the report has.
  const int32_t output = fReport->Output() ? fReport->Output()->KindCode() : 0;
  for (int32_t n = kQRPrinterOutput; n <= kQRHTMLOutput; ++n) SetCommandState(n, n == output ? 1 : 0);
  // The format commands show what the selected cells share: the font, the size (its command
  // checked), the colours.
  CQR_FontInfo font;
  // Only the list view reports a common font. For a cross table, or when the selection has none to
  // report, the size commands are disabled and unchecked.
  const bool common = !ShowsCrossTable() && fListView && fListView->CommonFont(&font);
  for (int32_t n = kQRFirstSizeCommand; n <= kQRLastSizeCommand; ++n)
    if (VCommand* command = GetCommand(n)) {
      const bool selectable = common && fListView->IsCommandEnabled(kQRSizeCommand);
      command->SetEnabled(selectable, kRedrawLater);
      // A size command is checked when its offset is the shared size: with a shared size of 12,
      // command 2312 gets 1 and the others 0.
      SetCommandState(n, common && font.size == n - kQRFirstSizeCommand ? 1 : 0);
    }
  for (int32_t n : {kQRFontCommand, kQRSizeCommand, kQRTextColourCommand, kQRBackColourCommand,
                    kQRSecondBackColourCommand, kQRDisplayFormatCommand, 1006, 1007})
    if (VCommand* command = GetCommand(n)) command->SetEnabled(CanRunCommand(n), kRedrawLater);
  // Without a common font the value commands keep what they last held. With one, a mixed font name
  // or a size below 1 is shown as an empty text.
  if (common) {
    SetCommandText(kQRFontCommand, font.fontNumber == kQRMixedFontNumber ? std::string() : QRCellString(font.fontName));
    SetCommandText(kQRSizeCommand, font.size >= 1 ? std::to_string(font.size) : std::string());
    SetCommandState(kQRTextColourCommand, font.textColor);
    SetCommandState(kQRBackColourCommand, font.backColor);
    SetCommandState(kQRSecondBackColourCommand, font.alternateColor < 0 ? int32_t(0xFF000001) : font.alternateColor);
  }
  surface->UpdateContentSize();
  surface->Invalidate(kRedrawLater);
}

// Makes the view for this kind the visible one. Cell edits end before the kind is recorded and the
// scrollers change over, while the view being left is still in place to take its text.
void CQR_BuilderPlugin::ShowSurfaceForKind(int32_t kind) {
  // The surface going away keeps what was typed into its cell.
  if (kind != fShownKind) {
    if (fListView && fListView->IsEditingCell()) fListView->EndCellEdit();
    if (fXView && fXView->IsEditingCell()) fXView->EndCellEdit();
  }
  fShownKind = kind;
  // An area without scrollers has recorded the kind and has nothing to swap.
  if (!fListScroller || !fXScroller) return;
  VViewScroller* wanted = kind == kQRCrossTable ? fXScroller : fListScroller;
  VViewScroller* other = wanted == fXScroller ? fListScroller : fXScroller;
  // The hidden scroller takes over the place and size of the visible one before it is shown. If
  // the wanted one already shows, its position is left alone and only the content, scroll bars and
  // drawing are renewed.
  if (!wanted->GetVisibleFlag()) {
    wanted->SetPosition(other->GetX(), other->GetY(), kRedrawNone);
    wanted->SetSize(other->GetWidth(), other->GetHeight(), kRedrawNone);
    wanted->SetVisible(true);
    other->SetVisible(false);
  }
  ExchangeContent(wanted);
  wanted->UpdateScrollBars(kRedrawLater);
  Invalidate(kRedrawLater);
}

bool CQR_BuilderPlugin::IsCommandChecked(int32_t command) {
  if (ShowsCrossTable()) return fXView->IsCommandChecked(command);
  return fListView && fListView->IsCommandChecked(command);
}

std::string CQR_BuilderPlugin::SelectedCellText() {
  if (ShowsCrossTable()) return fXView->CellText(fXView->SelectedEditableCell());
  return fListView ? fListView->SelectedText() : std::string();
}

bool CQR_BuilderPlugin::SetSelectedCellText(const std::string& text) {
  if (!ShowsCrossTable()) return fListView && fListView->SetSelectedText(text);
  // On a cross table the text is refused unless an editable cell is selected, its index is above 0
  // and the view allows editing in place there.
  const int32_t index = fXView->SelectedEditableCell();
  return index > 0 && fXView->CanEditInPlace(index) && fXView->SetCellText(index, text);
}

// The editor is told only when this very area is the one it shows; any other area refreshes its
// own commands.
void CQR_BuilderPlugin::SurfaceChanged() {
  if (CQuickReportDialog* editor = RunningQuickReportEditor(); editor && editor->Area() == this)
    editor->Refresh();
  else
    RefreshCommands();
}

bool CQR_BuilderPlugin::HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) {
  // A display-format entry is the display format of the selected columns.
  if (code >= kQRFirstFormatEntry && code <= fLastFormatEntry) {
    SetCommandText(kQRDisplayFormatCommand, CommandText(code));
    code = kQRDisplayFormatCommand;
  }
  if (code == kMsgCloseRequest) OnBarHidden(int32_t(parameter));
  if (code <= 0 || code > kLastCommand) return VPlugIn::HandleCommand(sender, code, parameter);
  const bool done = RunChosenCommand(code);
  SurfaceChanged();
  return done;
}

void CQR_BuilderPlugin::CloseArea() {
  // The editor keeps the report before its area goes.
  if (CQuickReportDialog* editor = RunningQuickReportEditor(); editor && editor->Area() == this) editor->AreaClosing();
}

void CQR_BuilderPlugin::PrepareToClose() {
  // Forgotten first, so that nothing reaches a surface while it goes.
  if (fListScroller) {
    fListScroller = fXScroller = nullptr;
    fListView = nullptr;
    fXView = nullptr;
  }
  VPlugIn::PrepareToClose();
}

bool CQR_BuilderPlugin::IsEditingCell() const { return Surface() && Surface()->IsEditingCell(); }

// Returns 1 only if a cell was really being edited. An area without scrollers has no surface and
// gives 0.
int32_t CQR_BuilderPlugin::EndEditing() { return Surface() && Surface()->EndCellEdit() ? 1 : 0; }

void CQR_BuilderPlugin::TakeFormFocus() {
  if (CQuickReportDialog* editor = RunningQuickReportEditor(); editor && editor->Area() == this) {
    editor->FocusArea();
    return;
  }
  // A running form's area: its object, which names this view by its data word, takes the form's focus.
  auto* window = dynamic_cast<VFormWindow*>(GetHostWindow());
  VFormContext* context = window ? window->GetContext() : nullptr;
  if (!context) return;
  for (VFormObject* o : context->AllObjects()) {
    auto* area = dynamic_cast<VFormObject_Plugin*>(o);
    if (!area || !area->IsActive() || area->AreaData() != Reference()) continue;
    // An object that already has the focus is not given it again. The search ends at the first
    // active object that carries this area's reference.
    if (context->GetFocusObject() != area) context->SetFocusObject(area, kFocusByClick);
    return;
  }
}

void CQR_BuilderPlugin::HandleAreaEvent(AreaCallData& data) {
  VPlugIn::HandleAreaEvent(data);
  // The area takes the keys its form's object would give an entry: they reach the cell being typed.
  constexpr uint32_t kTakesKeys = 1 << 8;
  // The base class goes first because the flag is added to its answer: only an area that has just
  // answered as active, and has a surface on screen, also asks for the keys.
  if (fListScroller && data.event && data.event->what == kAreaActiveQuery && data.event->message == kAreaAnswerActive)
    data.event->message |= kTakesKeys;
}

bool CQR_BuilderPlugin::SetColumnDataText(int32_t column, const VString& text) {
  if (column < 0 || column >= fReport->ColumnCount()) return false;
  fReport->SetFormat(column, text);
  ReportChanged();
  return true;
}

// Reads a format back with one conversion: the single digit "3" comes out as the character with
// code 3. "0", "12" and longer formats are unchanged. SetColumnDataText has no reverse step and
// stores the text as given.
bool CQR_BuilderPlugin::GetColumnDataText(int32_t column, VString& text) const {
  if (column < 0 || column >= fReport->ColumnCount()) return false;
  fReport->GetFormat(column, text);
  if (const char16_t c = text.GetLength() == 1 ? text.GetUniChar(1) : 0; c >= u'1' && c <= u'9')
    text.FromUniChar(char16_t(c - u'0'));
  return true;
}

bool CQR_BuilderPlugin::InsertColumn(int32_t position, const VString& reference) {
  // The kind is tested first, so a cross table is refused before the report is touched.
  if (fReport->ReportKind() != kQRListReport || !fReport->InsertColumn(position, reference)) return false;
  if (fListView) {
    // The new column stands right after the given position: inserting at 0 in a grid of five rows
    // selects column 1 from row 0 to row 4.
    const int32_t column = position + 1;
    fListView->Selection().Set(column, 0, column, fListView->Grid().RowCount() - 1);
  }
  ReportChanged();
  if (CQR_BuilderView* surface = Surface()) surface->Invalidate(kRedrawLater);
  return true;
}

int32_t CQR_BuilderPlugin::GetInsertionMark() {
  if (ShowsCrossTable()) return fXView->GetDropIndex();
  return fListView ? fListView->GetDropIndex() : 0;
}

// Converts through screen coordinates, then adds the scroll offset. With the area at (100, 50),
// the surface at (120, 80) and a scroll origin of (200, 0), the point (30, 40) becomes (10, 10) in
// the surface and (210, 10) in its content. The right and bottom edges are outside, and the result
// is written only when true is returned.
bool CQR_BuilderPlugin::PointInSurface(const VPoint& point, VPoint* local) const {
  CQR_BuilderView* surface = Surface();
  if (!surface || !surface->IsVisible()) return false;
  int32_t px = 0, py = 0, sx = 0, sy = 0, ox = 0, oy = 0;
  GetScreenPosition(&px, &py);
  surface->GetScreenPosition(&sx, &sy);
  const int32_t x = point.GetX() + px - sx, y = point.GetY() + py - sy;
  if (x < 0 || y < 0 || x >= surface->GetWidth() || y >= surface->GetHeight()) return false;
  // The surface's points are its content's.
  surface->GetScrollOrigin(&ox, &oy);
  *local = VPoint(x + ox, y + oy);
  return true;
}

// The base class must accept the drag and the point must lie on the visible surface. The surface
// is then told the point at once, in its own coordinates.
bool CQR_BuilderPlugin::AcceptsDrop(VDragger* drag, const VPoint& point) {
  VPoint at;
  if (!fListView || !VPlugIn::AcceptsDrop(drag, point) || !PointInSurface(point, &at)) return false;
  if (ShowsCrossTable()) fXView->DragOver(at.GetX(), at.GetY());
  else fListView->DragOver(at.GetX(), at.GetY());
  return true;
}

void CQR_BuilderPlugin::DrawDropFeedback(VDragger*, int32_t x, int32_t y, VPainter*, int32_t phase) {
  if (!fListView) return;
  VPoint at;
  // In phase 1 the point counts as outside wherever it is, which makes the surface drop its drag
  // state and its mark.
  const bool over = phase != 1 && PointInSurface(VPoint(x, y), &at);
  // The cross table marks the cell under the point by its complement, only the cells taking a field.
  int32_t mark = 0;
  if (ShowsCrossTable()) {
    if (over) fXView->DragOver(at.GetX(), at.GetY());
    else fXView->DragLeft();
    // The complement keeps 0 free to mean no mark: cell 0 gives -1 and cell 4 gives -5. This
    // number only places the mark; where the field goes comes from the drop index.
    if (over && fXView->DropIndexAt(at.GetX(), at.GetY()) != 0) mark = -1 - fXView->CellAt(at.GetX(), at.GetY());
    fXView->SetDropMark(mark);
  } else {
    if (over) fListView->DragOver(at.GetX(), at.GetY());
    else fListView->DragLeft();
    if (over) mark = fListView->DropIndexAt(at.GetX(), at.GetY());
    fListView->SetDropMark(mark);
  }
  if (CQR_BuilderView* surface = Surface()) surface->Invalidate(kRedrawNow);
}

void CQR_BuilderPlugin::Drop(VDragger* drag, int32_t x, int32_t y) {
  VPoint at;
  auto* carried = dynamic_cast<VDragDropDragger*>(drag);
  if (!fListView || !carried || !carried->HasDragScrap() || !PointInSurface(VPoint(x, y), &at)) return;
  // The surface learns the release point before GetInsertionMark is asked for it at the end of
  // this method.
  if (ShowsCrossTable()) fXView->AcceptDrop(at.GetX(), at.GetY());
  else fListView->AcceptDrop(at.GetX(), at.GetY());
  int16_t field[2] = {0, 0};
  if (TbHandle h = carried->GetDragScrap().GetData(kQRFieldDragType)) {
    // The block counts only if it is exactly two 16-bit numbers, the table and then the field.
    // With any other size both stay 0. The handle belongs to this method and is disposed of in
    // either case.
    if (TbGetHandleSize(h) == int32_t(sizeof field)) std::memcpy(field, *h, sizeof field);
    TbDisposeHandle(h);
  }
  DropFieldAtMark(field[0], field[1], GetInsertionMark());
}

// A mark of 0 means the drop lands nowhere. Once past the first test the surface is refreshed even
// if the view refuses the field, but a change is counted only when it was taken.
bool CQR_BuilderPlugin::DropFieldAtMark(int16_t table, int16_t field, int32_t mark) {
  // Only the report's own table gives its fields by number.
  if (!fListView || table != fReport->MainTable() || mark == 0) return false;
  const bool done = View()->DropField(field, mark);
  if (done) ReportChanged();
  SurfaceChanged();
  return done;
}

bool CQR_BuilderPlugin::SaveReportToHandle(TbHandle* handle) {
  TbHandle h = nullptr;
  VHandleStream stream(&h);
  if (stream.OpenWriting() != 0) return false;
  const int32_t r = fReport->WriteToStream(stream);
  // The stream is finished before its handle is either disposed of or passed on. On success the
  // caller owns the handle; on failure the caller's variable is not written.
  stream.CloseWriting(true);
  if (r != 0) {
    if (h) DisposeMemHandle(h);
    return false;
  }
  *handle = h;
  return true;
}

// Returns 0 when the report was read, otherwise the reader's code, or kQRStreamUnusable if memory
// or the stream could not be had. The bytes are copied, so the caller keeps its own buffer.
int32_t CQR_BuilderPlugin::LoadReportFromBytes(const void* bytes, int32_t size) {
  TbHandle h = NewMemHandle(size);
  if (!h) return kQRStreamUnusable;
  if (size > 0) std::memcpy(*h, bytes, size_t(size));
  int32_t r = 0;
  {
    // The inner block ends the stream's life before the handle it reads from is disposed of.
    VHandleStream stream(&h);
    r = stream.OpenReading() == 0 ? fReport->ReadFromStream(stream) : kQRStreamUnusable;
  }
  DisposeMemHandle(h);
  return r;
}

void CQR_BuilderPlugin::EnableCommand(int32_t command, bool enabled) {
  if (command >= 0 && command <= kLastCommand) fEnabled[command] = enabled ? 1 : 0;
}

std::string CQR_BuilderPlugin::CommandText(int32_t command) {
  VCommand* c = GetCommand(command);
  if (!c || c->IsValueNull()) return std::string();
  VStr<255> text;
  c->GetValueText(text);
  return QRCellString(text);
}

void CQR_BuilderPlugin::SetCommandText(int32_t command, const std::string& text) {
  if (VCommand* c = GetCommand(command)) c->SetText(nullptr, QRCellText(text), kRedrawLater);
}

int32_t CQR_BuilderPlugin::CommandState(int32_t command) {
  VCommand* c = GetCommand(command);
  return c && !c->IsValueNull() ? c->GetLong() : 0;
}

void CQR_BuilderPlugin::SetCommandState(int32_t command, int32_t state) {
  // A command that has no value yet is given one even when the state is 0. A state that is already
  // set is left alone, which spares a redraw.
  if (VCommand* c = GetCommand(command); c && (c->IsValueNull() || c->GetLong() != state))
    c->SetLong(nullptr, state, kRedrawLater);
}

// Numbers run from 3008 to 4008, so 1001 entries fit before 0 is returned. The name becomes the
// command's title and the format its value, which HandleCommand reads when the entry is chosen.
int32_t CQR_BuilderPlugin::AddFormatEntry(const std::string& name, const std::string& format) {
  if (fLastFormatEntry >= kQRLastFormatEntry) return 0;
  const int32_t number = ++fLastFormatEntry;
  VCommand* c = MakeCommand(number, QRCellText(name));
  if (!c) return 0;
  c->SetText(nullptr, QRCellText(format), kRedrawNone);
  return number;
}

void CQR_BuilderPlugin::RemoveFormatEntries() {
  // Counting down to 3007 brings the counter back to its starting value, so the next menu begins
  // at 3008 again and HandleCommand sees an empty range.
  for (; fLastFormatEntry >= kQRFirstFormatEntry; --fLastFormatEntry) DeleteCommand(fLastFormatEntry);
}

namespace {

// The bar of each part of the shown flags (part 1 the menu tool bar, 7 no bar).
constexpr int16_t kBarOfPart[8] = {0, 0, 14903, 14905, 14901, 14902, 14904, 0};
// The bar each of commands 2050 to 2054 shows or hides.
constexpr int16_t kBarOfCommand[5] = {14905, 14901, 14902, 14903, 14904};

// The search starts at 2 because the places for parts 0, 1 and 7 name no bar. Bar 14905 gives part
// 3, and an unknown bar gives 0, which OnBarHidden and GetBarShown turn away.
int32_t PartOfBar(int32_t bar) {
  for (int32_t part = 2; part <= 6; ++part)
    if (kBarOfPart[part] == bar) return part;
  return 0;
}

}  // namespace

void CQR_BuilderPlugin::SetVisible(bool visible) {
  // The report is marked as being reset while things are shown and hidden, and gets its former
  // mark back at the end, so nested use keeps the outer setting.
  const uint8_t wasResetting = fReport ? fReport->SetBeingReset(1) : 0;
  VPlugIn::SetVisible(visible);
  if (visible) {
    // Showing the panel can bring up children that should stay hidden, so the scroller not in use
    // and the bars whose flag is clear are hidden again afterwards.
    if (fListScroller && fXScroller) (ShowsCrossTable() ? fListScroller : fXScroller)->SetVisible(false);
    for (int32_t part = 1; part <= 6; ++part)
      if (VToolBar* bar = BarOfPart(part); bar && ((shownElements >> (part - 1)) & 1) == 0) bar->SetVisible(false);
  }
  if (fReport) fReport->SetBeingReset(wasResetting);
}

VToolBar* CQR_BuilderPlugin::BarOfPart(int32_t part) const {
  if (part == 1) return GetMenuToolBar();
  return part >= 2 && part <= 6 ? FindToolBar(kBarOfPart[part]) : nullptr;
}

void CQR_BuilderPlugin::StoreBarFlag(int32_t part, bool shown) {
  // The menu toolbar is also bar 14905: both parts that name one bar keep one flag.
  VToolBar* bar = BarOfPart(part);
  // If parts 1 and 3 find the same toolbar, hiding either clears both bits: 0x7F becomes 0x7A.
  // When no toolbar is found, only the part asked for changes.
  for (int32_t p = 1; p <= 6; ++p) {
    if (p != part && (!bar || BarOfPart(p) != bar)) continue;
    const uint8_t bit = uint8_t(1 << (p - 1));
    shownElements = uint8_t(shown ? (shownElements | bit) : (shownElements & ~bit));
  }
}

int32_t CQR_BuilderPlugin::GetBarShown(int32_t part) const {
  if (part < 1 || part > 7) return -1;
  // The menu toolbar is asked directly if it exists; the other parts, and part 1 without a
  // toolbar, answer from the stored flags.
  if (part == 1 && GetMenuToolBar()) return GetMenuToolBar()->IsVisible() ? 1 : 0;
  return (shownElements >> (part - 1)) & 1;
}

// The flag is stored even when the bar does not exist, and before UpdateBarCommands, which reads
// it back. Part 7 has neither a bar nor a command, so its bit is all there is to set.
void CQR_BuilderPlugin::SetBarShown(int32_t part, int32_t value) {
  if (part < 1 || part > 7) return;
  if (part == 7) {
    shownElements = uint8_t(value ? (shownElements | 0x40) : (shownElements & ~0x40));
    return;
  }
  StoreBarFlag(part, value != 0);
  if (VToolBar* bar = BarOfPart(part)) {
    bar->SetVisible(value != 0);
    Layout();
  }
  UpdateBarCommands();
}

void CQR_BuilderPlugin::OnBarHidden(int32_t number) {
  // The dock's own number 14900 stands for bar 14905, which is part 3. The bar is already closed,
  // so only the flag and the commands' checks follow.
  const int32_t part = PartOfBar(number == kQREditorDock ? 14905 : number);
  if (part == 0) return;
  StoreBarFlag(part, false);
  UpdateBarCommands();
}

void CQR_BuilderPlugin::UpdateBarCommands() {
  // Goes from command to bar to part: 2050 names bar 14905, which is part 3, and 2053 names bar
  // 14903, which is part 2.
  for (int32_t k = 0; k < 5; ++k) SetCommandState(2050 + k, GetBarShown(PartOfBar(kBarOfCommand[k])) == 1 ? 1 : 0);
}

int32_t CQR_BuilderPlugin::GetReportOption(int32_t which) const {
  if (which == 1) return fReport->PrintJobDialogWanted() ? 1 : 0;
  if (which == 2) return fReport->GetHeightUnit();
  return -1;
}

void CQR_BuilderPlugin::SetReportOption(int32_t which, int32_t value) {
  if (which == 1) fReport->SetPrintJobDialogWanted(value != 0);
  // Setting the unit it already has is not counted as a change. Option 1 does not count one here
  // either.
  if (which == 2 && value >= 0 && value <= 2 && value != fReport->GetHeightUnit()) {
    fReport->SetHeightUnit(int16_t(value));
    ReportChanged();
  }
}

bool CQR_BuilderPlugin::IsCommandEnabled(int32_t command) const {
  return command >= 0 && command <= kLastCommand && fEnabled[command] != 0;
}

// Combines what the area allows with what the report and selection permit now. Having no list view
// refuses everything, and DoCommand relies on that when it uses the views without further tests.
bool CQR_BuilderPlugin::CanRunCommand(int32_t command) {
  if (!IsCommandEnabled(command) || !fListView) return false;
  switch (command) {
    // A report that has no document yet can be saved even if nothing was modified.
    case 2002: return fReport->Modified() || fReport->DocumentPath().empty();
    // Reverting to a document that is gone would leave the report empty.
    case 2004: return fReport->Modified() && !fReport->DocumentPath().empty() && std::filesystem::exists(fReport->DocumentPath());
    case 2007:
      return fReport->ColumnCount() > 0 && fReport->Output() && fReport->Output()->KindCode() == kQRPrinterOutput;
    case 2008: return fReport->ColumnCount() > 0 && fReport->Output() != nullptr;
    case kQRSpreadsheetOutput: return SpreadsheetAreaAvailable();
    case 2005: return fReport->Output() && fReport->Output()->OffersHeadersFooters();
    case 2006: return fReport->Output() && fReport->Output()->OffersPageSetup();
    case kQRListKindCommand: return fReport->ReportKind() != kQRListReport;
    case kQRCrossKindCommand: return fReport->ReportKind() != kQRCrossTable;
    default:
      // Commands from 2000 to 2499 that have no case above, such as 2003 or 2050, do not depend on
      // the surface. The rest, such as 500 or 2601, are for the view in use to decide.
      if (command >= 2000 && command <= 2999 && command < 2500) return true;
      return View()->IsCommandEnabled(command);
  }
}

bool CQR_BuilderPlugin::OpenReport(const std::string& path) {
  // This is a copy, so reading the document cannot alter the path even if the caller passed the
  // report's own.
  std::string chosen = path;
  // The area keeps its table whatever the document holds: the number is noted before reading and
  // put back after both success and failure.
  const int16_t table = fReport->MainTable();
  bool opened = false;
  {
    // The file dialog and the document's reading run outside the editor's dialog.
    CEnvironmentRestorer restorer(this);
    if (chosen.empty() && !AskForDocument(false, std::string(), &chosen)) return false;
    opened = fReport->OpenDocument(chosen);
  }
  if (!opened) {
    ShowDamagedDocument(chosen, fReport->DamagedChunkName());
    fReport->SetMainTable(table);
    // A failed read may already have altered the report, so it counts as a change too. A cancelled
    // dialog returned earlier and counts as none.
    ReportChanged();
    return false;
  }
  fReport->SetMainTable(table);
  // The old selection may point at cells the new report does not have, so both views lose theirs.
  if (fListView) fListView->Selection().Clear();
  if (fXView) fXView->SelectCellIndex(-1);
  ReportChanged();
  return true;
}

bool CQR_BuilderPlugin::SaveReport(const std::string& path) {
  // An empty path means the report's own document, and the user is asked only if it has none. The
  // modified mark is cleared only after the document has been written.
  std::string chosen = path.empty() ? fReport->DocumentPath() : path;
  CEnvironmentRestorer restorer(this);
  if (chosen.empty() && !AskForDocument(true, "Report.q9qr", &chosen)) return false;
  if (!fReport->SaveDocument(chosen)) return false;
  fReport->ClearModified();
  return true;
}

bool CQR_BuilderPlugin::DoCommand(int32_t command) {
  // A command reads and changes the report: the cell typed in place is written and closed first.
  EndEditing();
  // This test comes after the cell edit has ended because the typed text may change the answer:
  // command 2002, for one, depends on whether the report is modified.
  if (!CanRunCommand(command)) return false;
  CQR_Document& r = *fReport;
  bool done = false;
  switch (command) {
    case 2001: done = OpenReport(std::string()); break;
    case 2002: done = SaveReport(std::string()); break;
    case 2003: {
      std::string chosen;
      done = AskForDocument(true, "Report.q9qr", &chosen) && SaveReport(chosen);
      break;
    }
    // CanRunCommand has already required a path and an existing document, so reverting does not
    // fall back to the file dialog.
    case 2004: done = OpenReport(r.DocumentPath()); break;
    case 2050:
    case 2051:
    case 2052:
    case 2053:
    case 2054: {
      const int32_t part = PartOfBar(kBarOfCommand[command - 2050]);
      // The command toggles: a bar that shows is hidden, and one that is hidden or cannot be found
      // is asked to show.
      SetBarShown(part, GetBarShown(part) == 1 ? 0 : 1);
      done = true;
      break;
    }
    case 2005:
      done = RunHeadersFootersDialog(r);
      SetOK(done);
      break;
    case 2611:
      done = RunAutoFormat(this);
      SetOK(done);
      break;
    case 2006: done = r.Output() && r.Output()->RunPageSetup(); break;
    case 2007: done = r.RunPreview(); break;
    case 2008: done = r.Run(); break;
    case kQRPrinterOutput:
    case kQRFileOutput:
    case kQRGraphOutput:
    case kQRSpreadsheetOutput:
    case kQRHTMLOutput: r.SetOutput(NewOutputOfKind(command, r)), done = true; break;
    case kQRListKindCommand:
    case kQRCrossKindCommand:
      r.SetReportKindGuarded(command == kQRCrossKindCommand ? kQRCrossTable : kQRListReport);
      // The selections belong to the former layout, so neither view keeps one. Both pointers can
      // be used here because CanRunCommand required the list view and the two are made together.
      fListView->Selection().Clear();
      fXView->SelectCellIndex(-1);
      done = true;
      break;
    default: done = View()->DoCommand(command); break;
  }
  // Success counts as a change even for a command such as 2050 that leaves the report as it was,
  // and opening a document has already counted one itself. The counter tells that something
  // happened, not how often.
  if (done) ReportChanged();
  return done;
}

bool CQR_BuilderPlugin::RunChosenCommand(int32_t command) {
  // The method is offered a command that the area allows even if the report cannot run it at the
  // moment. A command switched off skips the method, and DoCommand then refuses it.
  if (IsCommandEnabled(command) && IsMethodCommand(command) && CallCommandMethod(command)) return true;
  return DoCommand(command);
}

bool CQR_BuilderPlugin::CallCommandMethod(int32_t command) {
  const std::string& own = fCommandMethod;
  // The area's own method name comes before the package's default. With neither, false is returned
  // and the command runs directly.
  const std::string name = own.empty() ? CurrentQuickReportState().defaultCallbackName : own;
  if (name.empty()) return false;
  if (name == "_") {
    // The form's own object method takes the command, which the menu-selection value tells it.
    RememberChosenMenuItem(command);
    PostPluginViewFormEvent(this, kEventMenuSelected);
    return true;
  }
  VStr<63> text;
  QRFromUtf8(text, name);
  // One byte for the length and 63 for the characters. A longer name cannot fit, so method names
  // are matched within that limit.
  unsigned char method[64] = {0};
  text.ToPString(method, 63, kCharSetMac);
  LoadMethodNameList();
  // Positions count from 1; 0 or less means no such method, and the command is then run by the
  // area itself. The position is turned into a method number before the call.
  const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), method, false);
  if (position <= 0) return false;
  // The method is found by its name and called with its two values: nothing is run as text.
  LangValue values[2];
  values[0].tag = values[1].tag = kLangLong;
  values[0].longValue = fReference;
  values[1].longValue = command;
  TbHandle params = NewParameterBlock(values, 2);
  if (!params) return false;
  // The method may close the editor, and with it this area.
  const bool ran = RunProjectMethod(ProjectMethodNumberAt(position), 2, params);
  // From here on only local variables are used, because the area may no longer exist once the
  // method has run.
  DisposeParameterBlock(params, 2);
  return ran;
}

// Chooses by the report's kind and, unlike Surface(), also answers for views without scrollers. It
// is null when the area has no views.
CQR_BuilderView* CQR_BuilderPlugin::View() const {
  if (ShowsCrossTable()) return fXView;
  return fListView;
}

// Unknown references and those of destroyed areas give null, so a stored number can be looked up
// again where a stored pointer would have become invalid.
CQR_BuilderPlugin* FindQuickReportArea(int32_t reference) {
  auto& areas = CurrentQuickReportState().areas;
  auto it = areas.find(reference);
  return it == areas.end() ? nullptr : it->second;
}

int32_t QuickReportAreaCount() { return int32_t(CurrentQuickReportState().areas.size()); }
