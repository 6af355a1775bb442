// AWatchTreeView: the watch tree of the debugger window's category pane and of the runtime
// explorer's watch page: the categories of runtime objects as rows of the window framework's tree
// list, two columns (name and value). Each row keeps the number of its item; a category's rows are
// made when it is expanded and dropped when it is collapsed. A double click hands a copy of the
// row's item to the window (message kMsgWatchItem), which watches it in its expression list.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/debugger/AWatch.h"
#include "toolbox/dialogs/ATreeListView.h"

class AStack;
struct MethodCall;

constexpr int32_t kMsgWatchItem = 10;

class AWatchTreeView : public ATreeListView {
 public:
  AWatchTreeView(AStack* stack, bool lineObjects);
  ~AWatchTreeView() override;

  bool InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) override;
  void GetColumnTitles(unsigned char* first, unsigned char* second, int16_t room) override;
  bool DoubleClick(TbPoint point, uint16_t modifiers) override;
  // A menu of the view's setting: the detailed counters.
  void ContextClick(TbPoint point) override;
  // The shared detailed-counters setting switched; the categories it adds are added.
  void ToggleDetailedCounters();

  void SetContext(MethodCall* frame, int16_t line = 0) {
    fFrame = frame;
    fLine = line;
  }
  // The process whose objects the rows show (0 the current one): every top row is collapsed and the
  // context cleared; the rows then read that process's variables, sets and call chain.
  void SetWatchedProcess(int16_t process);
  int16_t WatchedProcess() const { return fWatchedProcess; }
  // Adds the categories the tree lacks, in their order.
  void BuildCategories();
  // After a change of context: expanded rows whose objects changed are made again, every row's
  // texts are read afresh.
  void UpdateRows();

  // The rows as the tree holds them (what the tests read and click).
  int32_t FindRow(const AWatch& item) const;
  std::vector<int32_t> ChildRows(int32_t row) const;  // -1 the top rows
  AWatch* ItemOfRow(int32_t row) const;
  std::string NameOfRow(int32_t row) const;
  std::string ValueOfRow(int32_t row) const;
  bool Expand(int32_t row, bool expand);
  // The middle of a row's expand box and of its text, when the row is shown.
  bool PointsOfRow(int32_t row, TbPoint* box, TbPoint* text) const;

 private:
  static bool Notice(ATreeViewNotice* block, ATreeView* tree, int16_t code, ATreeViewNotice* same);
  int32_t InsertItem(int32_t parent, int32_t after, std::unique_ptr<AWatch> item);
  void FillRow(int32_t row);
  void BuildChildren(int32_t row);

  AStack* fStack;
  bool fLineObjects;
  MethodCall* fFrame = nullptr;
  int16_t fLine = 0;  // the shown line of the frame
  std::map<int32_t, std::unique_ptr<AWatch>> fItems;  // by the rows' numbers
  int32_t fNextNumber = 1;
  int16_t fWatchedProcess = 0;
};
