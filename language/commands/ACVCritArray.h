// ACVCritArray: the criteria array of the client's database access: 64-byte lines, each naming a
// field (table, field) and the array variable it fills, and a list of extra objects the array owns
// (released first, then the lines). The selection-to-arrays commands use one line per pair.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolbox/values/LangValue.h"

struct CritArrayLine {
  int16_t table;
  int16_t field;
  uint8_t arrayKind;    // the array's tag
  uint8_t unused;
  int16_t stringWidth;  // for a fixed-width string array: the element width less one
  LangValue* array;     // the language variable the line fills
  uint8_t rest[48];
};
static_assert(sizeof(CritArrayLine) == 64);

// A failure of the fetch to show: message 87 and the engine's error; message 0 when none.
struct CritArrayReport {
  int16_t message = 0;
  int32_t code = 0;
};

class ACVCritArray {
 public:
  ACVCritArray() = default;
  ACVCritArray(const ACVCritArray&) = delete;
  ACVCritArray& operator=(const ACVCritArray&) = delete;
  ~ACVCritArray();

  void AddFieldArrayPair(int16_t table, int16_t field, LangValue* array);
  int32_t CountLines() const { return int32_t(fLines.size()); }
  const CritArrayLine& Line(int32_t n) const { return fLines[size_t(n)]; }
  // An object the array keeps until it is destroyed.
  void Keep(std::shared_ptr<void> extra) { fExtras.push_back(std::move(extra)); }

  // Positions first to last (from 0) of the table's selection into the arrays, one array per line;
  // an engine error is reported unless quiet. 0 or the error.
  int16_t FetchIntoArrays(int16_t table, int32_t first, int32_t last, bool quiet, CritArrayReport* report);

 private:
  std::vector<CritArrayLine> fLines;
  std::vector<std::shared_ptr<void>> fExtras;
};
