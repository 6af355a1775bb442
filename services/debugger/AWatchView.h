// AWatchView: the watch tree of the debugger window's category pane and of the runtime
// explorer's watch page: the categories of runtime objects as rows of the window framework's tree
// list, two columns (name and value). Each row keeps the number of its item; a category's rows are
// made when it is expanded and dropped when it is collapsed. A double click hands a copy of the
// row's item to the window (message kMsgWatchItem), which watches it in its expression list.
// In expression mode the user also adds rows (expressions typed, dropped or pasted), retypes their
// names and deletes them. A value the item lets the user type is edited in place on its row.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "services/debugger/AWatch.h"
#include "toolbox/dialogs/ATreeListView.h"

class AStack;
struct MethodCall;

constexpr int32_t kMsgWatchItem = 10;
// The clipboard's kind of watch items and the drag's kind of one item.
constexpr uint32_t kWatchItemsScrap = TbFourCC("Q9wt");
constexpr uint32_t kDragKindWatch = TbFourCC("dWtc");
constexpr int32_t kWatchRefreshCommand = 24;  // told to the window after a value was typed


// The view's commands (its context menu's entries).
enum : int32_t {
  kWatchDeleteAll = 12,
  kWatchBuildCategories = 13,
  kWatchNewExpression = 14,
  kWatchCollapseAll = 15,
  kWatchExpandAll = 16,
  kWatchToggleTypes = 17,
  kWatchToggleNumbers = 18,
  kWatchToggleIcons = 19,
  kWatchToggleByName = 20,
  kWatchToggleHexadecimal = 25,
  kWatchToggleDetailedCounters = 35,
  kWatchNewExpressionWithEditor = 36,
};

class AWatchView : public ATreeListView {
 public:
  AWatchView(AStack* stack, bool lineObjects, bool expressionMode = false);
  ~AWatchView() override;

  bool InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) override;
  void GetColumnTitles(unsigned char* first, unsigned char* second, int16_t room) override;
  bool DoubleClick(TbPoint point, uint16_t modifiers) override;
  // The view's menu: its commands and options, checked as they stand; a control-click opens it.
  void ContextClick(TbPoint point) override { ContextMenu(point); }
  void ContextMenu(TbPoint point);
  bool DoCommand(int32_t command, intptr_t value, intptr_t data) override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  bool KeyDown(uint8_t character, uint16_t modifiers) override;
  void DrawContent() override;
  bool CanFocus() override { return true; }

  uint32_t Options() const { return fOptions; }
  void SetOptions(uint32_t options);
  bool InExpressionMode() const { return (fOptions & kWatchExpressionMode) != 0; }
  // A copy of the item as the first top row, unless a row already shows it; its row.
  int32_t AddItem(const AWatch& item);
  // An expression of the text; -1 when the text is not one.
  int32_t AddItemFromText(const std::string& text);
  // The expression of the tokenised code (taken over) as the first top row, shown, its name opened
  // for typing with edit; -1 without code or when the code is no expression.
  int32_t AddExpression(TbHandle tokens, bool edit);
  // A new expression row of the text, its name opened for typing.
  int32_t NewExpressionFromText(const std::string& text);
  // With the editor: a new expression row of what the user writes in the formula editor (-1 when
  // cancelled); the server has none and takes the other way. Without: a row of the default
  // expression, its name opened for typing.
  int32_t NewExpression(bool withEditor);
  void ClearRows();
  // The rows as a stream of items: the selected rows, or every top row, each with its flags.
  TbHandle WriteItems(bool selectedOnly) const;
  // The rows of such a stream added, each first (so in the reverse of their order), an equal row
  // shown instead of a new one; a row that was expanded is expanded. The caller keeps the handle.
  void ReadItems(TbHandle items);
  // Dragging a row offers its item and its name; a view in expression mode takes either from
  // another view.
  void StartDrag(TbPoint point, ADropDataHandler* handler) override;
  uint32_t AcceptDrop(TbPoint point, AView* source, TbRegion* region, ADropDataHandler* handler) override;
  bool GetDragData(uint32_t kind, void** data, int32_t* length) override;
  void Drop(AView* source, TbPoint point, const void* data, int32_t length, uint32_t kind) override;
  void DisposeDragData(uint32_t kind, void* data) override;
  // The menu's entry (1 onwards) as a command of the view; 0 for none.
  int32_t CommandOfMenuEntry(int16_t entry) const;
  // The menu's check marks as the options stand; in expression mode its second entry takes the view's
  // text of a new expression without the editor.
  void UpdateMenu(TbMenuHandle menu) const;
  // A choice of the menu (its menu in the high word, its item in the low): a command of the view, or
  // in expression mode a command of the language, whose name becomes a new expression.
  bool TakeMenuChoice(int32_t choice);
  // The rows' texts read afresh every interval (ticks; 0 never), at the view's idle; the rows of a
  // watched process that ended are collapsed there.
  void SetRefreshInterval(uint32_t ticks);
  uint32_t RefreshInterval() const { return fRefreshInterval; }
  bool Idle() override;

  // Typing over a row's name or value: opened when the item lets it, Return stores the text typed
  // (a name becomes a new item, a value goes to the watched process), Escape leaves it as it was.
  bool BeginEdit(int32_t row, bool value);
  bool EndEdit(bool keep);
  int32_t EditedRow() const { return fEditRow; }
  const std::string& EditedText() const { return fEditText; }
  bool MayEditName(int32_t row) const;
  bool MayEditValue(int32_t row);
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
  // The identifier a row stores for the item, which the view holds from then on until the row goes;
  // and the item an identifier stands for, put in the holder (nothing for an unknown identifier).
  int32_t GetItemID(std::unique_ptr<AWatch> item);
  void WatchItemFromID(int32_t id, AWatchRef* holder) const;
  // The row's name, value, pictures and flags from its item, in the view's context.
  void FillRowInfo(int32_t row);
  void BuildChildren(int32_t row);
  AStack* WatchedStack() const;
  bool CellRect(int32_t row, bool value, TbRect* rect) const;
  void ExpandTopRows(bool expand);
  void CopyRows();
  void PasteRows();
  int32_t DragRow() const;

  AStack* fStack;
  bool fLineObjects;
  MethodCall* fFrame = nullptr;
  int16_t fLine = 0;  // the shown line of the frame
  std::map<int32_t, AWatchRef> fItems;  // by the rows' numbers, each row holding its item
  int32_t fNextNumber = 1;
  int16_t fWatchedProcess = 0;
  uint32_t fOptions = kWatchShowIcons;
  uint32_t fRefreshInterval = 0;
  uint32_t fLastRefresh = 0;
  bool fWatchedEnded = false;
  int32_t fEditRow = -1;
  bool fEditValue = false;
  bool fEditFresh = false;  // the text as proposed: the first key replaces it
  std::string fEditText;
};
