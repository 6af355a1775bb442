// MethodEditor: the window in which one method is edited: a dialog over the form "method_editor" whose area
// "editor" holds the ME_PlugIn panel with the editor view, a toolbar (run of the kind its pop-up gives, find,
// collapse and expand all, ask for the lock again, the search field, the clipboard slots) and the error
// line "vError". The window owns its document. The design windows' manager drives it through its design
// window record and MethodEditorWindowProc's numbered messages; each window runs in a language process of
// its own, so that several are open side by side.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/methods/ME_Document.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/dialogs/VDialQ9.h"

class ME_PlugIn;
class ME_EditorView;
class MethodEditor;

// The design window record of a method editor (kind 1): the method, its window and table context, and
// the editor that answers for it.
struct DesignWindowRecord {
  int16_t kind = 1;
  int16_t objectNumber = 0;
  TbWindowPtr window = nullptr;
  TbHandle context = nullptr;  // the table descriptor of a form or object method
  MethodEditor* editor = nullptr;
  bool openFailed = false;
  bool refused = false;  // the last close or save was refused (a line that cannot be stored)
  int32_t line = 0;       // the line to show at the opening (from 1; 0: none)
};

// The messages of the design windows.
enum : int16_t {
  kDesignOpen = 0,
  kDesignEvent = 1,
  kDesignClose = 2,
  kDesignCloseWithoutSaving = 7,
  kDesignSave = 8,
  kDesignShowLine = 9,
  kDesignFind = 15,
  kDesignCommand = 19,
  kDesignTitle = 127,
};

class MethodEditor : public VDialQ9, public ME_DocumentOwner {
 public:
  explicit MethodEditor(DesignWindowRecord& record);
  ~MethodEditor() override;

  // Loads the method and runs the window until it closes; false when the method could not be read.
  bool OpenAndRun(const std::string& title);
  // Closes the window after its save, which may refuse (the window then stays); without saving: the
  // changes are dropped.
  void Close(bool save);
  ME_Document& Document() { return fDocument; }
  ME_EditorView* ActiveView() const;

  // The dialog's hooks.
  bool BindAreas() override;
  VPlugIn* CreateAreaView(const std::string& areaName, AreaCallData* data) override;
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void Activated() override;
  bool CanCancel(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void ObjectDoubleClicked(const std::string& name, int16_t page, TbPoint where) override;
  void WindowResized(int16_t page) override;
  // The smallest size the window may be given, which a resize below it is brought back to.
  static void GetFormWindowSizeLimits(int16_t* minWidth, int16_t* minHeight);
  void DoUndo() override;
  void DoCut() override;
  void DoCopy() override;
  void DoPaste() override;
  void DoClear() override;
  void DoSelectAll() override;
  void MenuCommand(int16_t menu, int16_t item) override;

  // What the document tells its window.
  void SetErrorText(const std::string& text) override;
  void SetLockShown(bool unlocked) override;
  void GetWindowRect(int16_t rect[4]) override;
  void UpdateMenus() override;
  void RefreshPanel() override;
  void SlotsChanged() override;
  bool FocusSideList() override;
  bool ToggleSidePanels() override;
  // Tabbing out of the last shown list goes back to the method.
  void FocusLost(const std::string& name, int16_t page) override;
  void FocusGained(const std::string& name, int16_t page) override;
  // An item of a side list dropped on the method: what it stands for inserted where it was dropped.
  void Dropped(const std::string& name, int16_t page, const TbEventRecord& event) override;
  // The number array "_me_liste": element n the list of panel n, 0 for a panel not shown.
  void RefreshListArray();
  void OfferPanelDrags();

  // The side panels of design-object lists (up to eight): each panel's kind (the numbers of the
  // panel kinds' string list) and value (a table, a group, a plug-in), its share of the column's height
  // in percent, and the view it gives its list object over the shared list of that kind.
  static constexpr int16_t kMostPanels = 8;
  int16_t PanelCount() const { return fPanelCount; }
  int16_t PanelKind(int16_t panel) const { return InPanels(panel) ? fPanelKinds[size_t(panel - 1)] : 0; }
  int32_t PanelValue(int16_t panel) const { return InPanels(panel) ? fPanelValues[size_t(panel - 1)] : 0; }
  float PanelShare(int16_t panel) const { return InPanels(panel) ? fPanelShares[size_t(panel - 1)] : 0; }
  int32_t PanelWidth() const { return fPanelWidth; }
  bool ListsShown() const { return fListsShown; }
  // Panels from 1; the kind's list released and the new one acquired and shown.
  void SetPanelKind(int16_t panel, int16_t kind, int32_t value = 0);
  HierList* PanelList(int16_t panel) { return InPanels(panel) ? &fPanelViews[size_t(panel - 1)] : nullptr; }
  std::string PanelTitle(int16_t panel) const;
  void AddPanel();
  void RemovePanel(int16_t panel);
  void SetListsShown(bool shown);
  // A splitter (0 the column's, 1 to 7 below a panel) dragged by that much: the column's width or the
  // panels' shares follow; a double click gives back a third of the window or equal shares.
  void SplitterMoved(int16_t splitter, int16_t dv, int16_t dh);
  void SplitterDoubleClicked(int16_t splitter);
  // The text of the list item inserted at the caret as typed ("Macro:" and a number runs that macro),
  // through the long-text variable "ME_String2Insert"; false for an item that inserts nothing.
  bool InsertPanelItem(HierItem item);
  bool InsertString2Insert();
  // The name of the method's table, which the lists of the current table start on.
  const std::string& CurrentTable() const { return fCurrentTable; }
  // The panels' settings written ('LPME' 2 to 7, 'MEPL'), and read again.
  void SaveSettings();
  void ReadSettings();
  // The panels' lists taken again from the shared lists (after a rebuild) and their titles shown.
  void RefillPanels();
  // The editor's preferences changed: the panels shown or hidden as 'LPME' 7 says, their titles again.
  void PreferencesChanged();
  // The table name the next method editor window starts its lists on (the opener's).
  static void SetPendingTableName(const unsigned char* name);
  // The toolbar's list of the macros' names, "_me_macro" (element k macro k - 1 of the macro list),
  // taken again from the macro list.
  void ShowMacroNames() override;

 private:
  // The window closes only once its method is stored (or nothing is to be stored).
  bool SavedForClose();
  void Layout();
  // The search field's list: the recent find texts; its text searched for in the method.
  void RefillSearchField();
  void SearchFieldChanged();
  // The toolbar's slot texts: the start of each clipboard slot's text; and the list of the clipboard
  // history, "_me_clipboard" (element k the first 63 characters of entry k - 1).
  void ShowSlotTexts();
  // The elements of a toolbar list from 1, as the form holds them.
  std::vector<std::string> ListShown(const char* list);
  // A pop-up under the button of the list's texts: the item for element k chooses firstChoice + k - 1
  // of the view's choices; a beep when nothing can be chosen.
  void PopUpList(const char* button, const char* list, int32_t firstChoice, bool allowed);

  DesignWindowRecord& fRecord;
  ME_Document fDocument;
  ME_PlugIn* fPlugIn = nullptr;  // deleted by the area's close
  bool fDropChanges = false;
  bool fMovingFocus = false;
  bool fLeftLastList = false;
  bool InPanels(int16_t panel) const { return panel >= 1 && panel <= fPanelCount; }
  void FillPanel(int16_t panel);
  void ReleasePanel(int16_t panel);
  void ChoosePanelKind(int16_t panel);
  // Places the panels, the splitters and the column; answers the editor's right edge.
  int16_t LayoutPanels(int16_t width, int16_t top, int16_t bottom, bool resizing);
  void InitPanels();
  // The splitters are areas with bars of their own.
  void BindPanelAreas();
  VPlugIn* CreatePanelArea(const std::string& areaName, AreaCallData* data);
  void DisposePanels();
  void TakePendingTableName();
  bool PanelObjectClicked(const std::string& name);
  bool PanelObjectDoubleClicked(const std::string& name);

  std::array<int16_t, kMostPanels> fPanelKinds{};
  std::array<int32_t, kMostPanels> fPanelValues{};
  std::array<float, kMostPanels> fPanelShares{};
  std::array<std::string, kMostPanels> fPanelNames{};
  std::array<HierList, kMostPanels> fPanelViews{};
  std::array<HierList*, kMostPanels> fPanelLists{};  // the shared list each view shows, null for none
  std::array<int16_t, kMostPanels> fPanelHeld{};      // the slot each panel holds one use of, -1 none
  int32_t fPanelWidth = 0;
  int16_t fPanelCount = 0;
  bool fListsShown = true;
  std::string fCurrentTable;
  bool fResizing = false;
};

// The design window manager's door to the method editor (kind 1): 0 opens the record's method (and runs
// its window in a process of its own), 2 closes, 7 closes without saving, 8 saves, 9 shows the pending
// line, 15 finds the text, 19 runs the command of the four-character code ('PRNT', 'UNDO', 'REDO') at
// byte 2 of the event's data, 127 answers the selected text as the title. 1 when handled.
int32_t MethodEditorWindowProc(DesignWindowRecord* record, int16_t message, unsigned char* text,
                               const TbEventRecord* event);
// A project method opened in a method editor window of its own; the process that runs it, 0 when it
// could not be made. The window's title is the method's name; a line above 0 is selected and shown.
int16_t OpenMethodEditor(int16_t methodNumber, int32_t line = 0);
// Every open editor's changes stored (a compile then reads what the editors show); false when one
// of them refused (a line that cannot be stored), the others stored all the same.
bool SaveOpenMethodEditors();
// The open editor of the method, null when none.
MethodEditor* FindMethodEditor(int16_t methodNumber);
// Whether the window is an open method editor's: a design window, whichever process runs it.
bool IsMethodEditorWindow(TbWindowPtr window);
