// VGridView: the grid behind every list box: a cell view whose columns show arrays of the language, one
// column to an array (VGridColumn holds its binding, font, format and colours), with grid lines, a header
// strip, and the row selection kept in a Boolean array variable. The mouse and the keys reach the cell
// view's routines through the grid's own handlers: header edges resize, presses and drags select by the
// selection mode, Tab and Enter move the current cell, the up and down keys move the selected row.
#pragma once

#include <cstdint>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolbox/grids/VCellView.h"
#include "toolbox/grids/VGridData.h"
#include "toolbox/grids/VGridStyles.h"

class VGridControlView;
class VPicture;
class VGridInputTextBox;
struct IFFContext;

// What a column's header keeps beside its title and font: its own name, the variable that mirrors its
// sort mark, its picture and its help tip. Kept as stored so a stored grid reads back byte for byte.
struct VGridHeader {
  VStr<63> objectName;
  VStr<VGridVarData::kMostNameLength> variableText;
  uint8_t variableScope = VGridVarData::kScopeNone;
  uint8_t pictureSource = 0;
  VStr<255> pictureReference;
  uint8_t pictureScope = VGridVarData::kScopeNone;
  uint8_t pictureAlignment = 0;
  int16_t helpTip = 0;
  int16_t helpTipData[2] = {0, 0};
  // Raised by every change of the picture's reference and by every read of a stored header.
  uint32_t pictureVersion = 0;
  // The variable's value as last seen; the bridge gives no change counter.
  int64_t sortStamp = -1;

  // The variable that mirrors the sort mark: with default scope 10 the name's prefix gives the scope
  // ("<>" interprocess, "$" local, else process); cut to 31 characters. An empty name unbinds it.
  void SetVariableName(const VString& name, int32_t defaultScope);
  void GetVariableName(VString& name) const;  // "<>" in front when interprocess
  void GetVariableText(VString& text) const { text = variableText; }
  int32_t GetVariableScope() const { return variableScope; }
  // With a picture variable (source 1) the reference is its name ("<>" interprocess), otherwise a number
  // as text.
  void SetPictureReference(const VString& reference);
  void GetPictureReference(VString& reference) const;
  // The string list item a stored tip names (list, item), 0 for none.
  const int16_t* GetHelpTipData() const { return helpTipData; }

  // The tip's 'STR ' number; a tip set so forgets the string list item a stored header may name.
  void SetHelpTip(int16_t number) {
    helpTip = number;
    helpTipData[0] = helpTipData[1] = 0;
  }
  int16_t GetHelpTip() const { return helpTip; }
};

// The text in the rectangle in the font's number, size, style, colour (black when negative) and alignment,
// at the vertical placement of the cell text boxes (0 top, 1 centre, 2 bottom); clipped to it when asked.
void DrawTextWithFont(const VGridFont& font, VPainter& painter, const VString& text, int32_t placement,
                      const VRect& rect, bool clip);

class VGridColumn {
 public:
  VGridColumn();
  ~VGridColumn();
  // Frees what the column owns: its binding, its control view, its required values and its picture.
  void ReleaseParts();
  // Drops the header's converted picture, so that the next drawing reads its source again (a stored header
  // read over it frees it first).
  void ReleaseCaches();
  VGridColumn(const VGridColumn&) = delete;
  VGridColumn& operator=(const VGridColumn&) = delete;
  VGridVarData* GetData() const { return fData.get(); }
  // The column takes the binding over; null unbinds it.
  void SetData(std::unique_ptr<VGridVarData> data) {
    fData = std::move(data);
    InvalidateControl();
  }
  VGridFont& GetFont() { return fFont; }
  const VGridFont& GetFont() const { return fFont; }
  VGridFormat& GetFormat() { return fFormat; }
  const VGridFormat& GetFormat() const { return fFormat; }
  VGridColor& GetColorRecord() { return fColor; }
  const VGridColor& GetColorRecord() const { return fColor; }
  VGridFont& GetHeaderFont() { return fHeaderFont; }
  const VString& GetTitle() const { return fTitle; }
  void SetTitle(const VString& title) { fTitle = title; }

  enum : uint8_t { kNumbersAsValues = 1, kNumbersAsCheckBoxes = 2 };
  void SetObjectName(const VString& name) { fObjectName = name; }
  const VString& GetObjectName() const { return fObjectName; }
  void SetEnterable(bool on) { fEnterable = on; }
  bool IsEnterable() const { return fEnterable; }
  void SetEntryFilter(const VString& filter) { fEntryFilter = filter; }
  const VString& GetEntryFilter() const { return fEntryFilter; }
  // List numbers, -1 for none: offered while entering, the only values accepted, the values refused.
  void SetLists(int16_t choice, int16_t required, int16_t excluded) {
    InvalidateControl();
    fChoiceList = choice;
    fRequiredList = required;
    fExcludedList = excluded;
  }
  int16_t GetChoiceList() const { return fChoiceList; }
  int16_t GetRequiredList() const { return fRequiredList; }
  int16_t GetExcludedList() const { return fExcludedList; }
  bool HasChoiceList() const { return fChoiceList != -1; }
  // A required list or values standing in for it.
  bool HasRequiredList() const { return fRequiredList != -1 || requiredValues.has_value(); }
  void SetChoiceList(int16_t list) {
    fChoiceList = list < -1 ? int16_t(-1) : list;
    InvalidateControl();
  }
  // A required list and required values exclude each other: setting one clears the other. While both
  // are present (as a stored grid may leave them) neither changes.
  void SetRequiredList(int16_t list);
  // Null removes them.
  void SetRequiredValues(const std::vector<std::string>* values);
  const std::vector<std::string>* GetRequiredValues() const {
    return requiredValues ? &*requiredValues : nullptr;
  }
  void SetExcludedList(int16_t list) { fExcludedList = list < -1 ? int16_t(-1) : list; }
  // The column offers its list as a drop-down in its cells.
  void SetChoiceListPopup(bool on) {
    if (on != choiceListPopup) InvalidateControl();
    choiceListPopup = on;
  }
  bool GetChoiceListPopup() const { return choiceListPopup; }
  // The drop-down shows in its cells: the popup is on, the column is bound and its list has a source
  // (Booleans shown as texts offer their two texts; check boxes, blobs and pointers never drop down).
  bool ShowsDropDown() const;
  // What the drop-down offers: the required values, else the required list's items, else the choice
  // list's; a Boolean column its true and false texts.
  void GetDropDownItems(std::vector<std::string>& items) const;
  // Numbers shown as the text of the list item whose number they are.
  void SetNumbersAsList(bool on) { numbersAsList = on; }
  bool GetNumbersAsList() const { return numbersAsList; }
  // The text a number shows as: the required values' element of that number, else the item of that
  // number of the required list, else of the choice list. False when nothing matches.
  bool GetNumberListText(double value, VString& text) const;
  // The texts of the list's top-level items in order; empty for -1 or a list that cannot be loaded.
  static void LoadListItems(int16_t list, std::vector<std::string>& items);
  // The number of the first top-level item whose text equals the text as names compare; false (and 0)
  // for -1, a list that cannot be loaded or no such item.
  static bool FindListItemNumber(int16_t list, const VString& text, int32_t* number);
  // The text of the first top-level item of that number; false (and empty) when there is none.
  static bool GetListItemText(int16_t list, int32_t number, VString& text);
  // 1 numbers through the format, 2 as check boxes; other values are refused.
  void SetNumberDisplay(uint8_t display) {
    if (display == kNumbersAsValues || display == kNumbersAsCheckBoxes) numberDisplay = display;
    InvalidateControl();
  }
  uint8_t GetNumberDisplay() const { return numberDisplay; }
  // The direction the header shows: 0 none, 1 ascending, 2 descending, mirrored in the header's
  // variable in the variable's own type. With reread the value written is taken as seen, so that the
  // grid's own change is not taken for one made by the methods.
  void SetSortState(uint8_t state, bool reread = false);
  uint8_t GetSortState() const { return sortState; }
  // Takes the header variable's value when the methods changed it; true then. A named variable that
  // cannot be read becomes a long integer 0.
  bool RefreshSortState();
  // An undefined header variable becomes a long integer 0, an undefined picture variable of the header an
  // empty picture.
  void EnsureHeaderVariable();
  // The header's variables and the column's array made when undefined.
  void EnsureVariables();
  // Every attribute of the other column's header but its object name.
  void CopyHeaderFrom(const VGridColumn& other);
  // Holds the current cell while its entry is under way.
  void SetBeingEdited(bool on) { beingEdited = on; }
  bool IsBeingEdited() const { return beingEdited; }
  void SetResizable(bool on) { fResizable = on; }
  bool IsResizable() const { return fResizable; }
  void SetVisibleInForm(bool on) { visibleInForm = on; }
  bool IsVisibleInForm() const { return visibleInForm; }
  VGridHeader& GetHeader() { return fHeader; }
  const VGridHeader& GetHeader() const { return fHeader; }
  // -1 for the cell view's defaults.
  void SetWidthRange(int16_t minimum, int16_t maximum) {
    fMinWidth = minimum;
    fMaxWidth = maximum;
  }
  void GetWidthRange(int16_t* minimum, int16_t* maximum) const {
    *minimum = fMinWidth;
    *maximum = fMaxWidth;
  }
  // The 8-byte reference of the column's method as the form stores it.
  uint8_t* GetMethodRef() { return methodRef; }
  const uint8_t* GetMethodRef() const { return methodRef; }
  // The identifier of the column's own method, 0 when it has none.
  void SetMethodId(int16_t id) { fMethodId = id; }
  int16_t GetMethodId() const { return fMethodId; }
  // Bound to variable data of a kind other than picture, and enterable.
  bool TakesEntry() const;
  // Takes entry through a text box: neither Booleans nor pictures, no required list, no check boxes.
  bool IsEditedAsText() const;
  // Shows a check box in its cells: Booleans by the format's display, long integers by the number display.
  bool ShowsCheckBoxes() const;
  // The control its cells show: 0 none, then a check box of a Boolean, of a long, a drop-down.
  enum : int32_t { kNoControl = 0, kBooleanCheckBox = 1, kLongCheckBox = 2, kDropDownControl = 3 };
  int32_t GetControlKind() const;
  // The view of that control, made by the grid over its cells pane and owned by the pane as its child;
  // deleted whenever what it shows changes. A view deleted with the pane is forgotten.
  VGridControlView* GetControlView() const { return controlView; }
  void SetControlView(VGridControlView* view) { controlView = view; }
  void ForgetControlView(const VGridControlView* view) {
    if (controlView == view) controlView = nullptr;
  }
  void InvalidateControl();
  // A drop-down already made takes the column's items again; other controls are kept.
  void RefreshControlItems();

  // The header's picture: a picture variable (source 1), a 'PICT' of the database's picture library (2) or
  // of the application's resources (3), by the reference's number.
  enum : uint8_t { kPictureNone = 0, kPictureVariable = 1, kPictureLibrary = 2, kPictureResource = 3 };
  enum : uint8_t { kPictureLeft = 1, kPictureRight = 2 };
  void SetPictureSource(uint8_t source) {
    fHeader.pictureSource = source;
    PictureChanged();
  }
  uint8_t GetPictureSource() const { return fHeader.pictureSource; }
  void SetPictureAlignment(uint8_t alignment) { fHeader.pictureAlignment = alignment; }
  uint8_t GetPictureAlignment() const { return fHeader.pictureAlignment; }
  void PictureChanged() { ++fHeader.pictureVersion; }
  // A new picture, or null when the source gives none.
  VPicture* GetPicture() const;
  // The picture the header draws, made again only when the header's picture changed since the last time.
  VPicture* GetCachedPicture();

 private:
  std::unique_ptr<VGridVarData> fData;
  VGridFont fFont;
  VGridFormat fFormat;
  VGridColor fColor;
  VGridFont fHeaderFont;
  VStr<255> fTitle;
  VStr<63> fObjectName;
  VStr<255> fEntryFilter;
  int16_t fChoiceList = -1;
  int16_t fRequiredList = -1;
  int16_t fExcludedList = -1;
  uint8_t numberDisplay = kNumbersAsValues;
  uint8_t sortState = 0;
  bool numbersAsList = false;
  bool choiceListPopup = false;
  std::optional<std::vector<std::string>> requiredValues;
  int16_t fMethodId = 0;
  uint8_t methodRef[8] = {0};
  int16_t fMinWidth = 10;
  int16_t fMaxWidth = 32000;
  VGridHeader fHeader;
  bool fEnterable = true;
  bool fResizable = true;
  bool beingEdited = false;
  bool visibleInForm = true;
  VGridControlView* controlView = nullptr;
  std::unique_ptr<VPicture> fPictureCache;
  uint32_t fPictureCacheVersion = UINT32_MAX;
};

class VGridView : public VCellView {
 public:
  enum : int32_t { kRowStyle = 0, kRowFontColor = 1, kRowBackColor = 2 };
  static constexpr int32_t kNoRowValue = -255;
  static constexpr int32_t kDefaultLineColor = 0xAAAAAA;

  VGridView(VFrame* parent, const VShape* shape);
  ~VGridView() override;

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void InsertColumns(int32_t position, int32_t count, bool adjustSelection) override;
  void DeleteColumns(int32_t position, int32_t count, bool removeFrames, bool adjustSelection) override;
  void ColumnsChanged(int16_t redraw) override;
  void SetSelection(const VCellRange& range, int16_t mode, int32_t column, int32_t row, bool redraw) override;
  void SetSelectionFromList(const VCellRangeList& list, int16_t mode, int32_t column, int32_t row,
                            bool redraw) override;
  void BeginCellLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int16_t layer) override;
  void DrawCell(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int32_t column, int32_t row,
                int32_t x, int32_t y, int32_t width, int32_t height, int16_t layer) override;
  void DrawColumnHeaderCell(VPainter& painter, VCellScrolledView* pane, int32_t column, int32_t x, int32_t y,
                            int32_t width, int32_t height, int16_t layer) override;
  // One header cell: its background, the sort mark when asked, the picture and the title; clipped to
  // the cell when asked.
  void DrawGridHeader(VGridColumn* header, VPainter& painter, int32_t column, int32_t x, int32_t y, int32_t width,
                      int32_t height, bool selected, bool showSort, bool clip);
  void CellClicked(VCellScrolledView* pane, int32_t column, int32_t row, VClic& clic) override;
  void ColumnHeaderClicked(VCellScrolledView* pane, int32_t column, VClic& clic) override;
  void RowHeaderClicked(VCellScrolledView* pane, int32_t row, VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;
  bool CanResizeLine(bool rows, int32_t line) const override;

  // The check box of a cell of a check-box column, in the grid's content coordinates; empty otherwise.
  void GetCheckBoxRect(int32_t column, int32_t row, VRect& rect) const;
  // The cell's control clicked without a point, as a key does: a check box of an enterable column flips
  // (or cycles) its element, a drop-down offers its items. True when the element took a new value.
  bool ClickControl(int32_t column, int32_t row);
  // A press at the point of the cell given to its control: on a drop-down's arrow (the cell's height
  // right of its text) the items are offered; on a check box it flips. Answers whether the control took
  // the press; stored tells whether the element took a new value.
  bool ClickControlAt(int32_t column, int32_t row, const VClic& clic, bool* stored = nullptr);
  // The drop-down arrow of a cell of a drop-down column (at the cell's right and bottom, inset by 2), in
  // the grid's content coordinates; empty otherwise.
  void GetDropDownRect(int32_t column, int32_t row, VRect& rect) const;
  bool IsOnDropDownArrow(int32_t column, int32_t row, const VClic& clic) const;
  void SetColumnChoiceListPopup(int32_t column, bool on);
  // The column's control view placed over the cell (in the cells pane's content coordinates) and showing
  // the element's value, the column's font, title and enabled state; null when the cells show no control.
  VGridControlView* ControlViewOverCell(int32_t column, int32_t row);
  // Where a cell's text goes, in the pane's content: inside the cell and clear of a control that shares it.
  void GetCellTextRect(int32_t column, int32_t row, VRect& rect);
  // Offers the column's items under the cell; a choice is stored in the element. True when the element
  // took a new value; an enterable column only.
  bool ChooseFromDropDown(int32_t column, int32_t row);
  // Flips the value of a cell of an enterable check-box column; false when there is none.
  bool ToggleCheckBox(int32_t column, int32_t row);

  // Columns, from 1; null outside the count.
  VGridColumn* GetColumn(int32_t n) const;
  // The header of column n; null outside 1 to the column count.
  VGridHeader* GetHeader(int32_t n) const;
  // The header's own object name; a missing column does nothing (its name unchanged when read).
  void SetHeaderName(int32_t column, const VString& name);
  void GetHeaderName(int32_t column, VString& name) const;
  // A new last column bound to the array named (process scope unless its prefix says otherwise).
  VGridColumn* AppendBoundColumn(const VString& arrayName, const VString& title);
  // The same at a position (1 to one past the last; beyond it, appended); null for a position below 1.
  // A header variable given mirrors the column's sort mark (its prefix gives its scope).
  VGridColumn* InsertBoundColumn(int32_t position, const VString& arrayName, const VString& title);
  VGridColumn* InsertBoundColumn(int32_t position, const VString& arrayName, const VString& title,
                                 const VString& headerVariable);
  // The column's array by name and scope kind (10: the name's prefix decides): a bound column is bound
  // again, keeping its data kind; one without a binding gets a new one.
  void BindColumnVariable(int32_t column, const VString& name, int32_t scope);
  // The header's variable (an empty name unbinds it) and the column's array bound at once, the column's
  // cell control made again for what it now shows; a missing column does nothing.
  void BindColumnAndHeaderVariables(int32_t column, const VString& name, int32_t scope, const VString& headerName,
                                    int32_t headerScope);
  int32_t GetColumnValueKind(int32_t n) const;
  virtual int32_t GetLastVisibleColumn() const;
  // The form editor's grid: its cells name the column's array and the row instead of showing values.
  virtual bool IsDesignView() const { return false; }
  void GetWidenedColumn(int32_t* column, int16_t* ownWidth, int16_t* currentWidth) const;
  void RestoreWidenedColumn();
  // A drag leaving the pane: the cells scroll horizontally by whole columns (scrolled false when the
  // distance gives none); answers how far the pane really moved.
  int32_t ScrollByWholeColumns(VCellScrolledView* pane, int32_t dx, bool* scrolled);
  // The width a column sizer reached (scaled), applied and drawn at once while the mouse is down.
  void ApplyTrackedWidth(int32_t column, int32_t width);
  int32_t TrackLineSize(VCellScrolledView* pane, const VClic& clic, bool rows, int32_t line, int32_t size,
                        int32_t minimum, int32_t maximum) override;

  // The list box's Boolean array of selected rows, and the three row arrays (style, text colour,
  // background colour), each bound by name; an empty name unbinds.
  void BindListBoxVariable(const VString& arrayName);
  void BindRowArray(int32_t kind, const VString& arrayName);
  VGridVarData* GetSelectionData() const { return selectionData.get(); }
  int32_t GetRowArrayValue(int32_t kind, int32_t row) const;
  // Element n of a row array; -255 when the array is not bound.
  int32_t GetRowStyle(int32_t row) const { return RowValue(rowStyleData.get(), row); }
  int32_t GetRowFontColor(int32_t row) const { return RowValue(rowFontColorData.get(), row); }
  int32_t GetRowBackColor(int32_t row) const { return RowValue(rowBackColorData.get(), row); }
  // The column's font with the row's own text colour and style, where its arrays give them.
  VGridFont GetRowFont(const VGridColumn& column, int32_t row) const;
  // The text a cell shows: the element's through the column's format, a number as its list's text when
  // the column shows numbers so; a Boolean's or a list item's text naming a string of a string list
  // shows that string.
  void GetShownCellText(int32_t column, int32_t row, VString& text) const;
  // A row array's name, "<>" in front when interprocess; an unbound kind gives an empty name.
  void GetRowArrayName(int32_t kind, VString& name) const;

  // The rows follow the arrays: the smallest element count over the bound columns (0 without any); the
  // selection array is resized to it, each row array too (new elements -255). True when anything changed.
  bool SyncRowCount();
  // Deletes row n of every bound array, only for 1 <= n <= the selection array's count.
  void DeleteRow(int32_t row);
  int32_t GetSelectionElementCount() const;
  // Inserts one element at n into every bound array (0 means 1; beyond the selection array's count
  // appends); the new element of a long-integer row array is -255.
  void InsertRow(int32_t row);
  // Carries each column's and each row array's element from one row to another; the selection array
  // stays as it is, the caller selects the moved row. Then the moved row is current.
  void MoveRow(int32_t from, int32_t to);
  // The current element of the selection array, of every column's array and of the row arrays.
  void SetCurrentRow(int32_t row);

  // Sorting: the key columns' arrays give the order (stable: equal keys keep their order), every other
  // bound array follows, with the list arrays the selection and row arrays too. Direction 1 ascending,
  // 2 descending, -1 the other direction than the header shows. Column numbers outside the grid and
  // columns without an array give no key; a request without any key does nothing.
  void SortByColumns(const std::vector<int32_t>& columns, const std::vector<int32_t>& directions,
                     bool withListArrays);
  void SortByColumn(int32_t column, int32_t direction, bool withListArrays);
  // A method's sort: by the columns with the list arrays, the first key's column becoming the sorted one.
  void SortFromLanguage(const std::vector<int32_t>& columns, const std::vector<int32_t>& directions);
  // A click on a header: ends an entry keeping its text, sorts by the column and marks it sorted.
  void SortOnHeaderClick(int32_t column, int32_t direction);
  int32_t GetSortedColumn() const { return sortedColumn; }
  // Bits the subclasses set and clear between events: a delayed entry armed, a redraw pending.
  enum : int32_t { kPendingDelayedEntry = 0x08, kPendingRedraw = 0x10 };
  void SetPendingFlags(int32_t bits) { pendingFlags |= bits; }
  void ClearPendingFlags(int32_t bits) { pendingFlags &= ~bits; }
  bool TestPendingFlags(int32_t bits) const { return (pendingFlags & bits) != 0; }
  void ResetPendingFlags() { pendingFlags = 0; }
  int32_t GetPendingFlags() const { return pendingFlags; }
  bool IsSortedColumn(int32_t column) const { return column > 0 && column == sortedColumn; }
  // The header drawn in its hot state (the mouse over it), -1 none.
  int32_t GetHotHeaderColumn() const { return hotHeaderColumn; }
  void SetHotHeaderColumn(int32_t column) { hotHeaderColumn = column; }

  // Selection of a Boolean array value: mode 0 exactly the range, 1 adds, 2 removes; a first below 1 is
  // the whole array. In single-row mode (selection mode 1) an addition clears everything first.
  static void SelectInBooleanValue(LangValue& array, int32_t first, int32_t count, int16_t mode,
                                   int16_t selectionMode, bool* changed);
  // Its companions: every element cleared (changed says whether one was set), the set elements counted,
  // element n tested (false outside the array).
  static void ClearBooleanValue(LangValue& array, bool* changed);
  static int32_t CountBooleanValue(const LangValue& array);
  static bool TestBooleanValue(const LangValue& array, int32_t n);
  // Elements first to last of a Boolean array set or cleared (cut to the array); changed is set, never
  // cleared, when one took another state.
  static void SetBitRun(LangValue& array, int32_t first, int32_t last, bool* changed);
  static void ClearBitRun(LangValue& array, int32_t first, int32_t last, bool* changed);
  // The same on a grid's own flags (one a column): a first below 1 is 1, the range ends at the flags' count;
  // without the flags nothing happens and changed is not written.
  using ArrayObject = std::optional<std::vector<bool>>;
  static void SelectInArrayObject(ArrayObject& flags, int32_t first, int32_t count, int16_t mode, bool* changed);
  static void ClearArrayObject(ArrayObject& flags, bool* changed);
  static int32_t CountArrayObject(const ArrayObject& flags);

  // Entering a cell: a text box over the cell shows the element's text; ending with store puts the
  // typed text into the element in the array's kind, and a text the kind refuses leaves the element as
  // it was. Only a shown column that takes entry and is edited as text gets a box.
  bool IsColumnEditedAsText(int32_t column) const;
  // Column 0 sets every column.
  void SetColumnEnterable(int32_t column, bool on);
  bool BeginCellEntry(int32_t column, int32_t row);
  // The text box over a cell, showing its element (row -1 the array's current element, 0 the first);
  // false when a box is open already, the column has no array or the row is outside the rows.
  bool OpenCellTextBox(int32_t column, int32_t row, bool onlyIfEnterable);
  // A box for the cell in the pane, in the column's font with the row's colour and style, its filter and
  // lists; a column with a choice list gets the box with a drop-down. Null where no text is entered.
  VGridInputTextBox* CreateCellTextBox(int32_t column, VCellScrolledView* pane, int32_t row);
  bool StoreCellEntry();
  // False when no cell was being entered; stored tells whether the element took the text.
  bool EndCellEntry(bool store, bool* stored = nullptr);
  VGridInputTextBox* GetCellEditor() const { return cellEditor; }
  // The box is going: the grid no longer holds it.
  void ForgetCellEditor(const VGridInputTextBox* box) {
    if (cellEditor == box) cellEditor = nullptr;
  }
  // The cell being entered; false when none is.
  bool GetEditCell(int32_t* column, int32_t* row) const {
    *column = editColumn;
    *row = editRow;
    return editColumn != 0 && editRow != 0;
  }
  // The column of the current cell is the one being edited; entry ends before columns move or go.
  void SetEditCell(int32_t column, int32_t row) {
    if (VGridColumn* was = GetColumn(editColumn)) was->SetBeingEdited(false);
    editColumn = column;
    editRow = row;
    if (VGridColumn* now = GetColumn(column)) now->SetBeingEdited(true);
  }
  bool IsEditCell(int32_t column, int32_t row) const { return column == editColumn && row == editRow; }

  // Column destination takes every setting of the source grid's column: its shown flag, width and width
  // range, a copy of its binding, font, format, header, colours, filter, lists and method reference; the
  // method's identifier becomes 0 (the form editor duplicates the method itself).
  void CopyColumnSettings(int32_t destination, const VGridView& sourceGrid, int32_t source);
  // The three row arrays bound to copies of the other grid's bindings.
  void CopyRowArrayBindings(const VGridView& source);
  // Moves the column object from one place to the other, its width and shown state with it.
  void MoveColumn(int32_t from, int32_t to);
  // Follows a press on a header while the mouse drags it: the place the column goes to, true when that
  // is after limit. Columns up to limit are not dragged. clic in the header pane's content coordinates.
  bool TrackColumnMove(VCellScrolledView* pane, const VClic& clic, int32_t column, int32_t limit,
                       int32_t* position);

  // Follows a press on a row while the mouse drags it: the row before which it was dropped (the row
  // count + 1 after the last). False when the mouse did not drag it or left the rows. clic in the cells
  // pane's content coordinates.
  bool TrackRowPlace(const VClic& clic, int32_t row, int32_t* drop);

  // A header's help tip by number (0 none); the text is the database's tip of that number, else the
  // string list item its two values name. Empty outside the columns.
  void SetHeaderTip(int32_t column, int16_t number);
  int16_t GetHeaderTip(int32_t column) const;
  void GetHeaderTipText(int32_t column, unsigned char text[256]) const;

  // The header cell in the header strip's visible coordinates, not clipped to the strip; empty for no column.
  void GetHeaderCellRect(int32_t column, VRect& rect) const;
  // Geometry in the grid's coordinates; empty outside the counts.
  void GetHeaderRect(int32_t column, VRect& rect) const;
  void GetColumnRect(int32_t column, VRect& rect) const;
  void GetRowRect(int32_t row, VRect& rect) const;

  // Colours (0xRRGGBB): selected cells take the painter's look colours of a selection, others their own
  // (white and black when negative).
  virtual int32_t GetCellBackColor(const VPainter& painter, bool selected, int32_t color) const;
  virtual int32_t GetCellTextColor(const VPainter& painter, bool selected, int32_t color) const;

  // The stored definition of the grid (its columns and the grid-wide settings), as a form keeps it for
  // its list box. Reading is all or nothing: a damaged or cut definition is refused with the stream's
  // error and the grid is left as it was.
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  // The chunk form, when a list box is copied: a 'GRID' chunk, then per column its header's font, its
  // header, its font, format and colours, its binding and the column. Reading is all or nothing too.
  int32_t WriteGridChunks(IFFContext* context) const;
  int32_t ReadGridChunks(IFFContext* context);
  // Both forms as the bytes a form or the clipboard keeps (the chunks in a 'FORM' of kind 'LBOX');
  // empty when writing failed.
  std::vector<uint8_t> DefinitionBytes() const;
  int32_t ReadDefinitionBytes(const uint8_t* data, size_t size);
  std::vector<uint8_t> ChunkBytes() const;
  int32_t ReadChunkBytes(const uint8_t* data, size_t size);
  void SetScrollBarsShown(bool horizontal, bool vertical) {
    fHorizontalScrollBar = horizontal;
    fVerticalScrollBar = vertical;
  }
  bool IsHorizontalScrollBarShown() const { return fHorizontalScrollBar; }
  bool IsVerticalScrollBarShown() const { return fVerticalScrollBar; }

  // Column properties; column 0 sets every column where it says so, a missing column does nothing and
  // its getters answer the value a column without settings would.
  void SetColumnName(int32_t column, const VString& name);
  void GetColumnName(int32_t column, VString& name) const;
  void SetColumnEntryFilter(int32_t column, const VString& filter);  // 0 all
  void GetColumnEntryFilter(int32_t column, VString& filter) const;
  bool IsColumnEnterable(int32_t column) const;
  void SetColumnResizable(int32_t column, bool on);  // 0 all
  bool IsColumnResizable(int32_t column) const;
  // The width it keeps while hidden; a widened last column returns to it when no longer widened.
  void SetColumnWidthOf(int32_t column, int16_t width);  // 0 all
  // 0 for a hidden or missing column.
  int32_t GetColumnWidthOf(int32_t column) const;
  // Mask 1 the even rows' colour, 2 the odd rows'.
  void SetColumnColors(int32_t column, const VGridColor& colors, int32_t mask);  // 0 all
  void GetColumnColors(int32_t column, int32_t* even, int32_t* odd) const;
  virtual void SetFormColumnVisible(int32_t column, bool visible);  // 0 all
  virtual bool IsFormColumnVisible(int32_t column) const;
  void SetColumnMethodId(int32_t column, int16_t id);
  int16_t GetColumnMethodId(int32_t column) const;
  // The masked attributes into the column's font, format or header font; column 0 sets every column.
  void SetColumnFont(int32_t column, const VGridFont& font, int32_t mask);
  void SetColumnFormat(int32_t column, const VGridFormat& format, int32_t mask);
  void SetHeaderFont(int32_t column, const VGridFont& font, int32_t mask);
  // The column's own font and format, or the defaults for a missing column.
  void GetColumnFont(int32_t column, VGridFont& font) const;
  void GetColumnFormat(int32_t column, VGridFormat& format) const;
  void SetColumnNumbersAsList(int32_t column, bool on);
  bool GetColumnNumbersAsList(int32_t column) const;
  // The column's lists (-1 none), each redrawing the column.
  void SetColumnChoiceList(int32_t column, int16_t list);
  void SetColumnRequiredList(int32_t column, int16_t list);
  void SetColumnRequiredValues(int32_t column, const std::vector<std::string>* values);
  void SetColumnExcludedList(int32_t column, int16_t list);

  // The header and column selections: one flag per column, made by the grids that keep them, drawn as
  // selected headers and selected columns. Mode 0 makes the range the whole selection, 1 adds it, 2
  // removes it; a first below 1 is 1 and the range ends at the column count. Without the selection
  // nothing happens and changed is not written.
  void MakeHeaderSelection();
  void MakeColumnSelection();
  void SelectHeaders(int32_t first, int32_t count, int16_t mode, bool* changed = nullptr);
  void SelectColumnFlags(int32_t first, int32_t count, int16_t mode, bool* changed = nullptr);
  void DeselectAllHeaders(bool* changed = nullptr);
  int32_t CountSelectedHeaders() const;
  bool IsHeaderSelected(int32_t column) const;
  bool IsColumnSelected(int32_t column) const;
  // The bound header variables read again; true when one changed (a sorted header becomes the sorted column).
  bool RefreshHeaderVariables();
  void SetHeaderTitle(int32_t column, const VString& title);
  void GetHeaderTitle(int32_t column, VString& title) const;
  // The header's font, or the default header font for a missing column.
  void GetHeaderFont(int32_t column, VGridFont& font) const;
  int32_t GetColumnDataKind(int32_t column) const;  // 0 without a binding
  void GetColumnVariableName(int32_t column, VString& name) const;  // the bare name, no prefix
  void GetColumnVariableNameShown(int32_t column, VString& name) const;  // "<>" in front when interprocess
  int32_t GetColumnScope(int32_t column) const;  // 10 without a binding
  // The first column whose name (cut to 31 characters, without regard to case) or whose bound variable
  // matches; 0 when none does.
  int32_t FindColumnByName(const VString& name) const;
  int32_t FindColumnByVariable(const VString& name) const;

  void SetSortable(bool on) { fSortable = on; }
  bool IsSortable() const { return fSortable; }
  void SetMovableRows(bool on) { movableRows = on; }
  bool AreRowsMovable() const { return movableRows; }
  void SetLockedColumns(int32_t n) { lockedColumns = n < 0 ? 0 : n; }
  int32_t GetLockedColumns() const { return lockedColumns; }
  void SetHorizontalLines(bool on) { fHorizontalLines = on; }
  bool HasHorizontalLines() const { return fHorizontalLines; }
  void SetVerticalLines(bool on) { fVerticalLines = on; }
  bool HasVerticalLines() const { return fVerticalLines; }
  void SetHorizontalLineColor(int32_t color) { horizontalLineColor = color; }
  int32_t GetHorizontalLineColor() const { return horizontalLineColor; }
  void SetVerticalLineColor(int32_t color) { verticalLineColor = color; }
  int32_t GetVerticalLineColor() const { return verticalLineColor; }
  bool IsValidColumn(int32_t n) const { return n >= 1 && n <= GetColumnCount(); }
  bool IsValidRow(int32_t n) const { return n >= 1 && n <= GetRowCount(); }

 protected:
  // A press in the cell whose text box is open goes to the box; false for any other press.
  bool PressInCellEditor(int32_t column, int32_t row, const VClic& clic);
  // A press on a header's edge drags the column's width; false when the press was elsewhere.
  bool ResizeFromHeader(VCellScrolledView* pane, const VClic& clic, int32_t* resized);
  // The read columns, with their widths, in place of the grid's; the layout made again.
  void ReplaceColumns(std::vector<std::pair<std::unique_ptr<VGridColumn>, int16_t>>& columns);
  // Whether the cell view's selection mirrors the selection array (a list box keeps it in the array only).
  virtual bool SelectionInCells() const { return true; }
  // A running form's list box alone draws its rows by the style and colour arrays.
  virtual bool UsesRowArrays() const { return false; }
  // One body cell: background by row, selection and row arrays, the value, the grid lines.
  void DrawGridCell(VPainter& painter, int32_t column, int32_t row, int32_t x, int32_t y, int32_t width,
                    int32_t height, bool selected);
  // The form editor's cell text: "name{row}", or "Array undefined" without a binding, at the cell's bottom.
  void DrawDesignCellText(VPainter& painter, const VGridColumn& grid, int32_t column, int32_t row, int32_t x,
                          int32_t y, int32_t width, int32_t height, bool selected);
  // Only the grid lines of a cell, where a text box covers the rest.
  void DrawCellLines(VPainter& painter, int32_t column, int32_t x, int32_t y, int32_t width, int32_t height);

 private:
  // The rows of the ranges, clipped to the row count, set or cleared in the selection array.
  void MirrorRows(const VCellRangeList& ranges, bool on, LangValue& array) const;
  void MirrorSelection(const VCellRangeList& before);
  int32_t PaneLeft(const VCellScrolledView* pane) const;
  void DrawCheckBox(VPainter& painter, int32_t column, int32_t row, int32_t x, int32_t y, int32_t width,
                    int32_t height);
  // The column's control view matching its settings, made when missing; null when its cells show none.
  VGridControlView* EnsureControlView(int32_t column);
  int32_t PaneTop(const VCellScrolledView* pane) const;
  // The cell view's selection made again from the selection array, after its elements moved.
  void LoadSelectionFromArray();
  void DrawHeaderPicture(VPainter& painter, VPicture& picture, uint8_t alignment, int32_t x, int32_t y,
                         int32_t width, int32_t height, int32_t* textLeft, int32_t* textWidth);
  void DrawSortMark(VPainter& painter, uint8_t state, int32_t x, int32_t y, int32_t height);
  // The text of a number column shown as list items; false when the column shows its numbers as numbers.
  bool NumberAsListText(const VGridColumn& column, int32_t row, VString& text) const;
  // The arrow needs its side and an inset all round.
  static bool DrawsDropDownArrow(int32_t width, int32_t height) { return width >= 11 && height >= 11; }
  void CellTextRect(int32_t column, int32_t x, int32_t y, int32_t width, int32_t height, VRect& rect);
  void DrawDropDownArrow(VPainter& painter, int32_t column, int32_t row, int32_t x, int32_t y, int32_t width,
                         int32_t height);

 protected:
  std::vector<std::unique_ptr<VGridColumn>> fGridColumns;  // [0] is column 1
  ArrayObject selectedHeaders;  // [0] is column 1
  ArrayObject selectedColumns;
  std::unique_ptr<VGridVarData> selectionData;
  // The row arrays: element n a style (bit 1 bold, 2 italic, 4 underline) or a colour of row n, -255 for none.
  std::unique_ptr<VGridVarData> rowStyleData;
  std::unique_ptr<VGridVarData> rowFontColorData;
  std::unique_ptr<VGridVarData> rowBackColorData;
  std::unique_ptr<VGridVarData>& RowData(int32_t kind);
  const std::unique_ptr<VGridVarData>& RowData(int32_t kind) const;
  // Element row of a row array, -255 when it is not bound or the view shows no row arrays.
  int32_t RowValue(const VGridVarData* data, int32_t row) const;
  std::array<VGridVarData*, 3> RowArrays() const {
    return {rowStyleData.get(), rowFontColorData.get(), rowBackColorData.get()};
  }
  bool fSortable = true;
  bool movableRows = true;
  bool fHorizontalScrollBar = true;
  bool fVerticalScrollBar = true;
  bool fHorizontalLines = true;
  bool fVerticalLines = true;
  int32_t horizontalLineColor = -1;
  int32_t verticalLineColor = -1;
  int32_t widenedColumn = -1;
  int16_t widenedColumnWidth = -1;
  int32_t lockedColumns = 0;
  int32_t sortedColumn = 0;
  int32_t hotHeaderColumn = -1;
  int32_t pendingFlags = 0;
  bool fMirroring = false;
  VGridInputTextBox* cellEditor = nullptr;  // a child of the cells pane while a cell is entered
  int32_t editColumn = 0;
  int32_t editRow = 0;
  // The element's text when entry began, as long as a text-edit frame holds.
  std::unique_ptr<VStr<32000>> fStartText;

  // While a press in a pane is taken, the cells' controls stand in that pane, so that a drop-down opens
  // under the cell pressed; afterwards they go back to the first pane, which no split removes.
  class ControlPaneScope {
   public:
    ControlPaneScope(VGridView& grid, VCellScrolledView* pane) : fGrid(grid) { grid.fControlPane = pane; }
    ~ControlPaneScope() {
      fGrid.fControlPane = nullptr;
      fGrid.ReturnControlViews();
    }
    ControlPaneScope(const ControlPaneScope&) = delete;
    ControlPaneScope& operator=(const ControlPaneScope&) = delete;

   private:
    VGridView& fGrid;
  };
  void ReturnControlViews();

 public:
  // The form whose variables the bound arrays are (null: the running process's); kept for bindings made later.
  void SetVariableOwner(void* owner);

 private:
  bool ExtendRowSelection(bool up);

  VCellScrolledView* fControlPane = nullptr;
  void* fVariableOwner = nullptr;
};
