// xBackupPlugInCellView: the journal browser's grid: one row per operation of the journal (row r
// from 1 shows operation first + r, its header that number's low 32 bits), the columns of the kinds
// the administrator chooses from the header's menu, the row clicked as the operation to go back to.
// Only the visible cells are read from the journal, so a long journal costs no more than a short
// one. A row clicked is told to the parents as command kBackupRowChosen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/backup/xBackupColumn.h"
#include "services/backup/xBackupLogReader.h"
#include "toolbox/grids/VCellView.h"

constexpr int32_t kBackupRowChosen = 1001;  // the command a row click sends up, the row as parameter

class xBackupPlugInCellView : public VCellView {
 public:
  enum : int16_t { kHeaderHeight = 20, kRowHeaderWidth = 80, kRowHeight = 18 };
  // The header menu's items, and its submenu of kinds.
  enum : int16_t { kMenuAddField = 1, kMenuDelete = 2, kMenuKind = 3 };

  xBackupPlugInCellView(VFrame* parent, const VShape* shape);
  ~xBackupPlugInCellView() override;

  // The current journal read into the rows; ReadJournalFile reads the file given. 0, or the reader's
  // error with no rows.
  int16_t ReadJournal();
  int16_t ReadJournalFile(const std::string& path);
  // 0 when no row is chosen, else the first number plus the row.
  int64_t GetSelectedOperation() const { return fSelected == 0 ? 0 : GetFirstNumber() + fSelected; }
  int64_t GetSelectedRow() const { return fSelected; }
  // Row 0 chooses none; a row beyond the journal is refused.
  void SelectRow(int64_t row);
  int64_t GetFirstNumber() const { return fReader->GetFirstNumber(); }
  xBackupLogReader& GetReader() { return *fReader; }

  int32_t CountColumns() const { return int32_t(fColumns.size()); }
  const xBackupColumn* GetColumn(int32_t column) const;  // from 1; null outside
  std::string ColumnTitle(int32_t column) const;
  std::string CellText(int32_t column, int64_t row);
  std::string RowHeader(int64_t row) const;
  // The header menu's choice on a column: a field column appended, the column deleted (the last one
  // stays), or the column made a simple one of `kind` (1 to 8).
  void ApplyColumnChoice(int32_t column, int16_t item, int16_t kind);
  // The table and field a field column shows (the table-and-field pop-up's choice).
  void SetColumnField(int32_t column, int16_t table, int16_t field);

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
  void ReadRows();
  std::string SimpleText(int16_t kind, int64_t row);
  // A field column's text: the field's value in the record the operation wrote, when the operation
  // wrote a record of that table (not for a deletion); empty otherwise.
  std::string FieldText(int64_t row, int16_t table, int16_t field);
  void ChooseRow(int32_t row);
  void ChooseField(int32_t column, VClic& clic);
  void ShowColumnMenu(int32_t column, VClic& clic);

  std::vector<std::unique_ptr<xBackupColumn>> fColumns;
  std::unique_ptr<xBackupLogReader> fReader;
  int64_t fSelected = 0;
};
