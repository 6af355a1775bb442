// ListTableRows: the rows of a table's current selection as a list draws them: one prefetcher per
// drawing pass, current for the process while it lasts, fetching the rows shown in one request; a
// row the cache serves has its records installed as the current ones and is read through the
// client's field access; a row the cache cannot serve (the form's fields are not known yet, or the
// fetch failed) is loaded on its own, read-only, unless an entry under way holds the table's record.
#pragma once

#include <cstdint>
#include <memory>

#include "app/dataentry/ListRowDrawing.h"
#include "app/dataentry/VDBPrefetcher.h"

class ListTableRows : public ListRowSource {
 public:
  // formNumber: the list form's, which names its learned layout (0 none).
  ListTableRows(int16_t table, int16_t formNumber, bool mayLoadRows);
  ~ListTableRows() override;

  int32_t RowCount() const override;
  void BeginRows(int32_t first, int32_t count) override;
  bool RowValue(int32_t row, int16_t table, int16_t field, LangValue* value) override;
  void EndRows() override;

  // Rows of the last pass served from the cache, and loaded one by one.
  int32_t CachedRows() const { return fCachedRows; }
  int32_t LoadedRows() const { return fLoadedRows; }

 private:
  bool LoadRow(int32_t row);

  int16_t fTable;
  int16_t fFormNumber;
  bool fMayLoad;
  std::unique_ptr<VDBPrefetcher> fPrefetcher;
  std::unique_ptr<CurrentPrefetcherScope> fScope;
  int32_t fLoadedRow = -1;
  int32_t fLastCachedRow = -1;
  int32_t fCachedRows = 0;
  int32_t fLoadedRows = 0;
  int32_t fPositionBefore = -1;
  bool fReadOnly = false;  // the table's records load read-only until the pass ends
};
