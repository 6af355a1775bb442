// CQR_BuilderPlugin: the area that hosts a quick report: the plug-in panel of a form's area, a window
// of the design environment, or an off-screen area made by a command. It owns its report and offers
// the language and the call-back the report's operations; commands name it by the 32-bit reference
// the area registry gives it. On screen it shows the editor's toolbars (dock 14900) around its
// editing surface; a toolbar's button sends its command to the area.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/quickreport/CQR_Document.h"
#include "toolbox/views/VDragDropProperties.h"
#include "toolbox/views/VPlugIn.h"

class CQR_BuilderListView;
class CQR_BuilderXView;
class CQR_BuilderView;
class VToolBar;
class VViewScroller;

constexpr int16_t kQREditorDock = 14900;
// The editor's commands that make the report a list or a cross table.
constexpr int32_t kQRListKindCommand = 2010;
constexpr int32_t kQRCrossKindCommand = 2011;
// The commands of the menu toolbar's buttons (Report, Output, Format, Columns, Show).
constexpr int32_t kQRFirstMenuButtonCommand = 2060;
constexpr int32_t kQRLastMenuButtonCommand = 2064;
// The command of the cells' context menu itself, which its items follow.
constexpr int32_t kQRContextMenuCommand = 1;
// The commands of the cells' format submenus: the font, a typed size, the three colours, the
// display format; sizes are 2300 + the size; a display-format entry is a command from 3008 on,
// kept only while its menu shows.
constexpr int32_t kQRFontCommand = 1000;
constexpr int32_t kQRSizeCommand = 1001;
constexpr int32_t kQRTextColourCommand = 1002;
constexpr int32_t kQRBackColourCommand = 1003;
constexpr int32_t kQRSecondBackColourCommand = 1005;
constexpr int32_t kQRFirstSizeCommand = 2300;
constexpr int32_t kQRLastSizeCommand = 2399;
constexpr int32_t kQRDisplayFormatCommand = 2606;
constexpr int32_t kQRFirstFormatEntry = 3008;
constexpr int32_t kQRLastFormatEntry = 4008;
// A field dragged out of the editor's field list: the flavour the area accepts and the scrap's block
// (the table and the field, two 16-bit numbers).
inline constexpr char16_t kQRDragFlavour[] = u"__Quick_Report__";
constexpr TbTypeCode kQRFieldDragType = TbFourCC("QRfd");

class CQR_BuilderPlugin : public VPlugIn {
 public:
  // An area made by a command (no form parameters) is off-screen and the language may delete it.
  CQR_BuilderPlugin(int16_t table, bool madeByCommand);
  // The panel of a form's area (the dialog that shows it, or null): the toolbars and the surface.
  CQR_BuilderPlugin(VObject* dialog, const unsigned char* name, AreaCallData* data, int16_t table);
  ~CQR_BuilderPlugin() override;
  CQR_BuilderPlugin(const CQR_BuilderPlugin&) = delete;
  CQR_BuilderPlugin& operator=(const CQR_BuilderPlugin&) = delete;

  CQR_Document& Report() { return *fReport; }
  const CQR_Document& Report() const { return *fReport; }
  int32_t Reference() const { return fReference; }
  bool MadeByCommand() const { return fMadeByCommand; }

  // The report tells of every change; an on-screen area redraws.
  void ReportChanged() { ++fChanges; }
  // The surface the kind is edited in: the cross-table view for a cross table, else the list view.
  void ShowSurfaceForKind(int32_t kind);
  int32_t ShownKind() const { return fShownKind; }
  int32_t Changes() const { return fChanges; }
  // Every output kind the report can be given runs: the chart output through the built-in charts.
  bool AcceptsOutputKind(int32_t) const { return true; }
  static bool SpreadsheetOutputAvailable() { return false; }

  // The method the area calls for its events and its editor's commands (at most 63 characters).
  void SetCommandMethod(const std::string& name) { fCommandMethod = name; }
  const std::string& CommandMethod() const { return fCommandMethod; }
  // A command the user chose, handed to the area's method (the package's default without one) as
  // its two parameters, the area's reference and the command, instead of being run: the method
  // runs it itself when it wants. False when there is no such method (the command then runs).
  bool CallCommandMethod(int32_t command);
  // A command the user chose (a button, a menu, a shortcut): to the area's method, else run.
  bool RunChosenCommand(int32_t command);

  // What the language reads and sets of the area's editor: its pending event, two options, the
  // selected cells and which of its elements show. An off-screen area has no editor to show them.
  int32_t TakePendingEvent() {
    const int32_t event = fPendingEvent;
    fPendingEvent = 0;
    return event;
  }
  // Option 1 the report's print-job dialog flag, 2 its header and footer unit; -1 for others.
  int32_t GetReportOption(int32_t which) const;
  // Others, and a unit outside 0 to 2, change nothing.
  void SetReportOption(int32_t which, int32_t value);
  int32_t selection[4] = {-1, -1, -1, -1};  // left, top, right, bottom
  void StoreBarFlag(int32_t part, bool shown);
  uint8_t shownElements = 0x7F;              // bit k - 1 for element k

  // The editing surface of an area on screen; null for an area made by a command.
  CQR_BuilderListView* ListView() const { return fListView; }
  CQR_BuilderXView* XView() const { return fXView; }
  // The surface the report's kind shows: the cross table's, else the list's.
  CQR_BuilderView* View() const;
  // Whether the cross-table view is the surface in use.
  bool ShowsCrossTable() const { return fXView && fReport && fReport->ReportKind() == kQRCrossTable; }
  // The one selected cell's text as the entry above the area shows it, and a text typed there.
  std::string SelectedCellText();
  bool SetSelectedCellText(const std::string& text);
  // Whether a toggling command of the surface in use shows checked.
  bool IsCommandChecked(int32_t command);
  // Whether the surfaces offer their context menus: the area's element 7, which the language sets.
  bool ContextMenusOffered() const { return (shownElements & 0x40) != 0; }
  // Part 1 the menu tool bar, 2 to 6 the bars 14903, 14905, 14901, 14902, 14904, 7 the context
  // menus: 1 shown, 0 hidden, -1 for other parts. Setting a bar's part shows or hides the bar.
  int32_t GetBarShown(int32_t part) const;
  void SetBarShown(int32_t part, int32_t value);
  // The user closed a bar (14900 the dock's own, which stands for bar 14905): its flag follows.
  void OnBarHidden(int32_t number);
  // Commands 2050 to 2054 are checked while bars 14905, 14901, 14902, 14903, 14904 show.
  void UpdateBarCommands();
  // The bar of a part of the shown flags: 1 the menu toolbar, 2 to 6 the bars; null for none.
  VToolBar* BarOfPart(int32_t part) const;
  // The editor's commands (numbers 1 to 3006): refused (false) while disabled, else run by the
  // area (outputs, documents, preview and run) or by its surface.
  bool DoCommand(int32_t command);
  void EnableCommand(int32_t command, bool enabled);
  // The value a command carries: the text of the font, the typed size, the display format and its
  // entries; the colours' numbers. Empty (0) for a command the area does not have.
  std::string CommandText(int32_t command);
  void SetCommandText(int32_t command, const std::string& text);
  int32_t CommandState(int32_t command);
  void SetCommandState(int32_t command, int32_t state);
  // A display-format entry of a menu: a command from 3008 on with the entry's text as its value;
  // 0 when every number is taken. They all go once the menu has gone.
  int32_t AddFormatEntry(const std::string& name, const std::string& format);
  void RemoveFormatEntries();
  bool IsCommandEnabled(int32_t command) const;
  // What the surface can run now, beside what the area allows.
  bool CanRunCommand(int32_t command);
  // The report's document opened from the path, or saved there; an empty path asks the user for
  // one. False when nothing was opened or saved.
  bool OpenReport(const std::string& path);
  bool SaveReport(const std::string& path);

  // The report's bytes of the document form, and back.
  bool SaveReportToHandle(TbHandle* handle);
  int32_t LoadReportFromBytes(const void* bytes, int32_t size);

  // The toolbar buttons follow what can run now; the surface is drawn again.
  void RefreshCommands();
  // The surface's selection or content changed: the editor showing the area follows it.
  void SurfaceChanged();
  // The surface in use of an area on screen, in its scroller; null for one off-screen.
  CQR_BuilderView* Surface() const { return fListScroller ? View() : nullptr; }
  VViewScroller* ListScroller() const { return fListScroller; }
  VViewScroller* CrossScroller() const { return fXScroller; }
  // The cell being edited in place ends (its text kept); 1 when one was being edited, else 0.
  int32_t EndEditing();
  bool IsEditingCell() const;
  // The form showing the area gives it the focus, and with it the keys.
  void TakeFormFocus();

  // A column's display format as the language reads and sets it; a one-digit format "1" to "9" is
  // read as the character of that code. False for a column outside the report.
  bool SetColumnDataText(int32_t column, const VString& text);
  bool GetColumnDataText(int32_t column, VString& text) const;
  // A list report's column inserted with the reference's text, selected and shown.
  bool InsertColumn(int32_t position, const VString& reference);
  // Where a field dropped now goes: on a list, c inserts before column c and -c replaces column c's
  // reference; on a cross table -1, -2 and -3 are the column headings, the rows and the numbers.
  int32_t GetInsertionMark();

  // Fields dragged from the editor's list: the surface in use marks where they would go and takes
  // them at the release. The forms runtime passes no drags to a plug-in area: the drag stays inside
  // the area's own frames.
  VDragDropProperties* GetDragDropProperties() override { return &fDragProperties; }
  bool AcceptsDrop(VDragger* drag, const VPoint& point) override;
  void DrawDropFeedback(VDragger* drag, int32_t x, int32_t y, VPainter* painter, int32_t phase) override;
  void Drop(VDragger* drag, int32_t x, int32_t y) override;
  // A field dropped at the mark: false when the mark takes nothing.
  bool DropFieldAtMark(int16_t table, int16_t field, int32_t mark);

  bool HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) override;
  // Shown again, the area shows only the surface in use and the bars whose flags are set; the report
  // counts no change meanwhile.
  void SetVisible(bool visible) override;
  void CloseArea() override;
  // The panel's children go, the scrollers and their surfaces with them.
  void PrepareToClose() override;
  void HandleAreaEvent(AreaCallData& data) override;

 private:
  void Register(int16_t table);
  // The point of the area in the surface's coordinates; false when the surface is not under it.
  bool PointInSurface(const VPoint& point, VPoint* local) const;
  // The scroller of the surface in use is the dock's content, the other a hidden child of the dock;
  // each owns its surface. An area off-screen has no scrollers and owns its surfaces.
  VViewScroller* fListScroller = nullptr;
  VViewScroller* fXScroller = nullptr;

  std::unique_ptr<CQR_Document> fReport;
  CQR_BuilderListView* fListView = nullptr;
  CQR_BuilderXView* fXView = nullptr;
  uint8_t fEnabled[3007];
  int32_t fReference = 0;
  int32_t fChanges = 0;
  int32_t fShownKind = kQRListReport;
  bool fMadeByCommand;
  int32_t fPendingEvent = 0;
  std::string fCommandMethod;
  VDragDropProperties fDragProperties;
  int32_t fLastFormatEntry = kQRFirstFormatEntry - 1;
};

// The live areas by reference (0: none).
CQR_BuilderPlugin* FindQuickReportArea(int32_t reference);
// Every live area, in the order they were made.
int32_t QuickReportAreaCount();
