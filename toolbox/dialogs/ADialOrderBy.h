// ADialOrderBy: the order-by editor as a design dialog on the form "Order By": the table's fields in
// "tFields", the criteria chosen in "tSortedFields" (each a field or a formula, with its direction), kept
// in an ATriArray that the criteria list follows through every change. Whatever the user's choice, the
// criteria edited are handed back when the dialog goes; only the answer tells a cancel.
#pragma once

#include <cstdint>
#include <optional>

#include "toolbox/dialogs/ADialQ9.h"
#include "toolbox/dialogs/OrderByEditor.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/values/VArray.h"

constexpr int32_t kMostOrderByCriteria = 30;

// The criteria being edited, shown line for line in a hierarchical list. The formulas of the criteria
// stay their owner's: the caller's table of criteria frees them.
class ATriArray : public VArray {
 public:
  ATriArray(HierList* list, const OrderByContext* table);

  int32_t Add(const void* element) override;
  bool InsertAt(const void* element, int32_t index) override;
  void DeleteAt(int32_t index) override;
  void DeleteAll() override;

  int32_t FindField(int16_t field, int16_t table) const;
  // Refuses the types that cannot be sorted and the 31st criterion; index past the end appends.
  bool InsertCriterion(const OrderByLine& criterion, int32_t index);
  void MoveItem(int32_t from, int32_t to);
  void FillList();
  OrderByLine At(int32_t index) const;
  void Put(int32_t index, const OrderByLine& line);

 private:
  void AddLine(const OrderByLine& line, HierItem before);
  HierList* fList;
  const OrderByContext* fTable;
};

class ADialOrderBy : public ADialQ9 {
 public:
  explicit ADialOrderBy(OrderByContext& context);
  ~ADialOrderBy() override;

  void BeforeOpen() override;
  void AfterOpen() override;
  int32_t HandleObject(int16_t page, const unsigned char* eventName, bool cancelled, bool* ended) override;
  bool HandleDialogEvent(TbEventRecord* event, const unsigned char* objectName, int16_t kind,
                         bool enabledActive) override;

  bool Opened() const { return fOpened; }
  ATriArray& Criteria() { return fCriteria; }

 private:
  void AddSelectedField();
  void EditCriterion();
  void UpdateButtons();
  void RefreshCriteria();
  bool ClickedOrderMark(TbEventRecord* event);

  OrderByContext& fTable;
  HierList fFields;
  HierList fSorted;
  ATriArray fCriteria;
  bool fEditNext = false;
  bool fOpened = false;
};

// Runs the dialog modally over the table's fields and criteria; nothing when the form could not run
// (no process to wait in, no forms runtime), so that the caller can fall back on its own dialog.
std::optional<bool> RunOrderByDialog(OrderByContext& context);
