// ToolkitPicturePage: page 4 of the toolkit, the structure's picture library ("BAT_Dialog_4"): the
// pictures listed by name or number ("Variable5"), the selected one loaded into the picture editor
// panel (area "r_edit"; read-only while another user edits it), its edits stored into its 'PICT'
// when another picture is selected or the page closes, its cell grid shown one cell at a time and
// set with the cell settings dialog, a picture deleted, renamed and regridded, copied from the list and
// a new one pasted into it, the user's display and sort choice kept in 'plpr' of the user's number, and
// other users' changes followed as they are notified.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/formobjects/LibraryPictureServices.h"
#include "design/toolkit/PictLibChooser.h"
#include "design/toolkit/PictureEditorDialogs.h"
#include "design/toolkit/PictureLibrary.h"
#include "design/toolkit/ToolkitWindow.h"
#include "toolbox/grids/HierLists.h"

class VFile;
class VIconEditorArea;
class VIconPictChooserPlugIn1;
class VIconEditorPictData;
class VIconEditorView;

constexpr int16_t kPicturesPage = 4;
constexpr TbTypeCode kPictureLibraryPrefsType = TbFourCC("plpr");

// What the page keeps in 'plpr' (20 bytes, version "0002" written).
struct PictureLibraryPrefs {
  int16_t displayMode = 0;  // 0 thumbnails, 1 list
  int16_t redraw = 1;
  int32_t kept[2] = {0, 0};  // preserved as read
  int32_t sortMode = 0;     // 0 by name, 1 by number
};

class ToolKitPictLibWindow : public ToolKitWindow {
 public:
  ToolKitPictLibWindow();
  ~ToolKitPictLibWindow() override;
  int16_t GetPageNumber() const override { return kPicturesPage; }
  // The picture page has no notice subject: other users' changes come as resource notices.
  void ApplyChangeNotice(uint8_t) override {}

  // The page's operations for the form editor and the picture objects of forms.
  int16_t SelectedIndex() const;
  int16_t SelectedNumber() const;  // -1 when none
  std::string SelectedName() const;
  bool SelectPictureNumber(int16_t number);
  // The cell grid of the picture at the index: false (one cell of the whole picture) when it has none.
  bool CellGeometry(int16_t index, int16_t* rows, int16_t* columns, int16_t* width, int16_t* height) const;
  // The selected picture as a form takes it when it is dragged there: number, name, whole size and cells.
  bool ChosenPicture(LibraryPictureChoice* choice) const;

  // The selection cycle after the list's selection changed (forced: the same picture loaded again).
  void SelectionCycle(bool force);
  // The edits of the picture at the index (-1: the one loaded) stored without asking; with close the
  // editor is left empty.
  void SaveEdits(int16_t index, bool close);
  // The cell view on or off (command 919), and the cell settings dialog (command 2003).
  void SetCellView(bool on);
  void EditCellSettings();
  // The picture resized (command 2002): every cell in the cell view, else the whole picture.
  void ResizePicture();
  // A new blank picture of the size and grid the new-picture dialog gives (command 1001), selected.
  void NewPicture();
  // A picture added under the description, the store taking it (also when it refuses); false when
  // another user changes the library.
  bool AddPicture(const NewPictureInfo& description, TbHandle picture, int16_t editMark);
  // Cells, columns or rows of the grid inserted (command 926) or removed (927).
  void ChangeCells(bool insert);
  struct CellChange {
    int16_t unit = 2;  // 0 cells, 1 columns, 2 rows
    int16_t column = 0, row = 0, count = 1;
    bool blank = true;
    int16_t sourceColumn = 0, sourceRow = 0;
  };
  void ApplyDisplayAndSort();
  // The edits of the loaded picture discarded (command 1005), the picture shown as stored.
  void RevertEdits();
  // The editor panel's numbered commands enabled as the loaded picture allows.
  void UpdateEditorCommands();
  // The selected picture deleted after the user agreed (its neighbour selected), or, while another
  // user edits it, shown read-only.
  void DeletePicture();
  // The selected picture's properties (command 2001): its name, cell grid and size, read-only while
  // another user edits it.
  void ShowProperties();
  // The selected picture's 'PICT' put on the clipboard.
  void CopyPicture();
  // A new picture from the clipboard's 'PICT' (command 1004), its grid proposed from a 'PIWZ' beside it.
  void NewPictureFromClipboard();
  // A new picture of a file (command 1002): a picture file (its 512-byte head skipped) drawn again at
  // the size chosen, or an image of a kind the importers read kept as read.
  void ImportPicture();

  VResLib& Store() { return *fStore; }
  VIconEditorPictData* GetData() const { return fData.get(); }
  VIconEditorView* GetView() const;
  VIconEditorArea* GetArea() const;
  // The chooser of the form's area "ext_ListImage", null while the form shows none.
  XPictLibChooser1* GetChooser() const;
  PictLibChooserItems& ChooserItems() { return *fItems; }
  int16_t EditedIndex() const { return fEditedIndex; }
  bool InCellView() const { return fCellView; }
  const PictureLibraryPrefs& Prefs() const { return fPrefs; }
  std::vector<int16_t> ListedIndexes() const;  // the store's, in the list's order
  int32_t ShownCount() const { return CountHierListItems(const_cast<HierList*>(&fList)); }

  // The listener of 'PICT' and 'PIC#' changes made by other users (1 changed, 3 removed).
  static void ResourceChanged(TbTypeCode type, int16_t number, int16_t change);

 protected:
  bool BindAreas() override;
  VPlugIn* CreateAreaView(const std::string& areaName, AreaCallData* data) override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void SelectionChanged(const std::string& name, int16_t page) override;
  void FocusLost(const std::string& name, int16_t page) override;
  bool CanCancel(const std::string& name, int16_t page) override;
  bool HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) override;
  void Activated() override;
  void Deactivated() override;
  // The settings dialog over the grid; false when cancelled.
  // The new size and its mode (cells: 10 cut, 11 scaled, 12 centred; whole: 0 cut, 1 scaled); false
  // when cancelled or unchanged.
  virtual bool AskNewSize(bool cells, int32_t width, int32_t height, int32_t* newWidth, int32_t* newHeight,
                          int16_t* mode);
  // The new-picture dialog; false when cancelled.
  virtual bool AskNewPicture(NewPictureInfo* description);
  // The insertion or removal dialog over the grid from the current cell; false when cancelled.
  virtual bool AskCellChange(bool insert, int16_t columns, int16_t rows, int16_t column, int16_t row,
                             CellChange* change);
  virtual bool AskCellSettings(int16_t columns, int16_t rows, int16_t* newColumns, int16_t* newRows, int16_t* column,
                               int16_t* row, bool* cellView);
  // The new-picture dialog over a proposal (a new picture) or a picture's properties; false when cancelled.
  virtual bool AskPictureDescription(NewPictureInfo* description, bool isNew, bool readOnly);
  // The file a picture is imported from; null when the user cancelled.
  virtual VFile* ChooseImportFile();
  // The question before a deletion; true when the user agrees.
  virtual bool ConfirmDeletion(const std::string& name);
  void FocusGained(const std::string& name, int16_t page) override;
  // The design menus' Revert (menu 1400, item 8) discards the edits of the loaded picture.
  void MenuCommand(int16_t menu, int16_t item) override;
  void DoCopy() override;
  void DoPaste() override;

 private:
  void ReadPrefs();
  void WritePrefs();
  void FillList(int16_t selectIndex);
  void SelectInList(int16_t index);
  void LoadPicture(int16_t index, bool busy);
  void DropEditor();
  void ShowEditorState(bool busy);
  // The loaded picture's cell description written under its edit lock (taken for the write when the
  // page holds none); nothing when another user holds the picture.
  void StoreCellInfo(const PictureCellInfo& cells);
  void Changed(TbTypeCode type, int16_t number, int16_t change);
  // The entry of the index gone from the store: its neighbour in the list's order selected when it was
  // the selected one.
  void FollowRemoval(int16_t index, int16_t selected, int16_t neighbour);
  int16_t NeighbourOf(int16_t index) const;
  void ShowButtons();
  // The chooser told of the list: its items, the selection, the display and label modes.
  void ShowInChooser();
  void DropThumbnail(int16_t number);
  void CopyPictureWithCells();
  // The editor's cell moves, animation, cell changes, revert, resize and cell settings, and the
  // chooser's display and sort-again commands; false for another number.
  bool HandleEditorCommand(int32_t code, intptr_t parameter);

  std::unique_ptr<VResLib> fStore;
  std::unique_ptr<VIconEditorPictData> fData;
  VIconEditorArea* fArea = nullptr;  // the form area's
  VIconPictChooserPlugIn1* fChooserPanel = nullptr;  // the form area's
  std::unique_ptr<PictLibChooserItems> fItems;
  HierList fList{};
  PictureLibraryPrefs fPrefs;
  int16_t fEditedIndex = -1;
  bool fCellView = false;
  int16_t fSavedGrid[4] = {-1, -1, -1, -1};  // columns, rows, column, row
  bool fPrefsWritten = false;
  std::string fFocus;  // the object that has the focus
};

// Page 4's object.
std::unique_ptr<ToolKitWindow> NewPicturePage();
// The picture chosen on the open picture page; false while none is open or chosen.
bool ChosenLibraryPicture(LibraryPictureChoice* choice);
bool ShowLibraryPicture(int16_t number);
