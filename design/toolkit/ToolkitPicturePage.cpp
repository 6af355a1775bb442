// ToolkitPicturePage: the list's rows carry the store's index plus one, so that a picture numbered 0
// is a row like the others. A picture's edits go into its 'PICT' under the store's edit lock, taken
// for the write and given back at once: looking at a picture never keeps others from editing it.
#include "design/toolkit/ToolkitPicturePage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "design/toolkit/DesignToolkitState.h"
#include "design/toolkit/IconEditorArea.h"
#include "design/toolkit/IconPictChooserPlugIn.h"
#include "design/toolkit/IconEditorData.h"
#include "design/toolkit/IconEditorView.h"
#include "design/toolkit/PictureEditorDialogs.h"
#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/ToolkitCommandServices.h"
#include "language/commands/UserCommandServices.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/ResourceListeners.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/graphics/PictureImport.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/system/SystemFileDialogs.h"
#include "toolbox/system/ToolboxStrings.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/VCommand.h"

namespace {

constexpr char kForm[] = "BAT_Dialog_4";
constexpr char kEditorArea[] = "r_edit";
constexpr char kList[] = "Variable5";
constexpr char kChooserArea[] = "ext_ListImage";
constexpr int32_t kChooserSelect = 325, kChooserSelectOther = 326, kChooserOpen = 327, kSortCommand = 4010;
constexpr int32_t kChooserCopy = 4, kChooserPaste = 5;
constexpr char kDisplayMode[] = "bat_pl_mode_affichage";
constexpr char kSortMode[] = "bat_pl_mode_tri";
constexpr int32_t kPrefsSize = 20;
constexpr uint32_t kPrefsVersion1 = 0x30303031;  // "0001"
constexpr uint32_t kPrefsVersion2 = 0x30303032;  // "0002"
constexpr int32_t kCellViewCommand = 919;
// The editor panel's commands the page serves (their keys are in 'XKEY' 550).
constexpr int32_t kPreviousColumn = 915, kNextColumn = 916, kPreviousRow = 917, kNextRow = 918;
constexpr int32_t kAnimateCommand = 921, kInsertCommand = 926, kRemoveCommand = 927;
constexpr int32_t kRevertCommand = 1005, kResizeCommand = 2002, kCellSettingsCommand = 2003;
constexpr int16_t kDesignFileMenu = 1400, kRevertItem = 8;

// The Revert item of the design menus, when they are shown.
void SetMenuRevertEnabled(bool enabled) {
  TbMenuHandle file = TbGetMenuHandle(kDesignFileMenu);
  if (!file) return;
  if (enabled) TbEnableMenuItem(file, kRevertItem);
  else TbDisableMenuItem(file, kRevertItem);
}
// The chooser panel's: the display mode (4002 list, 4003 thumbnails) and sorting again.
constexpr int32_t kDisplayCommand = 4000, kListDisplay = 4002, kThumbnailDisplay = 4003, kSortAgainCommand = 4004;
constexpr int16_t kDefaultGrid = 3;
constexpr int16_t kListItemKind = 0;
constexpr int16_t kNameLimit = 31;
constexpr int16_t kPageTexts = 1552, kPictureTakenItem = 1, kDeleteQuestionItem = 2, kFromClipboardItem = 3;
constexpr int32_t kPropertiesCommand = 2001, kFromClipboardCommand = 1004, kImportCommand = 1002;
constexpr size_t kPictFileHead = 512, kPictHeader = 10;

// Preferences are one resource per user, numbered by the user. A user number below 1 falls back to
// 1 and so shares the first user's preferences.
int16_t PrefsNumber() {
  const int16_t user = Installed<UserCommandServices>().currentUser();
  return user >= 1 ? user : int16_t(1);
}

// The static resource listener and the free functions below have no page object of their own and
// reach it through this pointer. It is null while no picture page exists, so a caller has to test
// it.
ToolKitPictLibWindow* Page() { return TheDesignToolkitState().currentPicturePage; }

}  // namespace

// The page makes itself current before it registers the listeners, since a change callback finds
// the page through that pointer. ReadPrefs has to come before the form variables are set, because
// the sort and display variables start from what it read.
ToolKitPictLibWindow::ToolKitPictLibWindow() : ToolKitWindow(kForm, "Pictures") {
  TheDesignToolkitState().currentPicturePage = this;
  InitHierList(&fList, false, kNameLimit);
  fItems = std::make_unique<PictLibChooserItems>();
  fStore = std::make_unique<VResLib>(kPictureIndexType, kPictureIndexNumber, kLibraryPictureType);
  fStore->AddCompanionType(kPictureCellInfoType);
  RegisterResourceListener(kLibraryPictureType, ResourceChanged);
  RegisterResourceListener(kPictureIndexType, ResourceChanged);
  ReadPrefs();
  SetVariableLong(kList, int32_t(HierListReference(&fList)));
  SetVariableLong(kSortMode, fPrefs.sortMode);
  SetVariableLong(kDisplayMode, fPrefs.displayMode);
  for (const char* name : {"bfake", "bat_bDel", "bat_bNew"}) SetVariableLong(name, 0);
}

// The order of the teardown matters. The listeners go first, so that no change callback reaches a
// page being taken apart; the edits are stored while the store and the editor panel can still be
// used; and the chooser is parted from the list and the store, which it was given as raw pointers,
// before both are freed.
ToolKitPictLibWindow::~ToolKitPictLibWindow() {
  UnregisterResourceListener(kLibraryPictureType, ResourceChanged);
  UnregisterResourceListener(kPictureIndexType, ResourceChanged);
  // Leaving the page by another page's button ends it without a cancel: its edits are kept all the same.
  SaveEdits(-1, true);
  SetMenuRevertEnabled(false);
  if (XPictLibChooser1* chooser = GetChooser()) {
    chooser->SetList(nullptr);
    chooser->SetStore(nullptr);
  }
  fItems.reset();
  fStore.reset();
  DisposeHierList(&fList);
  // CanCancel has already written the preferences when the page was left through a cancel. The
  // flag keeps them from being written a second time here.
  if (!fPrefsWritten) WritePrefs();
  // Another page may have made itself current before this one is destroyed. Its pointer must then
  // stay, so the pointer is cleared only when it still names this page.
  if (TheDesignToolkitState().currentPicturePage == this) TheDesignToolkitState().currentPicturePage = nullptr;
}

// ---- preferences ----

void ToolKitPictLibWindow::ReadPrefs() {
  TbHandle prefs = GetPseudoResource(kPictureLibraryPrefsType, PrefsNumber(), true);
  if (!prefs) {
    // A user without preferences gets a resource holding the defaults at once. WritePrefs marks
    // them as written, so the mark is taken back; otherwise the destructor would skip storing what
    // the user changes on this page.
    WritePrefs();
    fPrefsWritten = false;
    return;
  }
  PictureLibraryPrefs read;
  uint32_t version = 0;
  // Layout: version at 0, display mode at 4, redraw at 6, eight kept bytes at 8, sort mode at 16.
  // Version 1 ends after 16 bytes, so the sort mode is read only for version 2 with at least 20
  // bytes. An unknown version or a shorter resource leaves the defaults of the struct.
  if (*prefs && TbGetHandleSize(prefs) >= 16) {
    std::memcpy(&version, *prefs, 4);
    if (version == kPrefsVersion1 || version == kPrefsVersion2) {
      std::memcpy(&read.displayMode, *prefs + 4, 2);
      std::memcpy(&read.redraw, *prefs + 6, 2);
      std::memcpy(read.kept, *prefs + 8, 8);
    }
    if (version == kPrefsVersion2 && TbGetHandleSize(prefs) >= kPrefsSize) std::memcpy(&read.sortMode, *prefs + 16, 4);
  }
  fPrefs = read;
  MarkPseudoResourcePurgeable(prefs);
}

void ToolKitPictLibWindow::WritePrefs() {
  // Set before the outcome is known: a write given up below, for instance because the resource is
  // busy, is not tried again by the destructor.
  fPrefsWritten = true;
  uint8_t bytes[kPrefsSize];
  std::memcpy(bytes, &kPrefsVersion2, 4);
  std::memcpy(bytes + 4, &fPrefs.displayMode, 2);
  std::memcpy(bytes + 6, &fPrefs.redraw, 2);
  std::memcpy(bytes + 8, fPrefs.kept, 8);
  std::memcpy(bytes + 16, &fPrefs.sortMode, 4);
  const int16_t number = PrefsNumber();
  bool busy = false;
  if (TbHandle prefs = FetchPseudoResource(kPictureLibraryPrefsType, number, &busy, true)) {
    // The same user's page on another station writes them meanwhile: theirs stand.
    if (busy) return;
    if (TbGetHandleSize(prefs) < kPrefsSize) TbSetHandleSize(prefs, kPrefsSize);
    // The resize can fail, so the size is checked again before 20 bytes are copied. The fetch took
    // the resource's lock, which has to go back on this path as well as after a normal write.
    if (!*prefs || TbGetHandleSize(prefs) < kPrefsSize) {
      ReleasePseudoResourceLockOfHandle(prefs);
      return;
    }
    std::memcpy(*prefs, bytes, kPrefsSize);
    ChangedPseudoResource(prefs);
    ReleasePseudoResourceLockOfHandle(prefs);
  } else if (TbHandle made = TbNewHandleClear(kPrefsSize)) {
    std::memcpy(*made, bytes, kPrefsSize);
    // After a successful add the handle belongs to the resource file and must not be disposed
    // here. It is disposed only when the add fails.
    if (!AddPseudoResource(made, kPictureLibraryPrefsType, number)) {
      TbDisposeHandle(made);
      return;
    }
    ChangedPseudoResource(made);
  }
  if (IsLocalPseudoResFile(CurPseudoResFile())) UpdatePseudoResFile(CurPseudoResFile());
}

// ---- the list ----

std::vector<int16_t> ToolKitPictLibWindow::ListedIndexes() const {
  // Temporary items are built just to run the chooser's own sort, so the list and the chooser
  // agree on the order. The result holds store indexes by position: {2, 0, 1} means that the
  // store's third picture is shown first. The items carry no thumbnails and are marked
  // unprotected, as neither is used here.
  PictLibChooserItems items;
  for (int16_t index = 0; index < fStore->Count(); ++index) {
    unsigned char name[32];
    fStore->GetName(index, name);
    items.Add(new XPictLibChooserItem1(fStore->GetNumberAt(index), index, false, name));
  }
  SortPictLibChooserItems(items, fPrefs.sortMode == 1);
  std::vector<int16_t> order;
  for (int32_t i = 1; i <= items.GetCount(); ++i) order.push_back(items.GetNth(i)->index);
  return order;
}

// The chooser's items made again in the list's order; the thumbnails of the pictures still there are
// kept.
void ToolKitPictLibWindow::FillList(int16_t selectIndex) {
  // The thumbnails are taken out of the old items before those are deleted, so that they outlive
  // them. They are kept by picture number and not by index, because a removal shifts the indexes
  // while a picture keeps its number.
  std::vector<std::pair<int16_t, VPicture*>> thumbnails;
  for (int32_t i = 1; i <= fItems->GetCount(); ++i) {
    XPictLibChooserItem1* item = fItems->GetNth(i);
    if (item->thumbnail) thumbnails.emplace_back(item->number, item->thumbnail);
    item->thumbnail = nullptr;
  }
  // The chooser holds a raw pointer to the items, so it lets go of them before they are deleted.
  // ShowInChooser at the end gives it the new ones.
  if (XPictLibChooser1* chooser = GetChooser()) chooser->SetList(nullptr);
  fItems->DeleteAll(false);
  ClearHierList(&fList);
  for (int16_t index : ListedIndexes()) {
    unsigned char name[32];
    fStore->GetName(index, name);
    auto* entry = new XPictLibChooserItem1(fStore->GetNumberAt(index), index, fStore->IsProtected(index), name);
    // The swap hands the thumbnail to the new entry and leaves null in its place. The delete loop
    // at the end therefore frees just the thumbnails whose picture is gone, and a picture already
    // claimed is not deleted under its new owner.
    for (auto& [number, picture] : thumbnails)
      if (picture && number == entry->number) std::swap(entry->thumbnail, picture);
    fItems->Add(entry);
    HierItem item = AppendHierListTopItem(&fList, name, kListItemKind);
    if (!item) continue;
    SetHierListItemReference(item, index + 1);
    // A selectIndex of -1 matches no row, so the list is then left without a selection.
    if (index == selectIndex) SelectHierListItem(&fList, item, false, nullptr);
  }
  for (auto& [number, picture] : thumbnails) delete picture;
  SetVariableLong(kList, int32_t(HierListReference(&fList)));
  ShowInChooser();
}

// Moves the selection in both the list and the chooser but loads nothing into the editor. A caller
// that wants the picture shown follows it with SelectionCycle, which compares the new selection
// with the edited index.
void ToolKitPictLibWindow::SelectInList(int16_t index) {
  if (HierItem item = GetHierListItemByRef(&fList, index + 1, true)) {
    SelectHierListItem(&fList, item, false, nullptr);
    SetVariableLong(kList, int32_t(HierListReference(&fList)));
  }
  if (XPictLibChooser1* chooser = GetChooser()) chooser->SelectIndex(index);
}

// The pointer kept when the panel was created may outlive the panel. It is followed only after it
// was found among the form's present panels, so callers get null once the panel is gone and must
// test for it. GetArea works the same way for the editor.
XPictLibChooser1* ToolKitPictLibWindow::GetChooser() const {
  for (VPlugIn* panel : GetPlugIns())
    if (panel == fChooserPanel) return fChooserPanel->GetChooser();
  return nullptr;
}

void ToolKitPictLibWindow::ShowInChooser() {
  XPictLibChooser1* chooser = GetChooser();
  if (!chooser) return;
  // The list goes in before the selection, since the index selected below refers to its items.
  chooser->SetList(fItems.get());
  chooser->SetDisplayMode(fPrefs.displayMode);
  chooser->SetLabelMode(int16_t(fPrefs.sortMode));
  chooser->SelectIndex(SelectedIndex());
  chooser->Invalidate(kRedrawLater);
}

// A picture changed: its thumbnail is made again at the chooser's next idle redraw.
void ToolKitPictLibWindow::DropThumbnail(int16_t number) {
  for (int32_t i = 1; i <= fItems->GetCount(); ++i)
    if (XPictLibChooserItem1* item = fItems->GetNth(i); item->number == number) item->SetThumbnail(nullptr);
  if (XPictLibChooser1* chooser = GetChooser()) chooser->SetRedrawPending();
}

// Turns the row's reference back into a store index: reference 1 is index 0. The result is -1
// without a selection, and also for a reference above the store's count, which can occur when the
// store has shrunk and the list has not been filled again yet.
int16_t ToolKitPictLibWindow::SelectedIndex() const {
  HierItem item = GetHierListSelectedItem(const_cast<HierList*>(&fList));
  const int32_t reference = item ? GetHierListItemReference(item) : 0;
  return reference >= 1 && reference <= fStore->Count() ? int16_t(reference - 1) : int16_t(-1);
}

int16_t ToolKitPictLibWindow::SelectedNumber() const { return fStore->GetNumberAt(SelectedIndex()); }

std::string ToolKitPictLibWindow::SelectedName() const {
  unsigned char name[32];
  fStore->GetName(SelectedIndex(), name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// Pictures are known outside the page by number, and inside it by store index. An unknown number
// returns false and leaves both the selection and the editor as they are.
bool ToolKitPictLibWindow::SelectPictureNumber(int16_t number) {
  const int16_t index = fStore->IndexOfNumber(number);
  if (index < 0) return false;
  SelectInList(index);
  SelectionCycle(false);
  return true;
}

// Answers false with one row, one column and the full size when the picture has no usable grid.
// With a grid, a picture of 96 by 64 in 3 columns and 2 rows gives cells of 32 by 32. In the cell
// view the rows and columns are still reported, but width and height stay those of the whole
// picture.
bool ToolKitPictLibWindow::CellGeometry(int16_t index, int16_t* rows, int16_t* columns, int16_t* width,
                                        int16_t* height) const {
  *rows = *columns = 1;
  *width = fData ? fData->GetFullWidth() : int16_t(0);
  *height = fData ? fData->GetFullHeight() : int16_t(0);
  TbHandle info = fStore->GetCompanion(index, kPictureCellInfoType);
  if (!info || !fData) return false;
  const PictureCellInfo cells = ReadPictureCellInfo(info);
  // Besides the flag and the counts, each cell must be at least one pixel in size: 2 pixels over 3
  // columns divide to 0, and such a grid is treated as none.
  if (!cells.cellFlag || cells.columns < 1 || cells.rows < 1 || *width / cells.columns < 1 || *height / cells.rows < 1)
    return false;
  *rows = cells.rows;
  *columns = cells.columns;
  if (!fCellView) {
    *width = int16_t(*width / cells.columns);
    *height = int16_t(*height / cells.rows);
  }
  return true;
}

bool ToolKitPictLibWindow::ChosenPicture(LibraryPictureChoice* choice) const {
  const int16_t index = SelectedIndex();
  const int16_t number = SelectedNumber();
  // The size is read from the editor's data and the rest from the store, so the answer is given
  // only when the editor holds the very picture that is selected. Otherwise a name could be paired
  // with another picture's size.
  if (number < 0 || !fData || fEditedIndex != index) return false;
  choice->number = number;
  choice->name = SelectedName();
  choice->width = fData->GetFullWidth();
  choice->height = fData->GetFullHeight();
  choice->cells = false;
  choice->columns = choice->rows = 1;
  if (TbHandle info = fStore->GetCompanion(index, kPictureCellInfoType)) {
    const PictureCellInfo cells = ReadPictureCellInfo(info);
    choice->cells = cells.cellFlag != 0;
    choice->columns = cells.columns;
    choice->rows = cells.rows;
  }
  return true;
}

bool ChosenLibraryPicture(LibraryPictureChoice* choice) {
  const ToolKitPictLibWindow* page = Page();
  return page && choice && page->ChosenPicture(choice);
}

bool ShowLibraryPicture(int16_t number) {
  // The number is left in the shared state for AfterOpen, which takes it out when the page opens.
  // It is reset after the run too, so that a page that never opened does not leave a request for
  // the next one.
  TheDesignToolkitState().pictureToShow = number;
  const bool shown = RunToolkitHoldingUsers(kPicturesPage);
  TheDesignToolkitState().pictureToShow = -1;
  return shown;
}

// ---- the editor ----

VIconEditorArea* ToolKitPictLibWindow::GetArea() const {
  // As in GetChooser, fArea is returned only while the form still lists that panel.
  for (VPlugIn* panel : GetPlugIns())
    if (panel == fArea) return fArea;
  return nullptr;
}

VIconEditorView* ToolKitPictLibWindow::GetView() const {
  VIconEditorArea* area = GetArea();
  return area ? area->GetCurrentView() : nullptr;
}

bool ToolKitPictLibWindow::BindAreas() {
  BindAreaCallback(kEditorArea);
  BindAreaCallback(kChooserArea);
  return true;
}

// Makes the panel for one of the page's two areas and remembers it in a raw pointer for GetChooser
// and GetArea. The chooser panel receives pointers to the item list and the store, both owned by
// the page. An unknown area name gets null.
VPlugIn* ToolKitPictLibWindow::CreateAreaView(const std::string& areaName, AreaCallData* data) {
  if (areaName == kChooserArea) {
    fChooserPanel = new VIconPictChooserPlugIn1(this, data ? data->name : nullptr, data, fItems.get(), fStore.get());
    return fChooserPanel;
  }
  if (areaName != kEditorArea) return nullptr;
  fArea = new VIconEditorArea(this, data ? data->name : nullptr, data);
  return fArea;
}

void ToolKitPictLibWindow::DropEditor() {
  // The view lets go of the data before it is freed; otherwise it would keep a pointer to freed
  // data and could draw from it. fEditedIndex is left alone, so a caller that wants the picture
  // loaded again must set it to -1 itself.
  if (VIconEditorView* view = GetView()) view->SetData(nullptr);
  fData.reset();
}

// The editor's numbered commands enabled as the picture allows: moving between cells, the cell view,
// the animation and the cell changes only for a picture shown as a grid (nothing but stopping while
// it animates), the resize and revert with a picture, the cell settings in the cell view.
void ToolKitPictLibWindow::UpdateEditorCommands() {
  VIconEditorArea* area = GetArea();
  if (!area) return;
  VIconEditorView* view = GetView();
  const bool animating = view && view->IsAnimating();
  const bool grid = fData && fData->IsMatrixOn() && !animating;
  bool moves[4] = {false, false, false, false};
  if (grid) fData->GetMoveAbility(&moves[0], &moves[1], &moves[2], &moves[3]);
  auto enable = [area](int32_t number, bool on) {
    if (VCommand* command = area->GetCommand(number)) command->SetEnabled(on, kRedrawNone);
  };
  // The order has to match the four flags GetMoveAbility filled above: previous column, next
  // column, previous row, next row.
  const int32_t moveCommands[4] = {kPreviousColumn, kNextColumn, kPreviousRow, kNextRow};
  for (int n = 0; n < 4; ++n) enable(moveCommands[n], moves[n]);
  for (int32_t number : {kCellViewCommand, kInsertCommand, kRemoveCommand}) enable(number, grid);
  // While the animation runs its command is left as it is, because the same command stops it.
  if (!animating) enable(kAnimateCommand, grid && fCellView);
  enable(kResizeCommand, fData != nullptr && !animating);
  enable(kCellSettingsCommand, fData != nullptr && fCellView && !animating);
  // Editing holds the picture's lock from the editor's first change on; the design menus' Revert
  // follows the panel's.
  const bool revertable = fData && fEditedIndex >= 0 && (fData->IsEditing() || fStore->IsLocked(fEditedIndex));
  enable(kRevertCommand, revertable);
  SetMenuRevertEnabled(revertable);
}

void ToolKitPictLibWindow::MenuCommand(int16_t menu, int16_t item) {
  if (menu != kDesignFileMenu || item != kRevertItem) return;
  RevertEdits();
  UpdateEditorCommands();
  SetMenuRevertEnabled(false);
}

// Returns true when the code is one of the editor's, even when there was nothing to do, for
// example without a picture. HandleCommand then stops and does not pass the code on to the chooser
// or the editor panel.
bool ToolKitPictLibWindow::HandleEditorCommand(int32_t code, intptr_t parameter) {
  VIconEditorView* view = GetView();
  switch (code) {
    case kPreviousColumn:
    case kNextColumn:
    case kPreviousRow:
    case kNextRow:
      if (!fData || !fData->IsMatrixOn()) return true;
      if (code == kPreviousColumn) fData->PreviousColumn();
      else if (code == kNextColumn) fData->NextColumn();
      else if (code == kPreviousRow) fData->PreviousRow();
      else fData->NextRow();
      UpdateEditorCommands();
      if (view) view->Invalidate(kRedrawLater);
      return true;
    case kAnimateCommand: {
      VIconEditorArea* area = GetArea();
      VCommand* command = area ? area->GetCommand(kAnimateCommand) : nullptr;
      if (!view || !fData) return true;
      // A button in the panel carries the wanted state in its value. Without such a command the
      // request means the opposite of the present state.
      const bool on = command ? command->GetLong() != 0 : !view->IsAnimating();
      if (on && !view->IsAnimating() && fData->IsMatrixOn()) view->StartAnimation();
      else if (!on && view->IsAnimating()) view->StopAnimation();
      // The button's value is set from what the view really does: a start asked for a picture
      // without a grid does not happen, and the button must then go back to off.
      if (command) command->SetLong(area, view->IsAnimating() ? 1 : 0, kRedrawNone);
      UpdateEditorCommands();
      if (!view->IsAnimating()) view->Invalidate(kRedrawLater);
      return true;
    }
    case kInsertCommand:
    case kRemoveCommand: ChangeCells(code == kInsertCommand); return true;
    case kRevertCommand: RevertEdits(); return true;
    case kResizeCommand: ResizePicture(); return true;
    case kCellSettingsCommand: EditCellSettings(); return true;
    case kDisplayCommand: {
      // A key gives no value: the other display.
      const int16_t mode = parameter == kListDisplay        ? int16_t(1)
                           : parameter == kThumbnailDisplay ? int16_t(0)
                                                            : int16_t(fPrefs.displayMode == 0 ? 1 : 0);
      if (mode != fPrefs.displayMode) {
        fPrefs.displayMode = mode;
        SetVariableLong(kDisplayMode, mode);
        if (XPictLibChooser1* chooser = GetChooser()) chooser->SetDisplayMode(mode);
      }
      if (XPictLibChooser1* chooser = GetChooser()) chooser->Invalidate(kRedrawLater);
      return true;
    }
    case kSortAgainCommand: FillList(SelectedIndex()); return true;
    default: return false;
  }
}

// The edits of the loaded picture discarded: it is loaded again as stored, and its lock goes back.
void ToolKitPictLibWindow::RevertEdits() {
  if (!fData || fEditedIndex < 0 || !(fData->IsEditing() || fStore->IsLocked(fEditedIndex))) return;
  const int16_t index = fEditedIndex;
  // The editor is dropped before the selection is run again, and fEditedIndex is set to -1. With
  // the data gone there is nothing SaveEdits could store, and with no edited index SelectionCycle
  // takes the unchanged selection for a new one and loads the stored picture.
  DropEditor();
  if (fStore->IsLocked(index)) fStore->Unlock(index);
  fEditedIndex = -1;
  SelectionCycle(false);
  if (VIconEditorView* view = GetView()) view->Invalidate(kRedrawLater);
}

// Brings the panel, the page's buttons and the menu in line with the editor. The busy argument
// means that the picture is shown read-only. It is also called after a refused request, to put a
// button the user has just pressed back to the true state.
void ToolKitPictLibWindow::ShowEditorState(bool busy) {
  VIconEditorArea* area = GetArea();
  if (!area) return;
  UpdateEditorCommands();
  if (VCommand* command = area->GetCommand(kEditorReadOnly)) command->SetLong(area, busy ? 1 : 0, kRedrawNone);
  if (VCommand* command = area->GetCommand(kCellViewCommand)) command->SetLong(area, fCellView ? 1 : 0, kRedrawNone);
  EnableObject("bat_bGrid", fData != nullptr && !busy);
  EnableObject("bat_bResize", fData != nullptr && !busy);
  EnableObject("bat_bCells", fData != nullptr && fCellView && !busy);
  for (const char* name : {"bat_bInsert", "bat_bRemove"}) EnableObject(name, fData && fData->IsMatrixOn() && !busy);
  ShowButtons();
  TbHandle picture = fStore->GetPicture(fEditedIndex);
  // This is the size of the stored picture, not of edits still waiting in the editor. The division
  // drops the rest: 1500 bytes show as 1, and anything under 1024 shows as 0.
  const int32_t kilobytes = picture ? TbGetHandleSize(picture) / 1024 : 0;
  if (VCommand* command = area->GetCommand(kEditorFileSizeText)) {
    VStr<63> text;
    text.FromCString((std::to_string(kilobytes) + " KO").c_str(), kCharSetMac);
    command->SetText(area, text, kRedrawNone);
  }
  if (VIconEditorView* view = GetView()) view->Invalidate(kRedrawLater);
}

// The picture of the index into the editor, read-only when busy; its cell description made when it
// has none.
void ToolKitPictLibWindow::LoadPicture(int16_t index, bool busy) {
  // A picture that cannot be read empties the editor, as does a failed copy below, so that the
  // previous picture is not left standing under the new selection.
  TbHandle picture = fStore->GetPicture(index);
  if (!picture || !*picture) {
    DropEditor();
    return;
  }
  TbHandle info = fStore->GetCompanion(index, kPictureCellInfoType);
  // The last two arguments are rows, then columns, the reverse of the order SetMatrixSettings
  // takes. A new description is a single cell with the grid flag off.
  if (!info) info = CreatePictureCellInfo(fStore->GetNumberAt(index), 0, 0, 1, 1);
  const PictureCellInfo cells = info ? ReadPictureCellInfo(info) : PictureCellInfo{};
  // The editor reads a language picture: the stored picture and its zero tail.
  const int32_t size = TbGetHandleSize(picture);
  // The handle is made cleared and larger than the picture, and just the picture's bytes are
  // copied in, so the tail stays zero. SaveEdits cuts the same number of bytes off again before
  // storing.
  TbHandle copy = TbNewHandleClear(size + kPictureTrailerSize);
  if (!copy) {
    DropEditor();
    return;
  }
  std::memcpy(*copy, *picture, size_t(size));
  auto data = std::make_unique<VIconEditorPictData>(copy, cells.editMark != 0);
  TbDisposeHandle(copy);
  // The view still points at the old data, which the move assignment on the next line frees. The
  // view is therefore detached first and given the new data once that is complete with its
  // read-only state and grid.
  if (VIconEditorView* view = GetView()) view->SetData(nullptr);
  fData = std::move(data);
  if (busy) fData->SetReadOnly(true);
  fData->SetMatrixSettings(cells.cellFlag != 0, cells.columns, cells.rows);
  if (VIconEditorView* view = GetView()) {
    view->SetData(fData.get());
    view->ApplyContentSize();
    view->UpdatePictureSize();
  }
}

// Brings the editor in line with the list's selection: the edits of the picture left behind are
// stored, then the selected one is loaded. Most changes on this page end here. With force the same
// picture is stored and loaded again, which FocusLost and DeletePicture use to write waiting
// edits. Without force an unchanged selection does nothing, so repeated calls cost little.
void ToolKitPictLibWindow::SelectionCycle(bool force) {
  const int16_t selected = SelectedIndex();
  if (selected < 0) {
    if (fEditedIndex >= 0) {
      const std::vector<int16_t> order = ListedIndexes();
      if (size_t(fEditedIndex) < order.size()) SelectInList(order[size_t(fEditedIndex)]);
    }
    return;
  }
  if (GetVariableLong("doubleclicklist") != 0) {
    // The mark is cleared at once, so that one double click opens the properties once. A double
    // click on a picture not yet in the editor goes on and loads it instead.
    SetVariableLong("doubleclicklist", 0);
    if (selected == fEditedIndex) {
      ShowProperties();
      return;
    }
  }
  if (selected == fEditedIndex && !force) {
    if (fStore->Count() == 0) DropEditor();
    return;
  }
  // The edits must be stored under the old index, before fEditedIndex moves on to the new picture.
  if (fEditedIndex >= 0) SaveEdits(fEditedIndex, false);
  fEditedIndex = selected;
  // -1 in the first place means that no grid is remembered. SetCellView then reads the grid from
  // the picture's own description instead of using that of the picture shown before.
  std::fill(std::begin(fSavedGrid), std::end(fSavedGrid), int16_t(-1));
  fCellView = false;
  // A picture held by another user is still loaded and shown, but read-only.
  const bool busy = fStore->IsBusy(selected);
  LoadPicture(selected, busy);
  ShowEditorState(busy);
}

// A negative index stands for the picture in the editor. With close the editor is emptied
// afterwards; without it the data stays until LoadPicture replaces it. Without waiting edits the
// method just gives back the lock.
void ToolKitPictLibWindow::SaveEdits(int16_t index, bool close) {
  if (index < 0) index = fEditedIndex;
  if (fData && fData->IsEditing()) {
    fData->EndEdit(true, false);
    // The result's handle, image and picture belong to this method from here on. They are freed at
    // the end of the block whether or not the changes could be stored.
    VIconEditorResult result = fData->TakeResult();
    TbHandle picture = fStore->GetPicture(index);
    // The lock is normally held since the first change. If it is not, it is asked for here, and
    // the stored picture is overwritten only once it is held.
    const bool locked = result.handle && picture && (fStore->IsLocked(index) || fStore->Lock(index));
    // Another user took the picture meanwhile: the changes are not written over theirs, and the user is told.
    if (result.handle && picture && !locked) {
      unsigned char message[256];
      GetIndexedString(message, kPageTexts, kPictureTakenItem);
      ShowAttentionAlert(message);
    }
    if (locked) {
      // The editor's result carries the zero tail that LoadPicture added; the store keeps pictures
      // without it.
      const int32_t size = std::max<int32_t>(0, TbGetHandleSize(result.handle) - kPictureTrailerSize);
      TbSetHandleSize(picture, size);
      // The size is checked again because growing the handle can fail. The copy and the change
      // mark are then left out.
      if (*picture && TbGetHandleSize(picture) == size) {
        std::memcpy(*picture, *result.handle, size_t(size));
        ChangedPseudoResource(picture);
        DropThumbnail(fStore->GetNumberAt(index));
      }
      if (TbHandle info = fStore->GetCompanion(index, kPictureCellInfoType)) {
        PictureCellInfo cells = ReadPictureCellInfo(info);
        // The mark records that the picture was stored by the editor. LoadPicture passes it to the
        // editor's data at the next load. The grid is saved along with it, so columns, rows and
        // flag match the picture just written.
        cells.editMark = 1;
        fData->GetMatrixInfo(&cells.columns, &cells.rows, true);
        cells.cellFlag = fData->IsMatrixOn() ? 1 : 0;
        WritePictureCellInfo(info, cells);
      }
      if (IsLocalPseudoResFile(CurPseudoResFile())) UpdatePseudoResFile(CurPseudoResFile());
    }
    if (result.handle) TbDisposeHandle(result.handle);
    delete result.image;
    delete result.picture;
  }
  // The lock the editing took goes back once its edits are stored (or there were none).
  if (fStore->IsLocked(index)) fStore->Unlock(index);
  if (close) DropEditor();
}

bool ToolKitPictLibWindow::AskCellSettings(int16_t columns, int16_t rows, int16_t* newColumns, int16_t* newRows,
                                           int16_t* column, int16_t* row, bool* cellView) {
  VDU_WizardSetting dialog(nullptr, columns, rows);
  // On a cancel the caller's variables keep their values, so they are to be used only when the
  // answer is true.
  if (!dialog.Open(0, 1)) return false;
  *newColumns = dialog.Columns();
  *newRows = dialog.Rows();
  *column = dialog.CellColumn();
  *row = dialog.CellRow();
  *cellView = dialog.CellView();
  return true;
}

// The cell view works on the editing bitmaps: it begins the editing (and takes the picture's lock).
void ToolKitPictLibWindow::SetCellView(bool on) {
  VIconEditorView* editor = GetView();
  // RequestEdit stands last on purpose: it takes the picture's lock, so it is reached only when
  // there is a picture and the view would really change. When the switch is refused,
  // ShowEditorState sets the cell view button back to the state that still holds.
  if (!fData || on == fCellView || !editor || editor->RequestEdit() == 0) {
    ShowEditorState(fData && fData->IsReadOnly());
    return;
  }
  if (!on) {
    // fSavedGrid holds columns, rows, current column and current row, in that order. Remembering
    // them on the way out lets the next switch to the cell view return to the same cell without
    // asking.
    fData->GetMatrixInfo(&fSavedGrid[0], &fSavedGrid[1], true);
    fData->GetCurrentCell(&fSavedGrid[2], &fSavedGrid[3]);
    fData->ApplyMatrixSettings(0);
    fCellView = false;
  } else {
    int16_t columns = fSavedGrid[0], rows = fSavedGrid[1], column = 0, row = 0;
    if (columns >= 0) {
      column = fSavedGrid[2];
      row = fSavedGrid[3];
    } else {
      // A picture without a grid is asked one, 3 by 3 proposed.
      TbHandle info = fStore->GetCompanion(fEditedIndex, kPictureCellInfoType);
      PictureCellInfo cells = info ? ReadPictureCellInfo(info) : PictureCellInfo{0, 0, 0, 0};
      columns = cells.columns;
      rows = cells.rows;
      if (!info || columns == 0 || rows == 0) {
        int16_t c = 0, r = 0;
        bool view = false;
        if (!AskCellSettings(kDefaultGrid, kDefaultGrid, &columns, &rows, &c, &r, &view)) return;
        cells.columns = columns;
        cells.rows = rows;
        if (!info) CreatePictureCellInfo(fStore->GetNumberAt(fEditedIndex), 0, 0, rows, columns);
        else StoreCellInfo(cells);
      }
    }
    if (columns < 1 || rows < 1) return;
    // The three steps depend on one another: the grid is set first, then the cell mode is applied
    // with it, and after that a cell of it can be chosen.
    fData->SetMatrixSettings(true, columns, rows);
    fData->ApplyMatrixSettings(1);
    fData->GoToCell(column, row, false);
    fCellView = true;
  }
  if (VIconEditorView* view = GetView()) {
    // Entering or leaving the cell view changes the size of what is shown, so the view has to work
    // out its content size again before it is redrawn.
    view->ApplyContentSize();
    view->UpdatePictureSize();
  }
  ShowEditorState(false);
}

// Writes the description under the picture's lock. A lock already held, as during editing, is
// kept; one taken here is given back at once. When it is refused nothing is written. Both callers
// have checked that the description exists, which the write relies on.
void ToolKitPictLibWindow::StoreCellInfo(const PictureCellInfo& cells) {
  const bool held = fStore->IsLocked(fEditedIndex);
  if (!held && !fStore->Lock(fEditedIndex)) return;
  WritePictureCellInfo(fStore->GetCompanion(fEditedIndex, kPictureCellInfoType), cells);
  if (!held) fStore->Unlock(fEditedIndex);
}

void ToolKitPictLibWindow::EditCellSettings() {
  VIconEditorView* editor = GetView();
  if (!fData || !fCellView || !editor || editor->RequestEdit() == 0) return;
  int16_t columns = 0, rows = 0, newColumns = 0, newRows = 0, column = 0, row = 0;
  bool cellView = false;
  fData->GetMatrixInfo(&columns, &rows, true);
  if (!AskCellSettings(columns, rows, &newColumns, &newRows, &column, &row, &cellView)) return;
  if (newColumns < 1 || newRows < 1) return;
  // An unchanged grid is not written again. It is still applied below, since the chosen cell may
  // differ.
  if (newColumns != columns || newRows != rows) {
    if (TbHandle info = fStore->GetCompanion(fEditedIndex, kPictureCellInfoType)) {
      PictureCellInfo cells = ReadPictureCellInfo(info);
      cells.columns = newColumns;
      cells.rows = newRows;
      StoreCellInfo(cells);
    }
  }
  fData->SetMatrixSettings(true, newColumns, newRows);
  fData->ApplyMatrixSettings(1);
  // The chosen cell is zero-based and may lie outside a grid made smaller: column 4 in a grid cut
  // to 3 columns becomes column 2.
  fData->GoToCell(std::clamp<int16_t>(column, 0, int16_t(newColumns - 1)), std::clamp<int16_t>(row, 0, int16_t(newRows - 1)),
                  false);
  if (VIconEditorView* view = GetView()) {
    view->ApplyContentSize();
    view->UpdatePictureSize();
  }
  ShowEditorState(false);
}

// In the cell view the size asked for is that of one cell, otherwise that of the picture, each
// with a dialog of its own. Confirming an unchanged size counts as a cancel, so no edit is
// recorded for it.
bool ToolKitPictLibWindow::AskNewSize(bool cells, int32_t width, int32_t height, int32_t* newWidth,
                                      int32_t* newHeight, int16_t* mode) {
  if (cells) {
    VDU_ResizePictWiz dialog(nullptr, width, height);
    if (!dialog.Open(0, 1) || !dialog.Changed()) return false;
    *newWidth = dialog.NewWidth();
    *newHeight = dialog.NewHeight();
    *mode = dialog.Mode();
    return true;
  }
  VDU_ResizePict dialog(nullptr, width, height);
  if (!dialog.Open(0, 1) || !dialog.Changed()) return false;
  *newWidth = dialog.NewWidth();
  *newHeight = dialog.NewHeight();
  *mode = dialog.Scales() ? 1 : 0;
  return true;
}

void ToolKitPictLibWindow::ResizePicture() {
  VIconEditorView* view = GetView();
  if (!fData || !view || view->RequestEdit() == 0) return;
  int32_t width = 0, height = 0;
  int16_t mode = 0;
  if (!AskNewSize(fCellView, fData->GetCellWidth(), fData->GetCellHeight(), &width, &height, &mode)) return;
  if (!fData->Resize(width, height, mode)) return;
  view->ApplyContentSize();
  view->UpdatePictureSize();
  view->Invalidate(kRedrawLater);
}

bool ToolKitPictLibWindow::AskNewPicture(NewPictureInfo* description) {
  VDU_NewPicture dialog(nullptr, nullptr, *fStore);
  if (!dialog.Open(0, 1)) return false;
  *description = dialog.Description();
  return true;
}

// Adds the picture and its cell description, then selects it. The callers have stored the current
// edits and set fEditedIndex to -1 beforehand; that makes the SelectionCycle at the end load the
// new picture without storing anything under an index that no longer fits.
bool ToolKitPictLibWindow::AddPicture(const NewPictureInfo& description, TbHandle picture, int16_t editMark) {
  // The page's own addition is no change of another user's.
  UnregisterResourceListener(kLibraryPictureType, ResourceChanged);
  unsigned char name[32];
  // The store takes names as a length byte and up to 31 characters, which is what the 32 bytes
  // hold. Longer names are cut.
  name[0] = uint8_t(std::min<size_t>(description.name.size(), kNameLimit));
  std::memcpy(name + 1, description.name.data(), name[0]);
  const bool added = fStore->Add(name, description.number, picture);
  if (added)
    CreatePictureCellInfo(description.number, editMark, description.cellFlag ? 1 : 0, description.rows,
                          description.columns);
  // Registered again before the early return, so that the page still hears of other users' changes
  // after a failed add.
  RegisterResourceListener(kLibraryPictureType, ResourceChanged);
  if (!added) return false;
  // A new entry stands last in the store, wherever the sort shows it: with five pictures now
  // stored, its index is 4.
  FillList(int16_t(fStore->Count() - 1));
  SelectionCycle(false);
  if (IsLocalPseudoResFile(CurPseudoResFile())) UpdatePseudoResFile(CurPseudoResFile());
  return true;
}

void ToolKitPictLibWindow::NewPicture() {
  NewPictureInfo description;
  if (!AskNewPicture(&description) || description.width < 1 || description.height < 1) return;
  // The current edits are stored and the editor closed only after the dialog was confirmed. A
  // cancel therefore leaves the user's editing untouched.
  SaveEdits(-1, true);
  fEditedIndex = -1;
  // The empty picture is a recording of a single white rectangle of the chosen size. The
  // recorder's picture is owned here, and its content is copied to a handle of its own for the
  // store.
  VPictureRecorder recorder(nullptr, 0, 0, description.width, description.height, true);
  recorder.SetBackRGB(0xFFFFFF);
  recorder.EraseRectCoords(0, 0, description.width, description.height);
  std::unique_ptr<VPicture> drawn(recorder.EndRecordingAsPicture());
  TbHandle picture = drawn && drawn->GetPicture() ? PictureValueToHandle(*drawn->GetPicture()) : nullptr;
  if (!picture) return;
  // The library keeps the picture without the language's zero tail.
  TbSetHandleSize(picture, std::max<int32_t>(0, TbGetHandleSize(picture) - kPictureTrailerSize));
  AddPicture(description, picture, 1);
}

bool ToolKitPictLibWindow::AskCellChange(bool insert, int16_t columns, int16_t rows, int16_t column, int16_t row,
                                         CellChange* change) {
  VDU_InsertWiz dialog(nullptr, columns, rows, insert);
  dialog.column = column;
  dialog.row = row;
  if (!dialog.Open(0, 1)) return false;
  *change = CellChange{dialog.Unit(), dialog.column, dialog.row, dialog.Count(), dialog.Blank(),
                       dialog.SourceColumn(), dialog.SourceRow()};
  return true;
}

void ToolKitPictLibWindow::ChangeCells(bool insert) {
  VIconEditorView* view = GetView();
  if (!fData || !fData->IsMatrixOn() || !view || view->RequestEdit() == 0) return;
  // The grid's cells are counted in its grid mode, switched on around the change out of the cell view.
  if (!fCellView) fData->ApplyMatrixSettings(1);
  const int16_t columns = fData->GetColumnCount(), rows = fData->GetRowCount();
  int16_t column = 0, row = 0;
  fData->GetCurrentCell(&column, &row);
  CellChange change;
  int16_t done = 0;
  if (AskCellChange(insert, columns, rows, column, row, &change)) {
    // Cells are numbered row by row: in a grid of 4 columns, row 2 and column 1 give cell 9. The
    // source cell for the inserted content is counted the same way.
    const int32_t at = int32_t(change.row) * columns + change.column;
    const int32_t source = int32_t(change.sourceRow) * columns + change.sourceColumn;
    if (insert) {
      // Unit 0 means single cells, 1 whole columns, and any other value whole rows. The deletion
      // below uses the same values.
      done = change.unit == 0   ? fData->InsertCells(at, change.count, change.blank, source)
             : change.unit == 1 ? fData->InsertColumns(change.column, change.count, change.blank, change.sourceColumn)
                                : fData->InsertRows(change.row, change.count, change.blank, change.sourceRow);
    } else if (change.unit == 0) {
      done = fData->DeleteCells(at, change.count);
    } else if (change.unit == 1 ? change.count >= columns || change.column >= columns
                                : change.count >= rows || change.row >= rows) {
      TbSysBeep(1);  // the grid keeps a column and a row
    } else {
      done = change.unit == 1 ? fData->DeleteColumns(change.column, change.count)
                              : fData->DeleteRows(change.row, change.count);
    }
  }
  // Reached after a cancel or a refusal too, so that the grid mode switched on above does not stay
  // on outside the cell view.
  if (!fCellView) fData->ApplyMatrixSettings(0);
  if (done == 0) return;
  view->ApplyContentSize();
  view->UpdatePictureSize();
  ShowEditorState(false);
}

void ToolKitPictLibWindow::ApplyDisplayAndSort() {
  fPrefs.displayMode = int16_t(GetVariableLong(kDisplayMode) != 0 ? 1 : 0);
  fPrefs.sortMode = GetVariableLong(kSortMode) != 0 ? 1 : 0;
  // FillList also passes the new display and sort modes on to the chooser, so both take effect
  // together.
  FillList(SelectedIndex());
}

// ---- the form ----

bool ToolKitPictLibWindow::AfterOpen() {
  // Over the design environment the page keeps the design menus, whose Revert is the page's.
  if (TbGetMenuHandle(kDesignFileMenu) && GetContext()) GetContext()->wantsMenuBar = 0;
  // A picture asked for (from a form's picture object) is selected once.
  const int16_t asked = std::exchange(TheDesignToolkitState().pictureToShow, int16_t(-1));
  const int16_t askedIndex = asked >= 0 ? fStore->IndexOfNumber(asked) : int16_t(-1);
  // Without a request, or with one for an unknown number, the picture numbered 0 is selected. If
  // that does not exist either, the index is -1 and the page opens with nothing selected.
  FillList(askedIndex >= 0 ? askedIndex : fStore->IndexOfNumber(0));
  // No picture counts as edited yet, so the selection made above is seen as new and is loaded.
  fEditedIndex = -1;
  SelectionCycle(false);
  if (XPictLibChooser1* chooser = GetChooser()) {
    chooser->SetReady(true);
    chooser->Invalidate(kRedrawLater);
    FocusObject(kChooserArea);
  } else {
    FocusObject(kList);
  }
  return ToolKitWindow::AfterOpen();
}

void ToolKitPictLibWindow::ObjectClicked(const std::string& name, int16_t) {
  // The page buttons shared by the toolkit come first; a name they answer is not looked at again.
  if (HandlePageButton(name)) return;
  if (name == kList) SelectionCycle(false);
  else if (name == "bat_bMode") ApplyDisplayAndSort();
  else if (name == "bat_bGrid") SetCellView(!fCellView);
  else if (name == "bat_bCells") EditCellSettings();
  else if (name == "bat_bResize") ResizePicture();
  else if (name == "bat_bNew") NewPicture();
  else if (name == "bat_bInsert") ChangeCells(true);
  else if (name == "bat_bRemove") ChangeCells(false);
  else if (name == "bat_bDel") DeletePicture();
  else if (name == "bat_bInfo") ShowProperties();
  else if (name == "bat_bOpen") ImportPicture();
}

// DoCopy and DoPaste go by the name kept here to tell whether the list has the focus.
void ToolKitPictLibWindow::FocusGained(const std::string& name, int16_t) { fFocus = name; }

// Copy from the list puts the picture alone; the editor's own copy is the editor's.
void ToolKitPictLibWindow::DoCopy() {
  if (fFocus == kList) CopyPicture();
}

// The list stands for the chooser, whose paste makes a new picture of the clipboard's.
void ToolKitPictLibWindow::DoPaste() {
  if (fFocus == kList) NewPictureFromClipboard();
}

// The editor losing the focus stores its edits and shows the picture as stored; the chooser losing it
// shows a picture another user took meanwhile as read-only.
void ToolKitPictLibWindow::FocusLost(const std::string& name, int16_t) {
  if (name == kEditorArea) {
    // The focus may have gone to the page's own buttons: a cell view stays as it was.
    const bool cellView = fCellView && fData;
    // Storing through SelectionCycle clears the remembered grid and switches the cell view off.
    // The grid and the current cell are therefore kept in a local copy, put back into fSavedGrid
    // afterwards, and SetCellView returns to the same cell without showing its dialog. It asks for
    // the editing again, and with it for the picture's lock.
    int16_t grid[4] = {-1, -1, 0, 0};
    if (cellView) {
      fData->GetMatrixInfo(&grid[0], &grid[1], true);
      fData->GetCurrentCell(&grid[2], &grid[3]);
    }
    SelectionCycle(true);
    if (cellView && fData) {
      std::copy(std::begin(grid), std::end(grid), std::begin(fSavedGrid));
      SetCellView(true);
    }
  } else if ((name == kList || name == kChooserArea) && fData && fStore->IsBusy(SelectedIndex())) {
    fData->SetReadOnly(true);
    ShowEditorState(true);
  }
}

void ToolKitPictLibWindow::SelectionChanged(const std::string& name, int16_t) {
  if (name == kList) SelectionCycle(false);
}

bool ToolKitPictLibWindow::CanCancel(const std::string&, int16_t) {
  // Leaving is never refused. Edits and preferences are stored now, and the mark WritePrefs sets
  // tells the destructor not to write the preferences once more.
  SaveEdits(-1, true);
  WritePrefs();
  return true;
}

// The editor asks before its first change: the picture is locked for this user, or the editing is
// refused while another user holds it.
bool ToolKitPictLibWindow::HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kMsgEditorMayEdit) {
    // The parameter is the address of the editor's answer, which is set to 0 to refuse and
    // otherwise left as it came. Asking for the lock is itself the test: when it is granted the
    // page goes on holding it until SaveEdits, a revert or a declined edit gives it back.
    auto* answer = reinterpret_cast<int32_t*>(parameter);
    if (answer && (fEditedIndex < 0 || !fStore->Lock(fEditedIndex))) *answer = 0;
    if (answer && *answer == 0) ShowEditorState(true);
    else UpdateEditorCommands();
    return true;
  }
  // The user declined to edit a picture the editor would convert: the lock taken for it goes back.
  if (code == kMsgEditorDeclined) {
    // The lock stays when editing has already begun, because the edits still have to be stored
    // under it.
    if (fEditedIndex >= 0 && fStore->IsLocked(fEditedIndex) && !(fData && fData->IsEditing()))
      fStore->Unlock(fEditedIndex);
    return true;
  }
  if (code == kCellViewCommand) {
    SetCellView(!fCellView);
    return true;
  }
  // The editor's own codes end here. What follows are the chooser's codes, sorting, text editing
  // and the page's commands.
  if (HandleEditorCommand(code, parameter)) return false;
  if (XPictLibChooser1* chooser = GetChooser()) {
    if (code == kChooserSelect || code == kChooserSelectOther) {
      // The chooser's selection is copied to the list first, since SelectionCycle reads the list
      // to learn which picture to load.
      SelectInList(chooser->GetSelectedIndex());
      SelectionCycle(false);
      return false;
    }
    if (code == kChooserOpen) {
      const XPictLibChooserItem1* item = chooser->GetSelected();
      if (item && item->protectedMark) TbSysBeep(1);
      else if (item) ShowProperties();
      return false;
    }
    // Copy and paste count here only when the chooser itself sent them. The same codes from
    // another sender go on, and reach the editor panel at the end if they are among its commands.
    if (sender == chooser && code == kChooserCopy) {
      CopyPictureWithCells();
      return false;
    }
    if (sender == chooser && code == kChooserPaste) {
      NewPictureFromClipboard();
      return false;
    }
  }
  if (code == kSortCommand) {
    // Parameter 2 asks for sort mode 1, and any other value for mode 0. The list is filled again
    // only when the mode really changes.
    const int32_t mode = parameter == 2 ? 1 : 0;
    if (mode != fPrefs.sortMode) {
      SetVariableLong(kSortMode, mode);
      fPrefs.sortMode = mode;
      FillList(SelectedIndex());
    }
    if (XPictLibChooser1* chooser = GetChooser()) chooser->Invalidate(kRedrawLater);
    return false;
  }
  if (code == kMsgEditorEditText) return EditSelectionText(GetView(), parameter);
  if (code == kPropertiesCommand) ShowProperties();
  if (code == kFromClipboardCommand) NewPictureFromClipboard();
  if (code == kImportCommand) ImportPicture();
  if (VIconEditorArea* area = GetArea(); area && IsEditorPanelCommand(code)) area->HandleCommand(sender, code, parameter);
  return false;
}

void ToolKitPictLibWindow::Activated() {
  if (VIconEditorView* view = GetView()) view->SetActive(true);
}
void ToolKitPictLibWindow::Deactivated() {
  if (VIconEditorView* view = GetView()) view->SetActive(false);
}

// ---- other users' changes ----

void ToolKitPictLibWindow::ResourceChanged(TbTypeCode type, int16_t number, int16_t change) {
  // A change that arrives while no page is current is ignored.
  if (ToolKitPictLibWindow* page = Page()) page->Changed(type, number, change);
}

void ToolKitPictLibWindow::Changed(TbTypeCode type, int16_t number, int16_t change) {
  constexpr int16_t kChangedByOther = 1, kRemoved = 3;
  if (type == kPictureIndexType && change == kChangedByOther) {
    // The selection is read before the list is filled again, because it comes from the rows about
    // to be replaced.
    if (fStore->CheckIndexChange() == 1) FillList(SelectedIndex());
    return;
  }
  if (type != kLibraryPictureType) return;
  const int16_t index = fStore->IndexOfNumber(number);
  if (change == kChangedByOther) DropThumbnail(number);
  if (change == kChangedByOther && index >= 0 && index == SelectedIndex()) {
    const bool busy = fStore->IsBusy(index);
    // A picture being edited here is not loaded again, as that would discard the user's changes.
    // It becomes read-only if another user now holds it. Without edits the new content is simply
    // loaded.
    if (!fData || !fData->IsEditing()) LoadPicture(index, busy);
    else if (busy) fData->SetReadOnly(true);
    ShowEditorState(busy);
  } else if (change == kRemoved && index >= 0) {
    // Both values have to be read before the entry is removed: the selection is checked against
    // the store's count, and the neighbour is looked up in the order that still contains the
    // picture.
    const int16_t selected = SelectedIndex(), neighbour = NeighbourOf(index);
    fStore->RemoveEntryOfNumber(number);
    FollowRemoval(index, selected, neighbour);
  }
}

// Gives the picture to select after a removal, by position in the shown order: the next one, or
// the previous one at the end. With the order {2, 0, 1} the neighbour of 0 is 1, and that of 1 is
// 0. A sole picture has none and gives -1.
int16_t ToolKitPictLibWindow::NeighbourOf(int16_t index) const {
  const std::vector<int16_t> order = ListedIndexes();
  const auto at = std::find(order.begin(), order.end(), index);
  if (at == order.end()) return -1;
  if (at + 1 != order.end()) return *(at + 1);
  return at != order.begin() ? *(at - 1) : int16_t(-1);
}

// Called after the entry has left the store, with indexes from before. It moves them to the new
// numbering and fills the list again: removing index 2 with neighbour 4 selects index 3, the same
// picture as before.
void ToolKitPictLibWindow::FollowRemoval(int16_t index, int16_t selected, int16_t neighbour) {
  const bool wasSelected = index == selected;
  // The entries after the removed one move down by one.
  if (neighbour > index) --neighbour;
  if (selected > index) --selected;
  if (wasSelected) {
    // The data is dropped without storing, since the picture it belongs to no longer exists. The
    // index of -1 makes the SelectionCycle below load the neighbour.
    DropEditor();
    fEditedIndex = -1;
  } else if (fEditedIndex > index) {
    --fEditedIndex;
  }
  FillList(wasSelected ? neighbour : selected);
  if (wasSelected) SelectionCycle(false);
  ShowButtons();
}

// ---- deleting, properties and the clipboard ----

void ToolKitPictLibWindow::ShowButtons() {
  const int16_t selected = SelectedIndex();
  // A picture held by another user is loaded read-only, and that also blocks its deletion.
  EnableObject("bat_bDel", fStore->Count() > 0 && fData && !fData->IsReadOnly());
  if (fStore->Count() > 0) EnableObject("bat_bInfo", selected >= 0);
}

bool ToolKitPictLibWindow::ConfirmDeletion(const std::string& name) {
  unsigned char text[256], message[256], shown[32];
  GetIndexedString(text, kPageTexts, kDeleteQuestionItem);
  // The name put into the question is cut to 31 characters, which with the length byte fill the 32
  // bytes of shown.
  shown[0] = uint8_t(std::min<size_t>(name.size(), kNameLimit));
  std::memcpy(shown + 1, name.data(), shown[0]);
  ReplaceMarkerInPString(message, text, shown);
  return ShowConfirmDialog(nullptr, message);
}

void ToolKitPictLibWindow::DeletePicture() {
  const int16_t selected = SelectedIndex();
  if (selected < 0) return;
  // Tested before the question is asked. The editor is turned read-only, so that the page shows
  // why the deletion does not happen.
  if (fStore->IsBusy(selected)) {
    if (fData) fData->SetReadOnly(true);
    ShowEditorState(true);
    return;
  }
  if (!ConfirmDeletion(SelectedName())) return;
  // Edits waiting in the editor are stored first, as for any other change of the selection.
  SelectionCycle(true);
  // Read after the edits were stored and the picture loaded again, and before the deletion,
  // because the neighbour can be found only while the picture is still listed.
  const int16_t index = SelectedIndex(), neighbour = NeighbourOf(index);
  const int16_t before = fStore->Count();
  // Both listeners are off during the deletion. Otherwise the page's own removal could come back
  // through Changed and be followed there as well as by FollowRemoval below.
  UnregisterResourceListener(kLibraryPictureType, ResourceChanged);
  UnregisterResourceListener(kPictureIndexType, ResourceChanged);
  fStore->Delete(index);
  RegisterResourceListener(kLibraryPictureType, ResourceChanged);
  RegisterResourceListener(kPictureIndexType, ResourceChanged);
  // Another user changes the library: nothing was deleted.
  if (fStore->Count() == before) return;
  FollowRemoval(index, index, neighbour);
  if (IsLocalPseudoResFile(CurPseudoResFile())) UpdatePseudoResFile(CurPseudoResFile());
}

bool ToolKitPictLibWindow::AskPictureDescription(NewPictureInfo* description, bool isNew, bool readOnly) {
  // An existing picture is given to the dialog as its subject. For a new one the dialog gets none,
  // and the values are only proposed to it.
  VDU_NewPicture dialog(nullptr, isNew ? nullptr : description, *fStore);
  if (isNew) dialog.Propose(*description);
  dialog.SetReadOnly(readOnly);
  // A read-only dialog just shows the values: its answer is false even when confirmed, so the
  // caller changes nothing.
  if (!dialog.Open(0, 1) || readOnly) return false;
  *description = dialog.Description();
  return true;
}

void ToolKitPictLibWindow::ShowProperties() {
  const int16_t index = fEditedIndex;
  VIconEditorView* view = GetView();
  // The values shown come from the editor's data, so the dialog opens only when the editor holds
  // the selected picture.
  if (!fData || index < 0 || index != SelectedIndex()) return;
  NewPictureInfo was;
  was.name = SelectedName();
  was.number = fStore->GetNumberAt(index);
  was.width = fData->GetFullWidth();
  was.height = fData->GetFullHeight();
  was.cellFlag = fData->IsMatrixOn();
  fData->GetMatrixInfo(&was.columns, &was.rows, true);
  const bool held = fStore->IsLocked(index);
  // A lock held by the editing is used as it is. Otherwise one is taken for the time of the
  // dialog, and if it is refused the properties can be looked at but not changed.
  const bool readOnly = !held && !fStore->Lock(index);
  NewPictureInfo now = was;
  if (AskPictureDescription(&now, false, readOnly)) {
    if (TbHandle info = fStore->GetCompanion(index, kPictureCellInfoType)) {
      PictureCellInfo cells = ReadPictureCellInfo(info);
      cells.cellFlag = now.cellFlag ? 1 : 0;
      cells.columns = now.columns;
      cells.rows = now.rows;
      WritePictureCellInfo(info, cells);
    }
    if (now.name != was.name) {
      unsigned char name[32];
      name[0] = uint8_t(std::min<size_t>(now.name.size(), kNameLimit));
      std::memcpy(name + 1, now.name.data(), name[0]);
      fStore->Rename(name, index);
    }
    if (now.cellFlag != was.cellFlag) {
      // The flag is changed with the old counts first. New counts are applied below, and only when
      // the grid is on.
      fData->SetMatrixSettings(now.cellFlag, was.columns, was.rows);
      if (!now.cellFlag && fCellView) {
        fData->ApplyMatrixSettings(0);
        fCellView = false;
      }
    }
    const bool resized = now.width != was.width || now.height != was.height;
    if (now.cellFlag) {
      if (now.columns != was.columns || now.rows != was.rows) {
        fData->SetMatrixSettings(true, now.columns, now.rows);
        if (fCellView) {
          fData->ApplyMatrixSettings(1);
          fData->GoToCell(0, 0, false);
        }
      }
      // The next switch to the cell view uses this grid and starts at its first cell, without
      // asking for one.
      fSavedGrid[0] = now.columns;
      fSavedGrid[1] = now.rows;
      fSavedGrid[2] = fSavedGrid[3] = 0;
      if (resized && view && view->RequestEdit() != 0) {
        constexpr int16_t kCellsCentred = 12;
        if (!fCellView) fData->ApplyMatrixSettings(1);
        // With a grid, Resize is given the size of one cell: a new width of 96 in 3 columns makes
        // cells 32 wide. The lower limit of 1 prevents a division by zero. The grid mode is
        // switched on around the call when the page is not in the cell view.
        fData->Resize(now.width / std::max<int16_t>(1, now.columns), now.height / std::max<int16_t>(1, now.rows),
                      kCellsCentred);
        if (!fCellView) fData->ApplyMatrixSettings(0);
      }
    } else if (resized && view && view->RequestEdit() != 0) {
      constexpr int16_t kWholeScaled = 1;
      // The whole picture is to be scaled, so the cell view is left before Resize is called.
      if (fCellView) {
        fData->ApplyMatrixSettings(0);
        fCellView = false;
      }
      fData->Resize(now.width, now.height, kWholeScaled);
    }
    // A new name can move the picture in the sorted list, so the list is made again and the
    // picture selected by its store index.
    FillList(index);
    if (view) {
      view->ApplyContentSize();
      view->UpdatePictureSize();
    }
    if (IsLocalPseudoResFile(CurPseudoResFile())) UpdatePseudoResFile(CurPseudoResFile());
  }
  // The lock taken for the dialog goes back unless edits wait to be stored under it.
  if (!held && !fData->IsEditing() && fStore->IsLocked(index)) fStore->Unlock(index);
  ShowEditorState(fData->IsReadOnly());
}

// Put beside what the clipboard holds, as the list's copy always did.
void ToolKitPictLibWindow::CopyPicture() {
  TbHandle picture = fStore->GetPicture(SelectedIndex());
  if (picture && *picture) TbPutScrap(TbGetHandleSize(picture), kLibraryPictureType, *picture);
}

// The chooser's copy: the clipboard holds the picture alone, with its cell description when it has one.
void ToolKitPictLibWindow::CopyPictureWithCells() {
  const int16_t index = SelectedIndex();
  TbHandle picture = fStore->GetPicture(index);
  if (!picture || !*picture) return;
  // The clipboard is emptied first, so a cell description from an earlier copy cannot stay beside
  // a picture that has none.
  TbZeroScrap();
  TbPutScrap(TbGetHandleSize(picture), kLibraryPictureType, *picture);
  if (TbHandle cells = fStore->GetCompanion(index, kPictureCellInfoType); cells && *cells)
    TbPutScrap(TbGetHandleSize(cells), kPictureCellInfoType, *cells);
}

// The caller owns the file returned and gets null when the user cancels. The filter lets all files
// through; what a file holds is decided from its content in ImportPicture.
VFile* ToolKitPictLibWindow::ChooseImportFile() {
  std::unique_ptr<VGetFileDialogFilter> settings = OpenSettingsOf({{"Pictures", "*"}}, "Import a picture", nullptr);
  return settings ? ShowOpenFileDialog(*settings, nullptr) : nullptr;
}

namespace {

// A picture file holds a 512-byte head, then the picture with its 10-byte header big-endian and its
// version opcode after it.
bool IsPictureFile(const std::vector<uint8_t>& bytes) {
  // At least 512 + 10 + 4 = 526 bytes are needed, so that the four version bytes read below lie
  // inside the file.
  if (bytes.size() < kPictFileHead + kPictHeader + 4) return false;
  const uint8_t* p = bytes.data() + kPictFileHead + kPictHeader;
  return (p[0] == 0x11 && p[1] == 0x01) || (p[0] == 0x00 && p[1] == 0x11 && p[2] == 0x02 && p[3] == 0xFF);
}

// Relies on IsPictureFile having checked the length; a file shorter than the head would make the
// size wrap around. The five 16-bit words of the header are turned into the machine's byte order,
// so that bytes 00 40 read as 64. What follows the header is copied as it is.
TbHandle PictureOfPictureFile(const std::vector<uint8_t>& bytes) {
  const size_t size = bytes.size() - kPictFileHead;
  TbHandle picture = TbNewHandle(int32_t(size));
  if (!picture) return nullptr;
  std::memcpy(*picture, bytes.data() + kPictFileHead, size);
  for (size_t at = 0; at < kPictHeader; at += 2) {
    const uint16_t big = uint16_t(bytes[kPictFileHead + at] << 8 | bytes[kPictFileHead + at + 1]);
    std::memcpy(*picture + at, &big, 2);
  }
  return picture;
}

}  // namespace

void ToolKitPictLibWindow::ImportPicture() {
  std::unique_ptr<VFile> file(ChooseImportFile());
  std::vector<uint8_t> bytes;
  if (!file || !ReadWholeFile(*file, &bytes) || bytes.empty()) return;
  // Kind 0 means that the content is no known image format. The file is then accepted only if it
  // passes the check for a picture file.
  const bool pictureFile = ImageKindFromContent(bytes.data(), int32_t(bytes.size())) == 0;
  if (pictureFile && !IsPictureFile(bytes)) return;
  TbHandle picture = pictureFile ? PictureOfPictureFile(bytes) : PictureFromFileBytes(bytes.data(), int32_t(bytes.size()));
  int32_t width = 0, height = 0;
  // From here the handle belongs to this method, so each way out before AddPicture has to dispose
  // of it.
  if (!picture || !PictureSize(picture, &width, &height) || width < 1 || height < 1) {
    if (picture) TbDisposeHandle(picture);
    return;
  }
  NewPictureInfo proposal;
  VStr<255> name;
  file->GetName(name);
  char chars[256] = {};
  name.ToCString(chars, sizeof chars, kCharSetMac);  // the library keeps Macintosh names
  std::string text = chars;
  // The extension is cut at the last dot: "logo.v2.png" becomes "logo.v2". A dot in first place is
  // kept, as the name would otherwise be empty.
  if (const size_t dot = text.rfind('.'); dot != std::string::npos && dot > 0) text.resize(dot);
  proposal.name = text.substr(0, kNameLimit);
  // The proposed size is held to 4096 in each direction before it is narrowed to 16 bits.
  proposal.width = int16_t(std::min<int32_t>(width, 4096));
  proposal.height = int16_t(std::min<int32_t>(height, 4096));
  if (!AskPictureDescription(&proposal, true, false)) {
    TbDisposeHandle(picture);
    return;
  }
  // As in NewPicture, the current edits are stored only now that the user has confirmed the
  // description.
  SaveEdits(-1, true);
  fEditedIndex = -1;
  if (pictureFile) {
    // Drawn at its own size from the top left into a picture of the size chosen.
    const RECT own{0, 0, width, height};
    TbHandle redrawn = RedrawPicture(picture, proposal.width, proposal.height, own, 32);
    TbDisposeHandle(picture);
    if (!redrawn) return;
    picture = redrawn;
  }
  AddPicture(proposal, picture, pictureFile ? 0 : 1);
}

void ToolKitPictLibWindow::NewPictureFromClipboard() {
  int32_t offset = 0;
  TbHandle picture = TbNewHandle(0);
  if (!picture) return;
  // A result of 0 or less means that the clipboard holds no picture, and nothing is asked.
  if (TbGetScrap(picture, kLibraryPictureType, &offset) <= 0 || TbGetHandleSize(picture) <= 0) {
    TbDisposeHandle(picture);
    return;
  }
  NewPictureInfo proposal;
  unsigned char name[256];
  GetIndexedString(name, kPageTexts, kFromClipboardItem);
  proposal.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
  // The size the picture's frame gives, read as the language reads a picture.
  const int32_t size = TbGetHandleSize(picture);
  // This copy serves just to learn the size and is freed right after the value is made. If it
  // cannot be made or is not an image, the proposal keeps its initial size and the paste goes on.
  if (TbHandle language = TbNewHandleClear(size + kPictureTrailerSize)) {
    std::memcpy(*language, *picture, size_t(size));
    std::unique_ptr<VValue> value(PictureValueFromHandle(language, size + kPictureTrailerSize, false, false));
    TbDisposeHandle(language);
    if (auto* image = dynamic_cast<VImageData*>(value.get())) {
      // The image passes from the value's pointer to the VPicture below, so it must not be deleted
      // by both.
      value.release();
      VPicture frame(image);
      proposal.width = int16_t(std::clamp<int32_t>(frame.GetWidth(), 1, 4096));
      proposal.height = int16_t(std::clamp<int32_t>(frame.GetHeight(), 1, 4096));
    }
  }
  if (TbHandle info = TbNewHandle(0)) {
    offset = 0;
    // The cell description is optional and comes from CopyPictureWithCells. It is normalized
    // before it is read, and counts below 1 become 1, so that the proposed grid has at least one
    // cell.
    if (TbGetScrap(info, kPictureCellInfoType, &offset) > 0 && NormalizePictureCellInfo(info)) {
      const PictureCellInfo cells = ReadPictureCellInfo(info);
      proposal.cellFlag = cells.cellFlag != 0;
      proposal.columns = std::max<int16_t>(1, cells.columns);
      proposal.rows = std::max<int16_t>(1, cells.rows);
    }
    TbDisposeHandle(info);
  }
  if (!AskPictureDescription(&proposal, true, false)) {
    TbDisposeHandle(picture);
    return;
  }
  SaveEdits(-1, true);
  fEditedIndex = -1;
  // The clipboard's picture is stored as it came, not drawn again, and with an edit mark of 0.
  AddPicture(proposal, picture, 0);
}

std::unique_ptr<ToolKitWindow> NewPicturePage() { return std::make_unique<ToolKitPictLibWindow>(); }
