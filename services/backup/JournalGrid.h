// JournalGridView: the journal browser's grid: one row per operation of the journal (row r shows
// operation first + r, its header that number's low 32 bits), the columns of the kinds the
// administrator chooses, the row clicked as the operation to go back to. Only the visible cells
// are read from the journal, so a long journal costs no more than a short one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/backup/JournalBrowser.h"
#include "toolbox/grids/VCellView.h"

class JournalGridView : public VCellView {
 public:
  enum : int16_t { kFieldColumn = 9 };
  struct Column {
    int16_t kind = kJournalColumnOperation;
    int16_t table = 0, field = 0;  // a field column's, 0 until chosen
  };
  enum : int16_t { kHeaderHeight = 20, kRowHeaderWidth = 80, kRowHeight = 18 };
  // The header menu's items, and its submenu of kinds.
  enum : int16_t { kMenuAddField = 1, kMenuDelete = 2, kMenuKind = 3 };

  // `chosen` is told each time the row chosen changes.
  JournalGridView(VFrame* parent, const VShape* shape, JournalBrowser& browser, std::function<void()> chosen);

  const std::vector<Column>& GetColumns() const { return fColumns; }
  std::string ColumnTitle(int32_t column) const;
  // The header menu's choice on a column: a field column appended, the column deleted (the last one
  // stays), or the column made a simple one of `kind` (1 to 8).
  void ApplyColumnChoice(int32_t column, int16_t item, int16_t kind);
  // The table and field a field column shows (the table-and-field pop-up's choice).
  void SetColumnField(int32_t column, int16_t table, int16_t field);
  // The rows of the journal again (after it was read).
  void ReadRows();

  void DrawCell(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int32_t column, int32_t row,
                int32_t x, int32_t y, int32_t width, int32_t height, int16_t layer) override;
  void DrawColumnHeaderCell(VPainter& painter, VCellScrolledView* pane, int32_t column, int32_t x, int32_t y,
                            int32_t width, int32_t height, int16_t layer) override;
  void DrawRowHeaderCell(VPainter& painter, VCellScrolledView* pane, int32_t row, int32_t x, int32_t y, int32_t width,
                         int32_t height, int16_t layer) override;
  void CellClicked(VCellScrolledView* pane, int32_t column, int32_t row, VClic& clic) override;
  void RowHeaderClicked(VCellScrolledView* pane, int32_t row, VClic& clic) override;
  void ColumnHeaderClicked(VCellScrolledView* pane, int32_t column, VClic& clic) override;

 private:
  void ChooseRow(int32_t row);
  void ChooseField(int32_t column, VClic& clic);
  void ShowColumnMenu(int32_t column, VClic& clic);

  JournalBrowser& fBrowser;
  std::function<void()> fChosen;
  std::vector<Column> fColumns;
};
