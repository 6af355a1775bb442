// VSelectionToArrayRequest: chosen fields of a range of a table's current selection read into
// language arrays in one call of the engine. The request is a memory-manager block shared with the
// engine: first position (from 1, 0 the whole selection) and count at 0 and 4, the table at 8, the
// column count at 10 and 4 bytes per column (table, field) from 12. The engine answers a new handle
// that the caller owns: a 16-bit column count, then per column its array tag, element count and
// element handle (element 0 first); handles are pointer-sized on this platform.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VObject.h"

#pragma pack(push, 2)
struct SelectionRequestHeader {
  int32_t first;
  int32_t count;
  int16_t table;
  int16_t columns;
};
struct SelectionRequestColumn {
  int16_t table;
  int16_t field;
};
struct SelectionResultColumn {
  int16_t tag;
  int32_t count;
  TbHandle elements;
};
#pragma pack(pop)

static_assert(sizeof(SelectionRequestHeader) == 12);
static_assert(sizeof(SelectionRequestColumn) == 4);

// The answer's column count and its nth column (from 1), null outside the answer.
int16_t CountResultColumns(TbHandle result);
SelectionResultColumn* ResultColumn(TbHandle result, int16_t column);
// A new answer of that many cleared columns, or null.
TbHandle NewSelectionResult(int16_t columns);

class VSelectionToArrayRequest : public VObject {
 public:
  explicit VSelectionToArrayRequest(int16_t table);
  ~VSelectionToArrayRequest() override;

  // False when the request cannot be made or grown.
  bool AddColumn(int16_t table, int16_t field);
  // The answer (owned by the caller), or null without a column or on any engine error. The request
  // stays for further ranges.
  TbHandle Execute(int32_t first, int32_t count);
  int16_t CountColumns() const;
  void Clear();
  void Reset(int16_t table);

  // The tag and array record of a column (from 1) of an answer; false, leaving both alone, for a
  // column the answer does not hold.
  static bool GetColumn(TbHandle result, int16_t column, int16_t* tag, LangArrayPayload* array);
  // Frees an answer with every element handle of its text and picture columns.
  static void DisposeResult(TbHandle result);

 private:
  int16_t fTable;
  VBlockRef fRequest = nullptr;
};
