// saisierec_list, the list entry context: a table's current selection shown in its output form as a
// list, one row per record drawn from the form's detail area (ListRowDrawing over ListTableRows,
// the rows shown fetched in one request per drawing pass), with the current row highlighted and
// kept in view as it moves. Opening a row (a double click, Return) runs the table's input form on
// its record as a child entry, in display or modification as the list was asked; accept-and-move
// actions move the child through the list's rows, and the list follows where it ended. A modifiable
// list adds new records through the input form (a button's add action, command-N), one after the
// other until one is cancelled; each accepted one joins the selection as its last row. The list's
// form method gets event 25 once the child's record is loaded and 26 once the child ended. A row
// deleted from the list or by its child leaves the list. ListSelection runs such a list in a window
// of its own until it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dataentry/ANavigator.h"
#include "app/dataentry/FormMenuBar.h"
#include "app/dataentry/ListRowDrawing.h"
#include "forms/runtime/FormEntry.h"
#include "forms/runtime/VFormContext.h"

// The width of the list's vertical scroll bar, beside its rows.
constexpr int16_t kListScrollBarWidth = 16;

class saisierec_list : public VFormContext, public FormEntryCells {
 public:
  saisierec_list(int16_t table, bool modifiable);
  ~saisierec_list() override;

  // The table's current output form as the list and its current input form for the rows: each the
  // one the process chose with its user form variant, else the list's default, else its first; false
  // when the table has no form that loads.
  bool LoadForms(int16_t* error);
  // A list form given as it is, with the number that names its layout and its markers.
  void SetListForm(std::unique_ptr<FormRecord> form, int16_t formNumber, const ListMarkers& markers);
  // Where the input form a row opens in comes from (the table's input form after LoadForms).
  void SetInputFormSource(std::function<std::unique_ptr<FormRecord>()> source) { fInputSource = std::move(source); }
  // The input form a row opens in, read afresh; null without one.
  std::unique_ptr<FormRecord> RowInputForm() const { return fInputSource ? fInputSource() : nullptr; }
  // How many rows the list shows at once (the window's rows area); at least 1.
  void SetVisibleRows(int32_t rows);
  // Gives the list its palette (Done), before its window is made: none when its form has buttons
  // of its own.
  void ShowNavigator();
  ANavigator* Navigator() const { return fNavigator.get(); }

  // A size change ends the row entered in place, validated (saved when it changed).
  void BeforeResize(int16_t widthChange, int16_t heightChange) override;
  void DrawContent(VPainter& painter) override;
  ObjectRect LocalToWindow(const ObjectRect& rect, int32_t row) const override;
  int16_t GetScrollStepB() const override { return fMarkers.RowHeight(); }
  void Click(int16_t v, int16_t h, int32_t clickCount) override;

  // Keys of the list itself: the arrows, page up and down, home and end move the current row,
  // Return and Enter open it, Delete and Backspace delete it, command-N adds records, Escape
  // cancels the list. False for a key the list does not take.
  bool ListKey(uint8_t character, uint16_t modifiers = 0);
  // The wheel's lines, up positive.
  void Wheel(int16_t lines);
  // The window's content made `height` pixels high: as many whole rows as fit are shown (at least
  // one); form event 29 follows, held while a child entry runs and sent once it ended. True when
  // the number of rows changed.
  bool ResizeToHeight(int16_t height);
  // The window's content made `width` by `height`: the rows widen or narrow with it, the objects
  // anchored to the right edge following past the form's own width, and the height is taken as
  // ResizeToHeight does; one form event 29 for both. True when the rows or the width changed.
  bool ResizeToWindow(int16_t width, int16_t height);

  int32_t RowCount() const;
  int32_t TopRow() const { return fTopRow; }
  int32_t CurrentRow() const { return fCurrentRow; }
  int32_t VisibleRowCount() const { return fVisibleRows; }
  // The row becomes current and is scrolled into view; -1 none.
  void SelectRow(int32_t row);
  // The first row shown moved just so far as to show the row.
  void ScrollIntoView(int32_t row);
  // The first row shown, bounded by the rows.
  void ScrollTo(int32_t top);
  // The row's record in the input form, as a child entry that runs until it ends; false when the row
  // lies outside the list or the table has no input form. Where the child ended becomes current.
  bool OpenRow(int32_t row);
  // New records in the input form, one after the other while each is accepted; each accepted one
  // becomes the selection's last row and the current row. The number added; none from a list that
  // only displays or while a child runs.
  int32_t AddRecords();
  // Deletes the current row's record (asked first when confirm is set); false when nothing was deleted.
  bool DeleteCurrentRow(bool confirm);

  // Entry in place: a modifiable list whose detail area holds an object that takes the focus enters
  // a row's record in the row itself, its objects live there, the focus on the first of them.
  bool AllowsEntryInPlace() const;
  // The row entered in place (the row entered before validated first); false when it lies outside
  // the list, the entered row may not be left, or another process holds its record.
  bool EnterRowInPlace(int32_t row);
  // A new record entered in a row after the last; it joins the selection when its row is validated.
  bool AddRowInPlace();
  // Ends the entered row: with validate its record is saved when it is new or changed; false, the row
  // still entered and the reason in Notice(), when the save was refused.
  bool ValidateRow(bool validate);
  // The row entered in place (RowCount() for a new one), -1 none.
  int32_t EnteredRow() const { return fEnteredRow; }
  const std::string& Notice() const { return fNotice; }
  // The row under a point of the window (after the palette), -1 outside the rows.
  int32_t RowAtPoint(int16_t v, int16_t h) const;

  // The list as the entry context of its form: its buttons' actions and its form method's events.
  FormEntry* GetEntryContext() override { return this; }
  int32_t SendFormEvent(VFormObject* object, int16_t event, int16_t mode) override;
  bool InEntry() const override { return !fDone; }
  void RequestEnd(int16_t mode) override { EndList(mode == 1); }
  bool RunEntryAction(int16_t action) override;
  // The fields of the row entered in place read and write its record; none outside that row.
  bool GetListMarkers(ListFormMarkers* markers) const override;
  bool ReadFieldValue(const RuntimeObjectRecord& object, LangValue& value) override;
  bool WriteFieldValue(const RuntimeObjectRecord& object, const LangValue& value) override;
  bool LastWriteRefused() const override { return fValueRefused; }
  // A focus request a method made, kept (the reference retained) until the list applies it once the
  // event in progress is over; applied at once when the list has no window.
  bool RequestFocusAt(VFormObjectRef* reference, int32_t element) override;
  // The request applied: the first object it names that takes the focus takes it, with its element;
  // when none does and it names an object of the rows, the element's row (from 1) becomes current.
  void ApplyFocusRequest();

  ObjectRect RowsArea() const;
  const ListMarkers& Markers() const { return fMarkers; }
  bool Modifiable() const { return fModifiable; }
  int16_t Table() const { return fTable; }
  const std::string& ListFormName() const { return fListForm; }
  uint8_t RowOpeningAction() const { return fModifiable ? kRowOpensToModify : kRowOpensToDisplay; }
  bool ChildOpen() const { return fChildOpen; }
  // The list form's own menu bar, shown while the list's window is in front and no row is open.
  FormMenuBar& FormBar() { return fFormBar; }
  bool Done() const { return fDone; }
  bool Cancelled() const { return fCancelled; }
  void EndList(bool accepted);
  // The value and flag the list command handed over, kept with the list.
  void SetCommandOptions(int32_t value, uint8_t flag) { fCommandValue = value, fCommandFlag = flag; }
  void SetInputFormScrollBars(bool shown) { fInputScrollBars = shown; }
  // Rows of the last drawing pass served from the prefetched rows, and loaded one by one.
  int32_t LastCachedRows() const { return fLastCachedRows; }
  int32_t LastLoadedRows() const { return fLastLoadedRows; }

 private:
  void SizeToRows();
  void FollowWidth(int16_t width);
  // The input form as the list's child entry, on the selection's current record or a new one, run
  // in its own window until it ends; true when it ended accepted. A new record opens a chain: each
  // one accepted is handed to chain and the next opens at once.
  bool OpenRowInInputForm(std::unique_ptr<FormRecord> form, bool isNew, bool modifiable,
                          const std::function<void(int32_t)>& chain = {});
  // After a row's child ended: the table's current record released and, when the child deleted its
  // record from a modifiable list, its row removed; the selection taken again.
  void SaveChildRecord(bool accepted);
  // What follows the end of a child: a held resize event, event 26 to the list's form, the list
  // drawn again.
  void EndChildEntry();
  // The child's record once it is loaded: the opened row's record (the selection already at its
  // row), or a new one, current while the list's form method gets event 25, and current again after it.
  bool LoadRowForModification(int32_t record);
  bool PrepareNewRow();
  void Redraw();
  void ClickScrollBar(int16_t v);
  void DragThumb();
  void DrawScrollBar(VPainter& painter);
  void RepaintNow();
  void BarSpan(int32_t* top, int32_t* bottom) const;
  void TrackSpan(int32_t* top, int32_t* length) const;
  // The scroll bar's thumb: its top in the window and its height; false when every row is shown.
  bool ThumbSpan(int32_t* top, int32_t* size) const;
  // After the rows changed: the row (bounded by the rows) current and in view, the list drawn again.
  void ShowRowsFrom(int32_t row);
  // The row entered in place, if any, validated first; false when it may not be left.
  bool LeaveEnteredRow();
  // Whether the row's record is still in the data file (a child may have deleted it).
  bool RecordStillStored(int32_t row) const;
  // The objects of the detail area that take the focus, in entry order.
  std::vector<VFormObject*> RowFocusObjects() const;
  // The row's record loaded (a new one for kNewRecord) and its objects shown in the row.
  bool StartRowInPlace(int32_t row, int32_t record);
  // Tab, Return and Enter in the entered row: the next object of the row, else the next row.
  void MoveInRow(bool forward);
  bool InPlaceKey(uint8_t character, uint16_t modifiers);
  bool IsInEnteredRow(const VFormObject* object) const;

  int16_t fTable;
  bool fModifiable;
  int16_t fFormNumber = 0;
  std::string fListForm;
  std::function<std::unique_ptr<FormRecord>()> fInputSource;
  ListMarkers fMarkers;
  int16_t fFormWidth = 0;
  int16_t fOwnWidth = 0;  // the form's, before any resize
  int32_t fVisibleRows = 1;
  int32_t fTopRow = 0;
  int32_t fCurrentRow = -1;
  bool fChildOpen = false;
  FormMenuBar fFormBar;
  bool fDone = false;
  bool fCancelled = false;
  bool fInputScrollBars = true;
  int32_t fCommandValue = 2;
  uint8_t fCommandFlag = 0;
  int32_t fLastCachedRows = 0;
  int32_t fLastLoadedRows = 0;
  int32_t fEnteredRow = -1;
  bool fResizePending = false;
  std::unique_ptr<ANavigator> fNavigator;
  bool fValueRefused = false;
  VFormObjectRef* fFocusRequest = nullptr;
  bool fFocusRequested = false;
  int32_t fFocusElement = -1;
  std::string fNotice;
};

// The set of the table that holds the list's highlighted records (its current row's) once the list
// closed, for the methods that ask what the user chose; nothing in the server program.
constexpr char kUserSetName[] = "UserSet";
void SaveUserSet(const saisierec_list& list);

// The place of a list's window from the top left of the frame's document area when none is given.
constexpr int16_t kListWindowLeft = 40, kListWindowTop = 40;
// Runs the list in a window of its own, its content's top left at (left, top) of the program frame's
// document area (of the screen without a frame, EntryWindowPlace), on the process's events until it
// is accepted or cancelled (or its process is stopped); shown is called once the window is drawn. A window that another covers comes forward when it is clicked.
void RunListWindow(saisierec_list& list, const std::string& title, int16_t left = kListWindowLeft,
                   int16_t top = kListWindowTop, const std::function<void()>& shown = {});
// Shows the table's selection: a selection of exactly one record goes straight to the input form
// unless the list is forced; otherwise the list runs in a window until it is accepted or cancelled.
// 1 accepted, 0 cancelled, -1 when the table has no form to show it with.
int16_t ListSelection(int16_t table, bool modify, bool forceList, bool inputScrollBars, int32_t value, uint8_t flag);
