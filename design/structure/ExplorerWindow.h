// ExplorerWindow: the design environment's browser of design objects, the form "Explorer" in a
// dialog with its own variables: one hierarchical list per page (groups, tables, forms, methods,
// commands, constants, components, trash), the page buttons above them, New, Open, Delete and
// Properties below, and the comment and preview of the selected item. Opening, creating, renaming (in place in the list), the trash and the groups go
// through the item model (GroupMgr) and the design operations (DesignObjects).
#pragma once

#include <cstdint>
#include <string>

#include "design/structure/ExplorerItems.h"
#include "toolbox/dialogs/VDialQ9.h"

struct HierList;

// The pages, by their number (the form variable "vPage").
enum : int16_t {
  kPageTables = 1,
  kPageForms = 2,
  kPageMethods = 3,
  kPageConstants = 4,
  kPageCommands = 5,
  kPageLists = 6,
  kPageComponents = 7,
  kPageGroups = 8,
  kPageTrash = 9,
  kPageTablesToo = 11,  // the tables page under its other number
};
constexpr int16_t kExplorerMenu = 161;  // items 1 to 8 check the current page, 10 opens the explorer

// Where a menu choice made while the explorer is in front goes: the edit items (1 to 8 of the dialogs'
// edit menus 1500 and 1701) to the explorer's own objects, every other to the design menus.
enum class ExplorerMenuRoute : uint8_t { kNone, kDialog, kDesignMenus };
ExplorerMenuRoute RouteOfExplorerMenuChoice(int32_t choice);
// The dialog's edit item (undo 1, cut 3 ... select all 7) of such an edit item; 0 for none (redo).
int16_t ExplorerEditItem(int16_t item);

class ExplorerWindow : public VDialQ9 {
 public:
  ExplorerWindow();
  ~ExplorerWindow() override;

  void SwitchExplorerPage(int16_t page, bool quiet);
  int16_t Page() const { return fPage; }  // 0 while the opening runs
  // The table the forms page's new form goes to: the selected table's or form's, the first with nothing
  // selected; 0 for none.
  int16_t NewFormTable() const;
  HierList* PageList(int16_t page) const;
  HierList* CurrentList() const { return PageList(fPage); }
  // The lists of the pages filled again from the model, each keeping its selection.
  void RebuildLists();
  // Each list's reference written into its list variable again.
  void BindExplorerLists();
  void UpdateExplorerButtons();
  void RefreshExplorerPreview(bool commentOnly = false);
  // The drawn preview (taken over) in the preview pane; none empties it.
  void ShowPreviewPicture(TbHandle picture);
  // The lower part shows the item's comment in the comment pane, which the user may edit.
  void ShowExplorerComment(ObjectQ9* item);
  // The lower part shows the method's first lines in the method pane, as its editor draws them.
  void ShowMethodPreview(int16_t method);
  void OpenSelection();
  void NewFromExplorer();
  void DeleteExplorerSelection();
  void RestoreSelection();
  // The context menu of the page at the point (screen coordinates).
  void ShowPageMenu(TbPoint global);
  // The selected item's line text given to its object; false when refused (the list shows the name).
  bool RenameFromList();
  // The open-allowed flag of the last button update (the context menus, a double click on the preview).
  bool OpenAllowed() const { return fOpenAllowed; }
  // The selected line of the current page: its kind mark and reference (0, 0 without one).
  int16_t SelectedMark() const;
  // The method whose code the lower part shows for the selection (a viewable project method, a database
  // method with code, a method in the trash), 0 for none.
  int16_t ExplorerCanEditInPlace() const;
  // The icon of the selected line (the shared lists mark their lines by icon).
  int32_t SelectedIcon() const;
  int32_t SelectedReference() const;
  // The lower part's mode: 1 collapsed (the lists only), 2 expanded (the lists and the preview).
  int16_t Mode() const { return fMode; }
  void SetExplorerMode(int16_t mode);
  // The window's rectangle when it was last expanded (empty before any).
  TbRect ExpandedBounds() const { return fExpanded; }
  int16_t SplitterPosition() const { return fSplitter; }
  // The preview is drawn again at the window's next update.
  void SetPreviewPending() { fPreviewPending = true; }
  // A menu choice (or a command key's) while the explorer is in front: see RouteOfExplorerMenuChoice.
  void MenuChoice(int32_t choice);

 private:
  // That pane of the lower part shown (when expanded), the two others hidden; the method that the
  // method pane draws (0 for none).
  void ShowLowerPane(const char* pane, int16_t method);
  // The event routine: menu choices, Return in the lists, updates and activation before the form.
  bool WindowEvent(TbEventRecord* event) override;
  // A press with Control on the trash's page button: the trash's menu, true; false for any other press.
  bool TrashButtonMenu(const TbEventRecord& event);
  void Closed() override;
  bool BindAreas() override;
  bool AfterOpen() override;
  void CleanUp() override;
  // Other designers' changes, brought in between the user's events.
  void TimerFired(int16_t page) override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void ObjectDoubleClicked(const std::string& name, int16_t page, TbPoint where) override;
  void ObjectPressed(const std::string& name, int16_t page, TbPoint where, bool shift, bool option,
                     bool command) override;
  void SelectionChanged(const std::string& name, int16_t page) override;
  ObjectQ9* SelectedItem() const;
  // The table (from 1) and, for a form's line, the form's number of the selected line of the methods
  // page's tables folder; false for any other line.
  bool SelectedTableMethodLine(int16_t* table, int16_t* formNumber) const;
  // The item whose comment the comment pane shows: the selected one, or a tables folder line's table or form.
  ObjectQ9* CommentItem() const;
  // The item of the selected line of the components page that lies under a component; null otherwise.
  ObjectQ9* SelectedComponentItem() const;
  void Dropped(const std::string& name, int16_t page, const TbEventRecord& event) override;
  void FillTablesList();
  void FillFormsList();
  void FillMethodsList();
  // The plug-ins' lines by name, then the structure's components.
  void FillComponentsList();
  void ShareDesignLists(bool acquire);
  bool ControlClick() const;
  void WindowResized(int16_t page) override;
  // The lower part's objects shown or hidden for the mode, the window sized to match.
  void ApplyExplorerMode(bool resize);
  void PlaceSplitter(int16_t stored);
  void FollowSplitter(const char* variable, uint8_t resizing);
  void MoveSplitterBy(int16_t offset);
  void SplitterMoved();
  // The groups page's New button: the kind made chosen in its pop-up.
  void NewGroupPopUp();
  // The forms page's New: a form of the selected table's fields or an empty one; the methods page's: a
  // project method or the web-services wizard.
  void NewFormPopUp();
  void NewMethodPopUp();
  // The choice (0 for none) of the menu popped up below the button; "popup_value" takes it.
  int16_t PopUpBelow(const char* button, int16_t menuId, const std::vector<int16_t>& disabled);
  // The page's context menu for a press at that point of the list object.
  void ShowContextMenu(const std::string& name, TbPoint where);
  void ShowProperties();
  // The forms page's menu of a form, the methods page's menu of a project method.
  void FormMenu(ObjectQ9Form* form, TbPoint global);
  void MethodMenu(TbPoint global);
  void FormRoleClicked(bool input);
  // The forms page's selected form: its table (from 1) and its position among the table's forms.
  // A subform's place gives its subtable's form list too (null for a table's form).
  bool SelectedFormPlace(int16_t* table, int16_t* position, TbHandle* subtableForms = nullptr) const;

  int16_t fPage = 0;  // none until the opening has made one current
  HierList* fGroups = nullptr;
  HierList* fTables = nullptr;
  HierList* fForms = nullptr;
  HierList* fMethods = nullptr;
  HierList* fTrash = nullptr;
  // Views of the design-object lists the method editor shares.
  HierList* fCommands = nullptr;
  HierList* fConstants = nullptr;
  HierList* fComponents = nullptr;
  HierList* fPlugIns = nullptr;  // the shared list the components page copies
  bool fShared = false;
  bool fOpenAllowed = false;
  bool fCommentPossible = false;
  bool fInContextMenu = false;
  bool fPreviewPending = false;
  int16_t fMode = 2;
  TbRect fExpanded{0, 0, -1, -1};
  int16_t fSplitter = 0;
  int16_t fSplitterHome = 0;  // the splitter's top where the form places it
};

// Opens the explorer (building the item model when it has none) on a page (0: the remembered one, else
// the groups page), or brings the open one to the front and shows that page. It is a window of the
// design process, whose loop gives it its events one at a time: another process asks the design process
// to open it. Without a design process the caller's process feeds it until it closes.
void OpenExplorer(int16_t page);
// A menu press or command key given to the open explorer when its window is in front; false otherwise.
bool ExplorerTakesMenuEvent(TbEventRecord* event);
// The explorer in front takes the print message: the design menus' print command.
bool ExplorerInFront();
// Saves the state and closes the window.
void CloseExplorer();
ExplorerWindow* TheExplorer();  // null while closed
// The open explorer's page switched, its buttons and its preview (nothing while it is closed).
void SwitchExplorerPage(int16_t page, bool quiet);
void UpdateExplorerButtons();
void RefreshExplorerPreview(bool commentOnly);
void BindExplorerLists();
// The user's explorer record written from the open explorer (its window, its page).
void SaveExplorerState();
// The previews' texts: a field's name and type, a command's name and number (a table's and a form's
// preview are drawn, ExplorerPreviews.h).
std::string DrawFieldPreview(int16_t table, int16_t field);
std::string DrawCommandPreview(int16_t command);
// A named constant's name, " : " and its value (a text between quotes).
std::string DrawConstantPreview(const std::string& name);
// The model's changes reach the open explorer's lists.
void ExplorerModelChanged();
// What the design operations changed, shown by the open explorer (unless a refresh of its lists is
// under way) and told to the other designers (the design notices of kinds 2 to 5).
void ExplorerTableChanged(int16_t table, int16_t field);
void ExplorerMethodsChanged(int16_t methodIndex, bool keepSelection = true, bool useClickedItem = false);
void ExplorerListsChanged(int16_t listNumber);
void ExplorerFormsChanged(int16_t table, int16_t formIndex, bool keepSelection = true, bool useClickedItem = false);
// "explo_etat_corbeille" set from whether the trash holds anything.
void SetExplorerTrashState();
// The form at that position (from 1) of the table's forms becomes its input form (input) or its output
// form; false when the table has no form list or no such form. A subtable's forms are given as the last
// argument.
bool SetTableFormRole(int16_t table, int16_t formPosition, bool input, TbHandle subtableForms = nullptr);
// The kind-6 design notices received from the server applied to the model.
void ApplyExplorerNotices();
