// ExplorerWindow: the design environment's browser of design objects, the form "Explorer" in a
// dialog with its own variables: one hierarchical list per page (groups, tables, forms, methods,
// trash), the page buttons above them, New, Open and Delete below, and the comment and preview of
// the selected item. Opening, creating, renaming (in place in the list), the trash and the groups go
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
  kPageGroups = 8,
  kPageTrash = 9,
};

class ExplorerWindow : public VDialQ9 {
 public:
  ExplorerWindow();
  ~ExplorerWindow() override;

  void SwitchPage(int16_t page, bool quiet);
  int16_t Page() const { return fPage; }  // 0 while the opening runs
  HierList* PageList(int16_t page) const;
  HierList* CurrentList() const { return PageList(fPage); }
  // The lists of the pages filled again from the model, each keeping its selection.
  void RebuildLists();
  void UpdateButtons();
  void RefreshPreview();
  void OpenSelection();
  void NewFromExplorer();
  void DeleteSelection();
  void RestoreSelection();
  // The context menu of the page at the point (screen coordinates).
  void ShowPageMenu(TbPoint global);
  // The selected item's line text given to its object; false when refused (the list shows the name).
  bool RenameFromList();

 private:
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
  void FillTablesList();
  void FillFormsList();
  void FillMethodsList();

  int16_t fPage = 0;  // none until the opening has made one current
  HierList* fGroups = nullptr;
  HierList* fTables = nullptr;
  HierList* fForms = nullptr;
  HierList* fMethods = nullptr;
  HierList* fTrash = nullptr;
};

// Opens the explorer (building the item model when it has none) on a page (0: the remembered one, else
// the groups page), or brings the open one to the front and shows that page. Runs until it closes.
void OpenExplorer(int16_t page);
ExplorerWindow* TheExplorer();  // null while closed
// The user's explorer record written from the open explorer (its window, its page).
void SaveExplorerState();
// The model's changes reach the open explorer's lists.
void ExplorerModelChanged();
// The kind-6 design notices received from the server applied to the model.
void ApplyExplorerNotices();
