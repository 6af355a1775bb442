// QRRecords: the records a report walks: the size of a table's selection, its sort by the report's
// criteria, and the record at a position made current, through the commands' database access (the
// engine on the server, the connection on a client).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "server/engine/Sorting.h"
#include "toolbox/values/LangValue.h"

class VValue;

int32_t QRRecordCount(int16_t table);
// The criteria's formulas are handed over (freed here).
void QRSortSelection(int16_t table, std::vector<SortCriterion>& criteria);
// Record r (from 1) of the selection becomes current, read-only; false when it cannot be read.
bool QRLoadRecord(int16_t table, int32_t r);
// The values of plain fields of the walked table (alphanumeric, real, date, Boolean, integer, long)
// fetched for blocks of records at once, as the exports do: one transfer a block (one request on a
// client) in place of one record loaded at a time. Records are not made current in this mode.
class QRFieldBlock {
 public:
  // False when some field cannot go by blocks.
  bool Prepare(int16_t table, const std::vector<int16_t>& fields);
  ~QRFieldBlock();
  // The block that holds record r (from 1) fetched; false when it could not be.
  bool Ensure(int32_t r);
  // A new value of field i of record r, owned by the caller; null when none.
  VValue* Value(int32_t r, size_t i) const;

 private:
  void Dispose();

  int16_t fTable = 0;
  std::vector<int16_t> fFields;
  std::vector<LangValue> fArrays;
  int32_t fFirst = -1;  // the first record of the block (from 1)
  int32_t fCount = 0;
};

// One step of a many-to-one relation: the field of a table whose value names the record of the
// related table that holds it in the related field.
struct QRRelationStep {
  int16_t table = 0;
  int16_t field = 0;
  int16_t relatedTable = 0;
  int16_t relatedField = 0;
};
// The shortest chain of many-to-one relations from one table to another (empty when none joins them).
std::vector<QRRelationStep> QRRelationPath(int16_t from, int16_t to);
// Along the chain from the current record, the related records made current, read-only; a step
// that finds no record leaves its table and those after it without one.
void QRLoadRelated(const std::vector<QRRelationStep>& path);

// The process's current record of the table before a run, and back after it.
struct QRRecordContext {
  int16_t table = 0;
  int32_t record = -1;
  int32_t position = -1;
};
QRRecordContext QRSaveRecordContext(int16_t table);
void QRRestoreRecordContext(const QRRecordContext& context);
