// AStackView: the debugger window's call chain as a tree list, innermost call first, each call with
// its parameters ($0 the result, then $1...) as rows under it with their values. A double click on a
// call shows its level, on a parameter watches it in the expression list; a click on the chosen
// parameter of the innermost call opens its value for typing (the callers' are read only); a
// parameter dragged out offers a watch item and its name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/dialogs/ATreeListView.h"

class AStack;

class AStackView : public ATreeListView {
 public:
  explicit AStackView(AStack* stack);
  ~AStackView() override;

  bool InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) override;
  void GetColumnTitles(unsigned char* first, unsigned char* second, int16_t room) override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  bool DoubleClick(TbPoint point, uint16_t modifiers) override;
  void DrawContent() override;
  bool CanFocus() override { return true; }
  // A parameter row offers 'dWtc' (a holder of a parameter item) and its name; no other row drags.
  void StartDrag(TbPoint point, ADropDataHandler* handler) override;
  bool GetDragData(uint32_t kind, void** data, int32_t* length) override;
  void DisposeDragData(uint32_t kind, void* data) override;

  // The rows made again from the chain as it stands; every call with a frame opened on its parameters.
  void Fill();
  // Fill when the chain changed since the last fill (true), else the values read again.
  bool RefillIfChanged();
  void ClearRows();

  // A row's number: the chain's index (0 the outermost) in the high word, in the low word 0 for the
  // call itself and the parameter's number plus one for a parameter.
  static int32_t RowIdentifier(int32_t entry, int16_t parameter) {
    return int32_t((uint32_t(entry) << 16) | uint32_t(uint16_t(parameter + 1)));
  }

  struct Row {
    int32_t item;       // the tree's row
    int32_t entry;      // the chain's index, 0 the outermost
    int16_t parameter;  // -1 the call's own row
    std::string text;   // the call's name, or "$n"
    std::string value;  // a parameter's value
  };
  // Every row, in the order shown (what the tests read and click).
  std::vector<Row> Rows() const;
  int32_t Selected() const;
  TbPoint PointOfRow(int32_t item) const;
  // Where the row's value is typed over.
  TbRect ValueRect(int32_t item) const;
  // Whether the row is a parameter of the innermost call that takes a typed value.
  bool MayRetype(int32_t item);
  // The text typed over the row's value stored in its parameter (cut to 255 characters).
  bool StoreValue(int32_t item, const std::string& text);

 private:
  static bool Notice(ATreeViewNotice* block, ATreeView* tree, int16_t code, ATreeViewNotice* same);
  bool RowOf(int32_t item, int32_t* entry, int16_t* parameter) const;
  std::string ValueText(int32_t entry, int16_t parameter) const;
  // The values shown as the chain stands, none while it changed since the last fill.
  void RefreshValues();

  AStack* fStack;
  int32_t fChanges = -1;
  int32_t fLastClickItem = -1;
  uint32_t fLastClickTick = 0;
};
