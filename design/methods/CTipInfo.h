// CTipInfo and CTipInfoArray: the type-ahead candidates for the word being typed, collected from
// every kind of name the tokeniser knows, grouped by kind with an empty break entry between groups,
// each with the style class it is drawn in. CollectCandidates hands its array to the caller.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VArray.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VSharedUniString.h"

class CParser;

class CTipInfo : public VObject {
 public:
  // A macro of the macro list (class 6).
  CTipInfo(const VSharedUniString& text, int32_t macroIndex);
  // A name of a style class.
  CTipInfo(int16_t styleClass, const VSharedUniString& text);
  // A break between groups.
  CTipInfo();
  ~CTipInfo() override = default;

  VSharedUniString text;
  int32_t macroIndex = -1;
  int16_t styleClass = 0;
  uint8_t groupBreak = 0;
};

class CTipInfoArray : public VArray {
 public:
  CTipInfoArray() : VArray(int16_t(sizeof(CTipInfo*)), 32, 0) {}
  ~CTipInfoArray() override;

  // Candidates come in through AddTip only.
  int32_t Add(const void* element) override;
  // Takes the candidate: its index, -1 (and the candidate deleted) on failure.
  virtual int32_t AddTip(CTipInfo* tip);
  // By text in the Macintosh set (at most 255 bytes), byte order.
  int32_t CompareElements(const void* a, const void* b) const override;
  void DeleteAt(int32_t index) override;
  void DeleteAll() override;

  CTipInfo* TipAt(int32_t index) const;  // null outside the array
  // The candidate, no longer the array's; its slot stays, empty.
  CTipInfo* ReleaseAt(int32_t index);
};

// The candidates for a prepared pattern (the typed word with "@" appended, "]" when a "[" is open),
// fields without a table belonging to the default table descriptor (null: none).
std::unique_ptr<CTipInfoArray> CollectCandidates(const CParser& parser, const VSharedUniString& pattern,
                                                 TbHandle defaultTable);
