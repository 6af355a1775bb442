// QRRecords: the records a report walks: the size of a table's selection, its sort by the report's
// criteria, and the record at a position made current, through the commands' database access (the
// engine on the server, the connection on a client).
#pragma once

#include <cstdint>
#include <vector>

#include "server/engine/Sorting.h"

int32_t QRRecordCount(int16_t table);
// The criteria's formulas are handed over (freed here).
void QRSortSelection(int16_t table, std::vector<SortCriterion>& criteria);
// Record r (from 1) of the selection becomes current, read-only; false when it cannot be read.
bool QRLoadRecord(int16_t table, int32_t r);
// The process's current record of the table before a run, and back after it.
struct QRRecordContext {
  int16_t table = 0;
  int32_t record = -1;
  int32_t position = -1;
};
QRRecordContext QRSaveRecordContext(int16_t table);
void QRRestoreRecordContext(const QRRecordContext& context);
