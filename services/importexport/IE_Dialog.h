// IE_Dialog: the import and the export dialog over one IE_Settings the caller owns. The form "Import"
// or "Export" holds the file, the format, the table, the table's fields (a hierarchical list) and the
// pane: the mapping columns in a header strip over a preview of the first rows of the file or of the
// records. A field goes to a column by a drag from the list onto the column or by a double-click; every
// change is written into the settings at once, so a cancelled dialog leaves them changed but unrun.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/VDialQ9.h"

class IE_Field;
class IE_ItemView;
class IE_PlugIn;
class IE_Settings;
class SettingsBytes;

// The pane's geometry, in the form's pixels.
constexpr int16_t kPaneColumnWidth = 110, kPaneHeaderHeight = 34, kPaneRowHeight = 16;
constexpr int32_t kMostPreviewRows = 50;

class IE_Dialog : public VDialQ9 {
 public:
  IE_Dialog(IE_Settings& settings, const char* formName, const char* paneName);
  ~IE_Dialog() override;

  IE_Settings& Settings() { return fSettings; }
  const char* PaneName() const { return fPaneName; }
  // The pane's columns: an import's file columns or an export's items.
  virtual std::vector<std::unique_ptr<IE_Field>>& Columns() = 0;
  int32_t ColumnCount() { return int32_t(Columns().size()); }
  int32_t CurrentColumn() const { return fCurrent; }
  // The current column, scrolled into the pane's view; the format popups follow it.
  void SetCurrentColumn(int32_t column);
  // What a column's header shows: the field it takes (with its table's name when that is not the
  // settings' table), else the import's "not imported" text; and its preview cells.
  std::string ColumnTitle(int32_t column);
  // The column's type icon: 1150 plus its field's type, else its own kind's; -1 for none.
  virtual int16_t ColumnTypeIcon(int32_t column);
  // The tip at a point (x, y) of a column's header, part its part: the item's whole title over the
  // name or the rest of the header of a column with a field; empty for none.
  virtual std::string ColumnTip(int32_t column, int16_t part, int16_t y);
  // The cursor where the mouse is: the edge's over a column's edge that a drag moves, the arrow
  // again once it leaves one.
  void AdjustPaneCursor();
  std::string ColumnName(int32_t column);
  const std::vector<std::vector<std::string>>& Preview() const { return fPreview; }
  // The column under a point of the pane (form coordinates), -1 when none.
  int32_t ColumnAt(int16_t h);
  // The part of a column's header under a point of the column: 0 its left edge, 1 its right edge,
  // 2 its name, 3 its menu button, 4 elsewhere.
  static int16_t HitTestPart(int16_t x, int16_t y, int16_t width);
  // The mouse resting over a column's header shows its item's whole title as a tip.
  void TrackMouse();
  // The selection: each column's own flag; the current column is the last one selected.
  bool IsSelected(int32_t column);
  int32_t AnchorColumn() const { return fAnchor; }
  void ToggleColumn(int32_t column, bool select, bool notify);
  // From the anchor to the column, both included, the others kept; without an anchor the column.
  void ExtendSelection(int32_t column);
  // A click on a column's header: its menu button opens its menu; Ctrl inverts the column, Shift
  // extends from the anchor; a plain click makes it the one selected column and the anchor.
  void ClickColumn(int32_t column, int16_t part, uint16_t modifiers, TbPoint where);
  // The column's view: its header, width and width box (null past the last column).
  IE_ItemView* ItemView(int32_t column);
  IE_ItemView* ItemViewOf(const IE_Field* descriptor);
  int32_t IndexOfItemView(const IE_ItemView* view);
  // The tip of a column's header shown over the part of it in the pane.
  void ShowColumnTip(const IE_ItemView& view, const std::string& tip);
  // An ODBC export column's data source column: its name, with the size of a character column.
  virtual std::string SourceColumnTip(int32_t) { return {}; }
  int16_t LineHeight() const { return fLineHeight; }
  // The selected columns removed (the forward-delete key in the pane, "b_DelField").
  virtual void RemoveSelectedColumns() = 0;
  // The menu of a column's fields: a field chosen goes to the column.
  virtual void ShowColumnMenu(int32_t column, TbPoint where) = 0;
  // The right button on an export column: the formats of its kind; a format chosen is the column's.
  virtual void ShowFormatMenu(int32_t, TbPoint) {}
  // A pop-up menu of the fields list's fields as it shows them, the column's field under the mouse,
  // with a "none" item first when asked; the table and field chosen, 0 and 0 for none or no choice.
  void PopUpFieldMenu(TbPoint where, int16_t table, int16_t field, bool withNone, int16_t* chosenTable,
                      int16_t* chosenField);
  // The pane's scrollable width becomes the right end of its last column; the pane scrolls back
  // within it.
  void FitPreviewWidthToColumns();
  int32_t PreviewWidth() const { return fPreviewWidth; }
  int32_t PaneScroll() const { return fScroll; }
  // The first row of the preview shown; the wheel and the arrow and page keys scroll the rows, never
  // past the last one read.
  int32_t PaneFirstRow() const { return fFirstRow; }
  void ScrollPaneRows(int32_t rows);
  int32_t PaneRowsShown() const;
  // A column's place in the pane's content and its width in pixels: 110 until dragged, and in
  // fixed-width text the width of its characters.
  int32_t ColumnLeft(int32_t column);
  int32_t ColumnWidth(int32_t column);
  int16_t HeaderHeight() const;
  // The width of "m" in the preview font, measured when the dialog opens.
  float CharWidth() const { return fCharWidth; }

  // Fixed-width text: each column carries a width box bound to a width command numbered from 1000
  // in column order; turning the mode on numbers them afresh.
  void SetFixedWidthMode(bool on);
  bool FixedWidthMode() const { return fFixedWidth; }
  int16_t WidthCommandOf(int32_t column);
  // The box of a column, in the column's coordinates.
  TbRect WidthBoxRect(int32_t column);
  // The value typed in a width box, by its command: true when the command is a width box's.
  bool HandleWidthCommand(int16_t command, int32_t value);
  // The box being typed in (-1 for none) and its text so far.
  int32_t EditedWidthBox();
  void EditWidthBox(int32_t column);
  bool CommitWidthBox();
  // A press on a column's edge (part 0 the left, 1 the right) or, in a fixed-width import, inside it
  // (2 or 4: the column splits there): its right edge follows the mouse until the button is released.
  void StartEdgeDrag(int32_t column, int16_t part, TbPoint where);
  // Fixed-width import: the current column (the first without one) split in two, the new column
  // after it and current; null when it is 2 characters or less.
  virtual IE_Field* InsertSplitColumn() { return nullptr; }
  // Fixed-width import: a column of no width after the last, for the characters a drag frees.
  virtual IE_Field* AppendEmptyColumn() { return nullptr; }
  // An export's format changed: the columns it cannot write (pictures, BLOBs) go.
  virtual void DropUnsupportedColumns() {}
  // Every column goes; the width boxes made next are numbered from the first command again, and no
  // column is current, selected or the anchor.
  void RemoveAllColumns();

  // The pane, the panel of the pane's area while the form shows it; null before and after.
  IE_PlugIn* Pane() const { return fPlugIn; }
  void PaneClosed(IE_PlugIn* pane) {
    if (fPlugIn == pane) fPlugIn = nullptr;
  }
  VPlugIn* CreateAreaView(const std::string& areaName, AreaCallData* data) override;

  // The field of "l_Fields" item (from 1) goes to a column; the table's own item, and numbers below 1
  // or past the list, do nothing.
  virtual void AssignFieldToColumn(int16_t table, int16_t field, int32_t column) = 0;
  void AssignListItem(int32_t item, int32_t column);
  virtual void UpdateOKButton() = 0;
  // Reads the first rows again and redraws the pane.
  virtual void RefreshPane() = 0;
  void RedrawPane();
  // "a_Table": the tables the user sees, by their display names, in the table list's order (through
  // the virtual structure when methods defined one); invisible tables are left out.
  void FillTablePopup();
  int16_t ChosenTable();
  void ShowTable();
  void FillFieldsList();
  // The text of an entry, typed or shown: one still being typed in gives its current text.
  std::string EntryText(const char* name);
  // The six delimiter and padding values: each a popup of named choices and a text in the display
  // form chosen in "a_FormDel" and "a_FormPad".
  void ShowDelimiters();
  bool HandleDelimiter(const std::string& name);
  // "a_Platform", "a_Convert" and "a_Encode" (the XML encodings the parser can write) filled and shown.
  void FillOptionPopups();
  void ShowOptions();
  bool HandleOption(const std::string& name);
  // A platform chosen: its default delimiters are in the settings and shown.
  virtual void PlatformChanged() {}
  virtual void DelimiterChanged() = 0;
  // Every object of the form set from the settings: on open and after a settings file was loaded.
  virtual void LoadObjects();
  // "t_Page": the columns' page, and for the advanced user ("ck_Advanced") the delimiters' page.
  virtual void SetUpPages();
  virtual int16_t PageOfTab(int16_t tab);
  void ShowPage(int16_t page);
  // "a_Format": the settings' format shown; another chosen rebuilds the pane in it.
  virtual void ShowFormat();
  virtual void FormatChanged(uint8_t oldFormat, uint8_t newFormat) = 0;
  // The title, the column titles, the first line and the line numbers.
  void ShowTitle();
  bool HandleTitle(const std::string& name);
  virtual void FirstLineChanged() {}
  // The data file's path in "v_FileName", shortened to the object's width; what is typed there, the
  // shortened text standing for the path it shows.
  void ShowPath(const std::string& path);
  std::string TypedPath();
  // Form mode remembers the field mode's columns, given back on the way back to the same table.
  void TakeSnapshot();
  bool RestoreSnapshot();
  void DiscardSnapshot() { fSnapshot.clear(); }
  bool HasSnapshot() const { return !fSnapshot.empty(); }
  // "b_Save" and "b_Load": the settings, with the columns, in a settings file and back; a file that
  // is none is ignored.
  bool SaveSettings(const std::string& path);
  // The key under which the settings file's dialog remembers the folder it chose last.
  virtual TbTypeCode SettingsFolderKey(bool save) const { return save ? TbFourCC("SSei") : TbFourCC("LIei"); }
  bool LoadSettingsFile(const std::string& path);
  virtual void ShowSettingsColumns(SettingsBytes& rest) = 0;
  // Form mode ("t_Mode" tab 2): the columns come from the objects of the form chosen in "l_Form",
  // one of the table's forms that is not in the trash and whose access group the user belongs to.
  void ShowFormMode();
  void FillFormsList();
  // The form chosen in "l_Form" drawn small in the area "Preview" (its objects' frames); no form
  // chosen leaves it empty.
  void ShowFormPreview();
  const std::vector<TbRect>& FormPreviewObjects() const { return fFormPreview; }
  TbRect FormPreviewBounds() const { return fFormPreviewBounds; }
  // A group of objects shown or hidden: "@Field" (the fields list and its buttons), "@Form" (the
  // forms list and the preview), "TablePopUp", "TableName", "ButDfltField", "PictDfltField".
  void ShowObjectGroup(const char* group, bool visible);
  // "ck_Create" is offered to a user who may change the structure while it takes one more table.
  bool NewTableOffered();
  // The five column-format popups: each enabled while a selected column is of its kind, showing the
  // format those columns share (none when they differ); a format chosen goes to each of them. An
  // import's columns choose only their Boolean texts.
  void FillFormatPopups();
  void UpdateFormatObjects();
  bool ApplyFormatObject(const std::string& name);
  // The selected columns whose kind the format popup of the group serves.
  std::vector<IE_Field*> FormatColumns(int group);
  // The entries still being typed taken into the settings, before OK's check.
  virtual void BeforeAccept();
  virtual void FillFromForm(const std::string& formName) = 0;
  virtual void ModeChanged() = 0;
  virtual void ChooseFile() = 0;
  virtual void FileNameChanged(const std::string& path) = 0;

  bool BindAreas() override;
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void ObjectDoubleClicked(const std::string& name, int16_t page, TbPoint where) override;
  void Dropped(const std::string& name, int16_t page, const TbEventRecord& event) override;
  void SelectionChanged(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;
  void CleanUp() override;

 protected:
  friend class IE_FrameDragger;
  friend class IE_ItemView;
  friend class IE_PlugIn;
  friend class IE_TopView;
  friend class IE_ViewSplitter;
  friend class IE_FileView;
  // The view of a new column, of the pane's kind.
  virtual std::unique_ptr<IE_ItemView> MakeItemView(IE_Field* descriptor);
  // The columns follow the settings' descriptors: one each, in their order, a column kept while its
  // descriptor stays (an export's records are counted again when its preview is made afresh).
  void SyncDescriptors();
  // A column (its view, and its width box in fixed-width mode) for a descriptor the settings
  // already hold, after the last.
  IE_ItemView& AddColumnForDescriptor(IE_Field* descriptor);
  // Each column the area shows (the views made to follow the columns first), from the left, with its
  // left in the area and its shown width, cut at the area's right.
  void ForEachShownColumn(const TbRect& area,
                          const std::function<void(IE_ItemView& view, size_t column, int32_t left, int32_t width)>& visit);
  virtual bool Handle(const std::string& name) = 0;
  virtual void DoubleClickField() = 0;
  virtual void DropField(int32_t column) = 0;
  // The pane of the dialog's kind.
  virtual IE_PlugIn* MakePlugIn(AreaCallData* data) = 0;
  static void PreviewCallback(VPlugIn** slot, AreaCallData* data, int32_t token, TbEventRecord* event);
  void DrawFormPreview(const TbRect& area);
  // The pane drawn at once (while a drag moves its columns); the area's update draws it otherwise.
  void DrawPane();
  // The preview scrolled by its bars: its origin is the pane's scroll and first row.
  void FollowPreviewScroll(int32_t x, int32_t y);
  // The width the columns show in: the preview's, the pane's area less its bar.
  int32_t PaneVisibleWidth();
  void MeasurePreviewFont();
  // What the preview shows in place of rows, when it has none to show.
  virtual std::string EmptyPaneText() { return {}; }
  // A width typed in a fixed-width box: the export's item takes it; the import's column moves its
  // boundary with the next one, or on the last column splits; false when refused.
  virtual bool TakeTypedWidth(int32_t column, int32_t chars);
  void RefuseTypedWidth(int32_t column);
  void SetColumnChars(int32_t column, int32_t chars);
  // A column closed by a drag taken out of the pane.
  void RemoveClosedColumn(int32_t column);
  void TrackEdge(uint8_t kind, int32_t column, TbPoint start);
  void ClampScroll();
  bool HandlePaneKey(const TbEventRecord& event);

  IE_Settings& fSettings;
  const char* fPaneName;
  void SyncSelection();
  void NotifySelection();

  int32_t fCurrent = -1;
  int32_t fAnchor = -1;
  std::vector<bool> fSelected;
  std::vector<std::vector<std::string>> fPreview;  // rows of cells
  TbRect fPaneRect{};
  IE_PlugIn* fPlugIn = nullptr;  // owned by the area, which deletes it when it closes
  std::map<int16_t, std::unique_ptr<class VIcon>> fIcons;  // the pane's icons, loaded once each
  class VIcon* PaneIcon(int16_t number);
  bool fEdgeCursorShown = false;
  TbCursor fEdgeCursor{};  // the shape shown, which the screen keeps pointing at
  bool fFileNameSeen = false;
  std::string fShownPath;
  std::string fShownPathText;  // the path as "v_FileName" shows it, shortened to fit
  std::array<std::string, 6> fShownValues;
  std::vector<uint8_t> fSnapshot;
  std::vector<int16_t> fTables;  // the table of each element of "a_Table"  // the table, then the column list as the settings write it
  struct HierList* fForms = nullptr;
  std::vector<std::string> fFormNames;
  std::vector<std::string> fEncodings;  // the elements of "a_Encode"
  std::vector<std::string> fAlphaFormats, fNumberFormats, fBooleanFormats;  // the popups' texts
  int32_t fPreviewWidth = 0;  // the pane's content width
  int32_t fScroll = 0;        // how far the pane is scrolled to the right
  int32_t fFirstRow = 0;      // the preview's row at the top of the pane
  float fCharWidth = 7.0f;
  int16_t fLineHeight = 12;  // of the pane's font, 9 points
  bool fFixedWidth = false;
  int16_t fNextWidthCommand = 1000;
  std::vector<std::unique_ptr<IE_ItemView>> fItemViews;  // the columns' views, in their order
  std::vector<TbRect> fFormPreview;  // the chosen form's objects, in its coordinates
  TbRect fFormPreviewBounds{};
};

// The text before its first "(", without trailing spaces (an encoding's name as a list of the
// resources gives it).
std::string TrimAtParenthesis(const std::string& listed);
// The text shortened by its last characters, "..." ending it, until it fits the width as measured
// (two characters kept at least); a text that fits is left whole.
std::string FitTextToWidth(const std::string& text, int32_t width, const std::function<int32_t(const std::string&)>& measure);
// The field type of an item of the new table's type menu (1 to 11), alpha for any other.
uint8_t FieldTypeFromTypeMenuItem(int16_t item);
// Whether the field goes into the dialogs' field lists: every field of a table the methods gave no
// display settings; of one they did, only the fields those settings list.
bool IsFieldListed(int16_t table, int16_t field);


// A delimiter's text in a display form (1 its characters, 2 their decimal codes, 3 their codes as
// two upper-case hexadecimal digits), the codes separated by the language's separator text; and a
// text read back in that form, three characters at most.
std::string DelimiterText(const std::array<uint8_t, 4>& value, uint8_t form);
std::array<uint8_t, 4> ParseDelimiterText(const std::string& text, uint8_t form);

// The path shortened to fit the width as measured: folders after the first separator become "..",
// left to right, then characters go from its end before "...".
std::string ShortenedPath(const std::string& path, int32_t width, const std::function<int32_t(const std::string&)>& measure);

// The structure holds as many tables as this.
constexpr int16_t kMostStructureTables = 255;
// The name of the new table's field made from an import column: its title, else "Field" and its number.
std::string NewFieldName(const IE_Settings& settings, int32_t column);

// File > Import and File > Export: the dialog on the table, then, accepted, the run. True when the
// dialog was accepted and the run succeeded.
bool RunImportDialog(int16_t table);
bool RunExportDialog(int16_t table);
// The import or the export dialog on settings that IMPORT DATA or EXPORT DATA made; true when the
// user accepted it (the settings then hold what was chosen).
bool OpenImportDialogOn(IE_Settings& settings);
bool OpenExportDialogOn(IE_Settings& settings);
// The import of a data source's table and the export into one, through the process's ODBC connection
// or one the dialog makes with the data source chosen there; the table given is shown chosen.
// With settings of a BLOB (null: none; empty: none yet) the dialog opens on them and, accepted,
// writes the settings chosen back (an import's again after its run); `answered` is false when the
// BLOB's settings could not be read (nothing ran, the BLOB is as it was).
bool RunODBCImportDialog(int16_t table, const std::string& source, std::vector<uint8_t>* settings = nullptr,
                         bool* answered = nullptr);
bool RunODBCExportDialog(int16_t table, const std::string& destination, std::vector<uint8_t>* settings = nullptr,
                         bool* answered = nullptr);
// The dialog open now, null otherwise.
IE_Dialog* OpenImportExportDialog();

class CODBCDatabase;
// The login to a data source ("ODBC Login"): one of the driver manager's data sources, a user and a
// password; the connection made, null when cancelled (a refused login says why and stays open).
std::unique_ptr<CODBCDatabase> RunODBCLoginDialog(TbWindowPtr owner);
// The login dialog open now, null otherwise.
VDialQ9* OpenODBCLoginDialog();
