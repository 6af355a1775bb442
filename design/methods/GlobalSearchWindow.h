// GlobalSearchWindow: the dialog that asks what to look for through the design (form "GlobalSearch":
// the find dialog's text, whole words and case, with the kind of search and whether the forms and the
// methods are left out), and the results window (form "Search") that runs the search on its timer in a
// process of its own, lists the results as they are found and opens a chosen method at its line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/methods/GlobalSearch.h"
#include "design/methods/ME_Find.h"

#include "toolbox/values/ServiceHook.h"

struct HierList;

// What a result of the structure opens, from the structure editor above: the table (index from 0)
// scrolled to and selected, and the field (index from 0; -1 the table itself) with its properties.
struct SearchResultServices {
  bool (*showTableField)(int16_t tableIndex, int16_t fieldIndex);
};
// Without the structure editor a table's result opens nothing.
template <>
const SearchResultServices ServiceHook<SearchResultServices>::kStandard;

class GlobalSearch_Dialog : public ME_FindReplaceDialog {
 public:
  GlobalSearch_Dialog() : ME_FindReplaceDialog("GlobalSearch", false) {}
  bool BeforeOpen() override;
  bool AfterOpen() override;
  bool Accepted() override;
  void ObjectClicked(const std::string& name, int16_t page) override;

 private:
  void Enable();
  void EditSearchFormula();
};

// The formula editor's mode for a searched expression.
constexpr int32_t kSearchFormulaKind = 4;

class SearchList_Dialog : public VDialQ9 {
 public:
  explicit SearchList_Dialog(const GlobalSearchSettings& settings);
  ~SearchList_Dialog() override;
  const GlobalSearchRun& Run() const { return fRun; }
  // The result at the list's selected line opened in its editor; false when nothing was opened.
  bool OpenSearchResult();
  HierList* List() const { return fList; }

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void TimerFired(int16_t page) override;
  void ObjectClicked(const std::string& name, int16_t page) override;

 private:
  void ShowNewResults();
  GlobalSearchSettings fSettings;
  GlobalSearchRun fRun;
  HierList* fList = nullptr;
  size_t fShown = 0;  // results already in the list
  bool fAnnounced = false;
  int16_t fAnnouncedPhase = 0;
};

// The design menu's global search: the dialog, then, when accepted, the results window in a process
// of its own. The process's number, 0 when cancelled or none could be made.
int16_t OpenGlobalSearch();
// The open results window, null when none.
SearchList_Dialog* OpenSearchListDialog();
